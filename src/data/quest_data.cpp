/*
 * Works out a quest's progress from the records in the current save that carry its id, and keeps
 * no progress of its own. The number of matching records is the index of the step in play, which
 * the goal and reward getters look up through one bounds-checked accessor. Claiming works on the
 * records themselves, in list order. Without a current save, a quest reads as having no records.
 */
#include "data/quest_data.h"

#include "data/data_manager.h"
#include "data/quest_save_data.h"

namespace morvale {
namespace {

// The vector is const but the records it points to are not, which is how Claim can change the save
// through it.
const std::vector<std::shared_ptr<QuestSaveData>>* Records() {
    const SaveData* save = DataManager::CurrentSave();
    return save != nullptr ? &save->questSaveData : nullptr;
}

}  // namespace

// Takes 64 bits so that a caller can add to an int32_t step without overflow; negatives are
// rejected before the cast to size_t.
const QuestStepData* QuestData::StepAt(int64_t step) const {
    if (step < 0 || step >= static_cast<int64_t>(steps.size())) {
        return nullptr;
    }
    return &steps[static_cast<size_t>(step)];
}

// Claimed and unclaimed records both count, whatever step they hold: records for steps 0 and 1
// give 2, the third step.
int32_t QuestData::GetCurrentStep() const {
    const auto* records = Records();
    if (records == nullptr) {
        return 0;
    }
    int32_t count = 0;
    for (const auto& record : *records) {
        if (record && record->id == id) {
            ++count;
        }
    }
    return count;
}

bool QuestData::IsMax() const {
    return GetCurrentStep() >= static_cast<int32_t>(steps.size());
}

float QuestData::GetCurrentGoal() const {
    const QuestStepData* step = GetQuestStep();
    return step != nullptr ? step->goal : -1;
}

const QuestStepData* QuestData::GetQuestStep() const {
    return StepAt(GetCurrentStep());
}

const QuestStepData* QuestData::GetCurrentReward() const {
    return GetQuestStep();
}

// With three steps and two records the current index is 2, so index 3 is past the end and the
// result is -1.
float QuestData::GetNextStepValue() const {
    const QuestStepData* step = StepAt(static_cast<int64_t>(GetCurrentStep()) + 1);
    return step != nullptr ? step->goal : -1;
}

float QuestData::GetMaxGoal() const {
    return steps.empty() ? -1 : steps.back().goal;
}

bool QuestData::IsClaimable() const {
    const auto* records = Records();
    if (records == nullptr) {
        return false;
    }
    for (const auto& record : *records) {
        if (record && record->id == id && !record->claimed) {
            return true;
        }
    }
    return false;
}

// Looks at the same record Claim would take, so read the reward first; after Claim this moves on
// to the next unclaimed record.
const QuestStepData* QuestData::GetClaimableReward() const {
    const auto* records = Records();
    if (records == nullptr) {
        return nullptr;
    }
    for (const auto& record : *records) {
        if (record && record->id == id && !record->claimed) {
            // A record from a document with more steps than this one has no reward here.
            return StepAt(record->step);
        }
    }
    return nullptr;
}

// Marks one record per call and returns its step, or -1 if none is waiting. The step is not
// checked against steps.
int32_t QuestData::Claim() const {
    const auto* records = Records();
    if (records == nullptr) {
        return -1;
    }
    for (const auto& record : *records) {
        if (record && record->id == id && !record->claimed) {
            record->claimed = true;
            return record->step;
        }
    }
    return -1;
}

bool QuestData::IsClaimed(int32_t step) const {
    const auto* records = Records();
    if (records == nullptr) {
        return false;
    }
    for (const auto& record : *records) {
        if (record && record->id == id && record->step == step && record->claimed) {
            return true;
        }
    }
    return false;
}

// Counts claimed records only, so the index trails GetCurrentStep while a reward is waiting.
int32_t QuestData::GetCurrentIconIndex() const {
    const auto* records = Records();
    int32_t claimed = 0;
    if (records != nullptr) {
        for (const auto& record : *records) {
            if (record && record->id == id && record->claimed) {
                ++claimed;
            }
        }
    }
    const auto stepCount = static_cast<int32_t>(steps.size());
    return claimed > stepCount ? stepCount - 1 : claimed;
}

}  // namespace morvale
