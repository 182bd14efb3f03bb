#pragma once

#include <cstdint>
#include <string>

namespace morvale {

// The text of one tutorial step, matched to the step by its id.
struct TutorialData {
    int32_t id = 0;
    std::string description;  // text key
};

}  // namespace morvale
