#pragma once

#include <cstdint>

namespace morvale {

// The bot's side of the tutorial and the rewards, as a player meets them: it does what the
// tutorial's step points at (a tower, a hut, a worker added in the tower popup, the wave button,
// the sniper, the finish button), claims the daily reward when it is offered, the rewards of
// finished tasks, and now and then watches the teaser's advertisement.
class GuidanceBot {
  public:
    enum class TutorialAction { None, Holds, StartWave };

    // Does the step the tutorial shows. Holds: the tutorial holds the other controls back, so
    // the bot does nothing else now; StartWave: the step asks for the wave button.
    static TutorialAction FollowTutorial();
    // Between waves with the tutorial over: the daily reward, the tasks, the teaser, and the
    // reward popups they open closed again. `decision` counts the bot's decisions (it picks which
    // teasers to watch).
    static void CollectRewards(int32_t decision);
};

}  // namespace morvale
