#pragma once

#include "platform/component.h"

namespace morvale::platform {
class GameObject;
}

namespace morvale {

// "Replay" at the left edge of the sky while a recorded run plays back: the window
// does not listen to the mouse or the keys then, and the badge says why. It takes no taps, so the
// recorded ones land where they did. One for the game scene's interface.
class UIReplayBadge : public platform::Component {
  public:
    // Set by the program before the game scene is built.
    static bool replaying;

    // Builds the badge under the canvas object, shown only while replaying.
    static UIReplayBadge* Create(platform::GameObject& canvasObject);
};

}  // namespace morvale
