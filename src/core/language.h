#pragma once

#include <string>

namespace morvale {

// A language offered in the settings.
struct Language {
    std::string name;  // shown in the language list as it is, untranslated
    std::string key;   // the code used in "translations", such as "en"
};

}  // namespace morvale
