#pragma once

#include <string>

namespace morvale {

struct QuestCounterSaveData {
    // The counter's name.
    std::string id;
    float current = 0;

    bool operator==(const QuestCounterSaveData&) const = default;
};

}  // namespace morvale
