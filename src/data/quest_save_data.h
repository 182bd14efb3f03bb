#pragma once

#include <cstdint>
#include <string>

namespace morvale {

// A claimed quest step.
struct QuestSaveData {
    std::string id;
    int32_t step = 0;
    bool claimed = false;

    bool operator==(const QuestSaveData&) const = default;
};

}  // namespace morvale
