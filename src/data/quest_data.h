#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/quest_step_data.h"

namespace morvale {

// A quest over one named counter; its id is the counter's name.
//
// Its progress lives in the data manager's save game: one record per completed step, in the
// order of completion, marked when its reward is claimed. The quest moves on to its next step
// as soon as a step is completed, before it is claimed. Without a data manager no step is
// completed and nothing is claimable.
struct QuestData {
    std::string id;
    std::string description;  // text key; "{0}" is the goal
    std::vector<QuestStepData> steps;

    // The number of completed steps, claimed or not.
    int32_t GetCurrentStep() const;
    // Every step completed.
    bool IsMax() const;
    // -1 once every step is completed.
    float GetCurrentGoal() const;
    // The current step; nullptr once every step is completed.
    const QuestStepData* GetQuestStep() const;
    const QuestStepData* GetCurrentReward() const;
    // The goal of the step after the current one; -1 when there is none.
    float GetNextStepValue() const;
    // The goal of the last step; -1 for a quest without steps.
    float GetMaxGoal() const;
    bool IsClaimable() const;
    // The reward of the earliest completed step not yet claimed; nullptr when there is none.
    const QuestStepData* GetClaimableReward() const;
    // Marks the earliest unclaimed step as claimed and answers it; -1 when there is none.
    int32_t Claim() const;
    bool IsClaimed(int32_t step) const;
    // Which of the quest's icons to show: one more for every claimed step, the last one at most
    // once the claims outnumber the steps.
    int32_t GetCurrentIconIndex() const;

  private:
    const QuestStepData* StepAt(int64_t step) const;
};

}  // namespace morvale
