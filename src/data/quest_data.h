#pragma once

#include <string>
#include <vector>

#include "data/quest_step_data.h"

namespace morvale {

// A quest over one named counter; its id is the counter's name.
struct QuestData {
    std::string id;
    std::string description;  // text key; "{0}" is the goal
    std::vector<QuestStepData> steps;
};

}  // namespace morvale
