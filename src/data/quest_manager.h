#pragma once

#include <span>
#include <string_view>

#include "data/quest_data.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

// Keeps the quest counters and turns a counter that reaches the goal of its quest's current step
// into a claimable step ("Quest.Update", "Quest.Claimable"). Gameplay only adds to counters; the
// tasks popup pays the claims. Counters and steps live in the save game: without a data manager
// nothing counts, and without game data counters count but complete nothing. A single instance of
// the game scene.
class QuestManager : public platform::Component {
  public:
    static platform::Ref<QuestManager> Instance;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The document's quests in display order; empty without game data.
    std::span<const QuestData> Quests() const;

    // Ignores amounts of 0 or less.
    void IncreaseQuestProgress(std::string_view questId, float amount);
    float GetQuestProgress(std::string_view questId) const;
    // Completes the current step of the quest when its counter has reached the goal; at most
    // one step per call, so a counter far past several goals completes them one at a time.
    bool CheckQuestDone(std::string_view questId);
    // Raises "Quest.Claimable" with whether some quest has a reward waiting.
    void CheckQuestsForNotification();
};

}  // namespace morvale
