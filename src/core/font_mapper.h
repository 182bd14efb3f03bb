#pragma once

#include <string>

namespace morvale {

// For one language, the font and material that replace a label's material of the given name
// (for languages whose letters the default font lacks).
struct FontMapper {
    std::string langCode;
    std::string fontMaterial;
    std::string fontAsset;
    std::string mappedMaterial;
};

}  // namespace morvale
