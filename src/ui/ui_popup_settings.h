#pragma once

#include <vector>

#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui/toggle.h"
#include "ui/ui_popup.h"

namespace morvale::platform {
namespace ui {
class Dropdown;
class Label;
class Slider;
class Toggle;
}  // namespace ui
}  // namespace morvale::platform

namespace morvale {

class PopupManager;

// A switch with the objects that show its two sides.
struct UIToggle {
    platform::Ref<platform::ui::Toggle> toggle;
    platform::Ref<platform::GameObject> onObject;
    platform::Ref<platform::GameObject> offObject;

    UIToggle() = default;
    UIToggle(platform::ui::Toggle* toggle, platform::GameObject* onObject, platform::GameObject* offObject)
        : toggle(toggle), onObject(onObject), offObject(offObject) {}
};

// Music, sounds, performance, tower ranges, the view's shake, the route preview, the language,
// the interface size and the version. Every change goes into the save game at once and is
// announced; the shake, the route preview and the interface size go into the interface
// settings instead.
class UIPopupSettings : public UIPopup {
  public:
    // The popup, closed, on the canvas; the manager finds it as its settings popup.
    static UIPopupSettings* Create(platform::GameObject& canvas, PopupManager& manager);

    platform::Ref<platform::ui::Label> textVersion;
    platform::Ref<platform::ui::Toggle> toggleMusic;
    platform::Ref<platform::ui::Toggle> toggleSound;
    platform::Ref<platform::ui::Toggle> togglePerformance;
    platform::Ref<platform::ui::Toggle> toggleRange;
    // Kept outside the save game, in the interface settings.
    platform::Ref<platform::ui::Toggle> toggleShake;
    platform::Ref<platform::ui::Label> textShake;
    platform::Ref<platform::ui::Label> textShakeOn;
    platform::Ref<platform::ui::Label> textShakeOff;
    platform::Ref<platform::ui::Toggle> toggleRoutePreview;
    platform::Ref<platform::ui::Label> textRoutePreview;
    platform::Ref<platform::ui::Label> textRoutePreviewOn;
    platform::Ref<platform::ui::Label> textRoutePreviewOff;
    platform::Ref<platform::ui::Label> textMusic;
    platform::Ref<platform::ui::Label> textSound;
    platform::Ref<platform::ui::Label> textRange;
    platform::Ref<platform::ui::Label> textPerformance;
    platform::Ref<platform::ui::Label> textLanguage;
    platform::Ref<platform::ui::Label> textMusicOn;
    platform::Ref<platform::ui::Label> textSoundOn;
    platform::Ref<platform::ui::Label> textRangeOn;
    platform::Ref<platform::ui::Label> textPerformanceOn;
    platform::Ref<platform::ui::Label> textMusicOff;
    platform::Ref<platform::ui::Label> textSoundOff;
    platform::Ref<platform::ui::Label> textRangeOff;
    platform::Ref<platform::ui::Label> textPerformanceOff;
    platform::Ref<platform::ui::Dropdown> languageList;
    std::vector<UIToggle> toggleList;
    // The interface size.
    platform::Ref<platform::ui::Label> textScale;
    platform::Ref<platform::ui::Label> textScaleValue;
    platform::Ref<platform::ui::Slider> sliderScale;

    void Start() override;
    void Show() override;

    void UpdateValues();
    void SetTranslations();
    void ManualyToggleValues();
    void ToggleValueChanged(platform::ui::Toggle* toggle);
    void PopulateLanguageListOptions();
    void SetCurrentLanguage();
    void ToggleMusic();
    void ToggleSound();
    void TogglePerformance();
    void ToggleRange();
    void ToggleShake();
    void ToggleRoutePreview();
    void ChangeLanguage(int index);
    void ChangeScale(float value);

  private:
    void ShowScale();
    bool _started = false;
};

}  // namespace morvale
