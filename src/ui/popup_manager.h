#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace morvale::platform {
class GameObject;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace morvale::platform

namespace morvale {

class UIPopup;
class UIPopupTower;
class UIPopupDeleteBuilding;
class UIPopupSettings;
class UIPopupTroops;
class UIPopupTowers;
class UIPopupHut;
class UIPopupUpgradeCentral;
class UIPopupUpgrade;
class UIPopupGameOver;
class UIPopupRate;
class UIPopupTimeSpeed;
class UIPopupQuit;
class UIPopupFieldGuide;
class UIPopupStatistics;
class UIPopupSaves;

// The one place where the game finds its popups, and the desktop's keys: Escape closes the
// topmost open popup (or asks before quitting when none is open), and every other key presses
// the button it is bound to, as a click would, when that button can be pressed. The key of a
// button is shown in a small tooltip while the pointer rests on it. A single instance of the
// game scene.
class PopupManager : public platform::Component {
  public:
    static platform::Ref<PopupManager> Instance;

    platform::Ref<UIPopupHut> hutPopup;
    platform::Ref<UIPopupTower> towerPopup;
    platform::Ref<UIPopupSettings> settingsPopup;
    platform::Ref<UIPopupTroops> troopsPopup;
    platform::Ref<UIPopupTowers> towersPopup;
    platform::Ref<UIPopup> tasksPopup;
    platform::Ref<UIPopupUpgradeCentral> upgradeCentralPopup;
    platform::Ref<UIPopupGameOver> gameOverPopup;
    platform::Ref<UIPopup> dailyRewardPopup;
    platform::Ref<UIPopupUpgrade> upgradePopup;
    platform::Ref<UIPopup> rewardPopup;
    platform::Ref<UIPopupRate> ratePopup;
    platform::Ref<UIPopupDeleteBuilding> deleteBuildingPopup;
    platform::Ref<UIPopupTimeSpeed> timeSpeedPopup;
    platform::Ref<UIPopupQuit> quitPopup;
    platform::Ref<UIPopupFieldGuide> fieldGuidePopup;
    platform::Ref<UIPopupStatistics> statisticsPopup;
    platform::Ref<UIPopupSaves> savesPopup;

    // What lies over every popup, whichever opened last: the advertisement playing, the
    // tutorial's guide that explains a popup, the key tooltip.
    std::vector<platform::Ref<platform::GameObject>> overlays;

    // The hover tooltip that names a button's key.
    platform::Ref<platform::GameObject> keyTooltip;
    platform::Ref<platform::ui::Label> textKeyTooltip;
    // Builds that tooltip on the canvas, over everything built before it.
    void CreateKeyTooltip(platform::GameObject& canvas);

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    // The game-over popup comes up with the game over.
    void OnGameOver();
    void LateUpdate() override;

    // Whether the pointer is over an element of the interface (a tap there is not the
    // battlefield's).
    static bool IsPointerOverUIObject();

    // The open popups, the last opened last; a closing one still counts until it is gone.
    std::vector<UIPopup*> OpenPopups() const;
    UIPopup* TopPopup() const;
    // Closes the topmost popup that is not already closing; false when there is none.
    bool CloseTop();

    // Binds a key (an SDL key name: "Space", "T", "F1") to a button.
    void BindKey(std::string key, platform::ui::Button* button, std::string caption);
    // A key for a popup whose button lies inside another popup (the saves, in the settings): with
    // no popup open it opens the popup, as the finger's way there starts from the bare screen.
    // Bind the same key to the button too, for its tooltip and for a press while it shows.
    void BindOpeningKey(std::string key, std::function<void()> open);
    // The key shown for a button; empty when it has none.
    std::string KeyOf(const platform::ui::Button* button) const;
    // A key went down; true when the game used it.
    bool PressKey(std::string_view key);
    // The window's entry for keys: handed to the game scene's manager when there is one.
    static bool KeyPressed(std::string_view key);

    // The popup opening goes on top of the stack: drawn after every other popup and the
    // head-up display (under the overlays), so it is also what takes the taps.
    void Opened(UIPopup& popup);
    void Closed(UIPopup& popup);

  private:
    void BringToTop(platform::GameObject& object);
    // Whether a finger could reach the button: shown, and in the top popup when one is open.
    static bool Reachable(const platform::ui::Button* button, const UIPopup* top);

    struct KeyBinding {
        std::string key;
        platform::Ref<platform::ui::Button> button;
        std::string caption;
    };
    std::vector<KeyBinding> _keys;
    std::vector<std::pair<std::string, std::function<void()>>> _openingKeys;
    std::vector<platform::Ref<UIPopup>> _open;
};

}  // namespace morvale
