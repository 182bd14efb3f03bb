#pragma once

#include <array>
#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/vector.h"

namespace morvale::platform {
class GameObject;
namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui
}  // namespace morvale::platform

namespace morvale {

class PopupManager;

// The top of the screen: free and total workers, the hint to build while workers are idle,
// the settings button and the game-speed button (x1, x2, x4, x8; not saved). The chosen speed
// holds through the waves: the boost of a wave runs on top of it.
class UITopBar : public platform::Component {
  public:
    // The bar along the top with the wallet's counters on it, the experience bar under it and
    // the hint to put idle workers to work.
    static UITopBar* Create(platform::GameObject& canvas, PopupManager& manager);

    platform::Ref<platform::ui::Label> textSpeed;
    platform::Ref<platform::ui::Label> textWorkers;
    platform::Ref<platform::GameObject> tooltipBuildTowers;
    platform::Ref<platform::ui::Label> textTooltip;
    platform::Ref<platform::GameObject> buttonSpeed;
    std::array<int, 4> _gameSpeed{1, 2, 4, 8};
    int _curSpeed = 0;
    int _freeWorkers = 0;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    // The game speed the player chose (1 without a top bar).
    static float SpeedFactor();

    void UpdateWorkersCount();
    void SetTranslations();
    void OpenSettings();
    void ToggleGameSpeed();
    void Reload();

  private:
    platform::Routine DelayUpdate();
};

// The three currencies and the experience bar; a counter pops when its currency changes.
class UIWallet : public platform::Component {
  public:
    // The coins and drops that fly to the counters, on the canvas: built after the bars, so they
    // fly over them, and before the popups, which cover them.
    void CreateFlyers(platform::GameObject& canvas);

    platform::Ref<platform::ui::Label> textBolts;
    platform::Ref<platform::ui::Label> textDrops;
    platform::Ref<platform::ui::Label> textBadges;
    platform::Ref<platform::ui::Label> textExp;
    platform::Ref<platform::ui::Image> expFill;
    // The counters that pop.
    platform::Ref<platform::GameObject> boltAmount;
    platform::Ref<platform::GameObject> dropAmount;
    platform::Ref<platform::GameObject> expAmount;
    bool _expInited = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void UpdateWallet();
    void UpdateExp();
    void AnimateBolts();
    void AnimateDrops();
    void AnimateBadges();

    // Coins and drops that fly from where they were earned on the battlefield to their
    // counter, which pops as each arrives: images on the canvas made by the template (inactive
    // while free), and the pictures they show.
    static constexpr size_t kFlyers = 10;
    static constexpr float kFlightTime = 0.6f;
    std::array<platform::Ref<platform::ui::Image>, kFlyers> flyers;
    std::string boltSprite;
    std::string dropSprite;

  private:
    struct Flight {
        platform::Vector2 from;
        int counter = 0;
        float age = 0;
    };
    void StartFlights();
    void MoveFlights();

    // Real seconds left of each counter's pop.
    std::array<float, 3> _pop{};
    std::array<Flight, kFlyers> _flights{};
};

// The five menu buttons at the bottom: each unlocks after its wave, with a lock overlay
// and its notification badge; the bar slides away during a wave.
class UIBottomBar : public platform::Component {
  public:
    static UIBottomBar* Create(platform::GameObject& canvas, PopupManager& manager);

    struct Menu {
        platform::Ref<platform::GameObject> disabled;
        platform::Ref<platform::ui::Button> button;
        platform::Ref<platform::ui::Label> textUnlock;
    };
    platform::Ref<platform::GameObject> bar;
    platform::Ref<platform::GameObject> questsNofication;
    platform::Ref<platform::GameObject> dailyNotification;
    platform::Ref<platform::GameObject> libraryNotification;
    // Troops, towers, tasks, rewards, library.
    std::array<Menu, 5> menus;

    void OnEnable() override;
    void OnDisable() override;

    void CheckMenus();
    void DelayCheckMenus();
    void HideBottomBar();
    void ShowContent(bool available);
    void QuestNotification(bool claimable);
    void DailyNotification(bool available);
    void LibraryNotification(bool available);

    void OpenTroops();
    void OpenTowers();
    void OpenTasks();
    void OpenRewards();
    void OpenUpgrades();

    bool visible() const { return _visible; }

  private:
    platform::Routine NextFrameCheck();
    bool _visible = true;
};

}  // namespace morvale
