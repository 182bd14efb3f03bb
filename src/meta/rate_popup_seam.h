#pragma once

namespace morvale {

// The way the game manager asks for a store rating without knowing the popups. The popup
// manager defines it; it does nothing while the game has no rating popup.
class RatePopupSeam {
  public:
    static void Show();
};

}  // namespace morvale
