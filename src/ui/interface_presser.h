#pragma once

#include <string>

#include "data/tower_types.h"

namespace morvale::platform::ui {
class Button;
}

namespace morvale {

class Tower;

// Presses the interface's real buttons where they are drawn, through the toolkit's hit test
// (tests use it). Each operation says whether the interface was there to do it. The player bot
// does not use it: it taps through platform::Input at the positions InterfaceView gives.
class InterfacePresser {
  public:
    // A tap at the centre of the button as it is laid out now; true when the button took it.
    static bool Tap(platform::ui::Button* button);

    static bool Available();
    // The wave button; a first press with idle workers only shows its hint, so it presses on.
    static bool StartWave();
    // The game-over popup's restart.
    static bool Restart();
    // Buys the next level of an upgrade through its cell in the list that shows it.
    static bool BuyUpgrade(const std::string& id);
    // The tower popup's plus button.
    static bool AddWorker(Tower& tower);
    // The tower popup's choice and its confirmation.
    static bool Specialise(Tower& tower, TowerTypes type);
};

}  // namespace morvale
