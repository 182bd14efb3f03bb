#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/routine_handle.h"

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

// What the coming wave brings: each enemy kind with its count, in the order the groups first
// bring it, and whether the boss bomber ends the wave.
struct WavePreview {
    struct Kind {
        int32_t enemyId = 0;
        int32_t count = 0;
    };
    std::vector<Kind> kinds;
    bool bossBomber = false;

    // From the groups of a wave ([enemy id, count, ...] each) and the wave's 0-based index.
    static WavePreview Of(const std::vector<std::vector<float>>& groups, int32_t wave);
};

// The wave button between waves: it names the coming wave and shows its preview. With idle
// workers the first press only asks to put them to work; a second press starts the wave.
class ButtonWave : public platform::Component {
  public:
    // The button with its preview and tooltip above the bottom bar.
    static ButtonWave* Create(platform::GameObject& canvas, PopupManager& manager);

    platform::Ref<platform::ui::Button> button;
    platform::Ref<platform::ui::Label> textWave;
    platform::Ref<platform::GameObject> toolTip;
    platform::Ref<platform::ui::Label> textToolTip;
    // The preview: one row per enemy kind (picture and "x3"), and the boss line.
    platform::Ref<platform::GameObject> previewRows;
    platform::Ref<platform::ui::Label> textBoss;
    std::vector<std::string> enemyPictures;
    // The preview panel's height, with or without the boss line.
    static constexpr float kPreviewHeight = 112.0f;
    // The kinds' row with the boss line under it, in the same height.
    static constexpr float kBossRowScale = 0.66f;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    void StartWave();
    void StartTheWave();
    void UpdateData();
    void UpdatePreview();
    void HideToolTip();
    void ShowWaveButton();

  private:
    platform::Routine DelayHideToolTip();
    platform::RoutineHandle _hideRoutine;
};

// The banners that announce a wave's start and its end (with the walls gained).
class UIStartEndWave : public platform::Component {
  public:
    static UIStartEndWave* Create(platform::GameObject& canvas);

    platform::Ref<platform::GameObject> startWave;
    platform::Ref<platform::GameObject> endWave;
    platform::Ref<platform::ui::Label> textStartWave;
    platform::Ref<platform::ui::Label> textEndWave;
    platform::Ref<platform::ui::Label> textWallsGained;
    platform::Ref<platform::GameObject> walls;
    // Real seconds a banner stays.
    float bannerTime = 2.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnWaveStart();
    void OnWaveEnd();
    void PlayDropSound();

  private:
    float _startLeft = 0;
    float _endLeft = 0;
};

// The share of the wave still alive, during a wave.
class UIThreatLevel : public platform::Component {
  public:
    // The bar at the top of the screen, shown during a wave.
    static UIThreatLevel* Create(platform::GameObject& canvas);

    platform::Ref<platform::GameObject> bar;
    platform::Ref<platform::ui::Image> progressBar;
    platform::Ref<platform::ui::Label> textProgress;
    float _progress = 1.0f;
    float _animationTime = 0.25f;
    bool closed = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnWaveStart();
    void OnWaveEnd();
    void Setup();
    void OnWaveProgress(float progress);
    void SetProgress(float progress);

  private:
    platform::Routine AnimateProgress();
    platform::RoutineHandle _fillAnimation;
};

}  // namespace morvale
