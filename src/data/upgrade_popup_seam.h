#pragma once

namespace morvale {

struct UpgradeData;

// The way the economy opens the upgrade popup without knowing the popups. Gaining an upgrade
// level shows the popup for that upgrade just before the level rises, so it shows the old value
// as current and the new one as next.
class UpgradePopupSeam {
  public:
    // Does nothing while the game has no upgrade popup.
    static void Show(const UpgradeData& upgrade);
};

}  // namespace morvale
