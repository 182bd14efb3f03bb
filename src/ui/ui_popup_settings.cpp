/*
 * Builds the settings popup and keeps its controls in step with the stored settings in both
 * directions. Create lays out six switches, a language list and a size slider; Start fills the
 * list, hooks up the listeners and makes the first UpdateValues. UpdateValues copies stored values
 * into the controls without notifying, while a user's change reaches a listener that stores the
 * value and then gives feedback by sound, event or new text. Music, sounds, performance, ranges
 * and language live in the save game; shake, route preview and size live in InterfaceSettings, so
 * those three work without a save.
 */
#include "ui/ui_popup_settings.h"

#include <cmath>
#include <string>

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/sound_seam.h"
#include "data/config.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "data/save_data.h"
#include "data/visual_ids.h"
#include "platform/game_object.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "ui/interface_settings.h"
#include "ui/popup_manager.h"
#include "ui/ui_layout.h"
#include "ui/ui_style.h"
#include "ui/ui_widgets.h"

namespace morvale {
namespace {

// Points into the loaded game data, so callers use it at once and don't keep it. Null means that
// no game data is loaded, which is different from an empty list.
const std::vector<Language>* Languages() {
    const GameData* data = DataManager::CurrentGameData();
    return data != nullptr ? &data->settings.languages : nullptr;
}

// A switch with its caption and its two sides' texts.
platform::ui::Toggle* Switch(platform::GameObject& body, float y, std::string_view icon,
                             platform::Ref<platform::ui::Label>& caption,
                             platform::Ref<platform::ui::Label>& onText,
                             platform::Ref<platform::ui::Label>& offText, UIToggle& entry) {
    using namespace ui_layout;
    using namespace ui_style;
    GameObject* line = At("Setting", body, kTop, {0, y}, {kPopupWidth - 80, 120});
    Fill(*line, kCard, 24.0f, false);
    Picture(*line, icon, kLeft, {16, 0}, {80, 80});
    caption = TextAt(*line, "Caption", kLeft, {110, 0}, {440, 100}, kButtonSize, kText, true,
                     HorizontalAlignment::Left);
    GameObject* object = At("Switch", *line, kRight, {-16, 0}, {280, 96});
    Image* face = Fill(*object, kPanel, 48.0f);
    auto* toggle = object->AddComponent<platform::ui::Toggle>();
    toggle->targetGraphic = face;
    // The two stretched side objects made below draw the state, so the toggle shows no knob of its
    // own.
    toggle->showKnob = false;
    // What shows while the switch is on (its off side to press) and while it is off.
    GameObject* onSide = Stretched("On", *object);
    Fill(*onSide, kAccent, 48.0f, false);
    onText = Text(*onSide, kBodySize, kDark);
    GameObject* offSide = Stretched("Off", *object);
    Fill(*offSide, kCard, 48.0f, false);
    // Both sides cover the same area, so exactly one of them should be visible at a time;
    // ToggleValueChanged sees to that.
    offText = Text(*offSide, kBodySize, kMuted);
    // The state's objects: the "on" label is visible while the switch is on.
    entry = UIToggle(toggle, offSide, onSide);
    return toggle;
}

}  // namespace

UIPopupSettings* UIPopupSettings::Create(platform::GameObject& canvas, PopupManager& manager) {
    using namespace ui_layout;
    using namespace ui_style;
    // MakePopup hands back the content object through this pointer; the rows below are placed on
    // it.
    GameObject* body = nullptr;
    auto* popup = MakePopup<UIPopupSettings>(canvas, "SettingsPopup", "Settings", 1560, &body);
    manager.settingsPopup = popup;
    // Switch fills one entry for each row. The array size, the indices and the count in the assign
    // below must grow together when a switch is added.
    UIToggle entries[6];
    // The rows are 140 apart and 120 tall, which leaves gaps of 20. The six switches run from 140
    // to 840, and the language row continues the same step at 980.
    popup->toggleMusic = Switch(*body, 140, visual_ids::kUiMusic, popup->textMusic, popup->textMusicOn,
                                popup->textMusicOff, entries[0]);
    popup->toggleSound = Switch(*body, 280, visual_ids::kUiSound, popup->textSound, popup->textSoundOn,
                                popup->textSoundOff, entries[1]);
    popup->togglePerformance = Switch(*body, 420, visual_ids::kUiSpeed, popup->textPerformance,
                                      popup->textPerformanceOn, popup->textPerformanceOff, entries[2]);
    popup->toggleRange = Switch(*body, 560, visual_ids::kUiRange, popup->textRange, popup->textRangeOn,
                                popup->textRangeOff, entries[3]);
    popup->toggleShake = Switch(*body, 700, visual_ids::kNukeBlast, popup->textShake, popup->textShakeOn,
                                popup->textShakeOff, entries[4]);
    popup->toggleRoutePreview = Switch(*body, 840, visual_ids::kUiRoute, popup->textRoutePreview,
                                       popup->textRoutePreviewOn, popup->textRoutePreviewOff, entries[5]);
    // Copies the entries out of the local array. Start and ManualyToggleValues walk this list, so
    // a switch left out of it would still store its value but would not change its look.
    popup->toggleList.assign(entries, entries + 6);

    GameObject* language = At("Language", *body, kTop, {0, 980}, {kPopupWidth - 80, 120});
    Fill(*language, kCard, 24.0f, false);
    Picture(*language, visual_ids::kUiLanguage, kLeft, {16, 0}, {80, 80});
    popup->textLanguage = TextAt(*language, "Caption", kLeft, {110, 0}, {300, 100}, kButtonSize, kText, true,
                                 HorizontalAlignment::Left);
    GameObject* list = At("List", *language, kRight, {-16, 0}, {420, 96});
    Image* listFace = Fill(*list, kPanel, 24.0f);
    auto* dropdown = list->AddComponent<platform::ui::Dropdown>();
    dropdown->targetGraphic = listFace;
    // The dropdown gets its own colours for the open list and the chosen line, apart from the face
    // that shows the current language.
    dropdown->listColor = kListPanel;
    dropdown->chosenColor = kListChosen;
    dropdown->captionText = Text(*Stretched("Caption", *list, 16, 0, 16, 0), 38.0f);
    popup->languageList = dropdown;

    GameObject* scale = At("Scale", *body, kTop, {0, 1120}, {kPopupWidth - 80, 160});
    Fill(*scale, kCard, 24.0f, false);
    popup->textScale = TextAt(*scale, "Caption", kTopLeft, {24, 8}, {560, 64}, kButtonSize, kText, true,
                              HorizontalAlignment::Left);
    popup->textScaleValue = TextAt(*scale, "Value", kTopRight, {-24, 8}, {200, 64}, kButtonSize, kAccent,
                                   true, HorizontalAlignment::Right);
    GameObject* track = At("Slider", *scale, kBottom, {0, -20}, {kPopupWidth - 140, 60});
    Fill(*track, kPanel, 30.0f);
    auto* slider = track->AddComponent<platform::ui::Slider>();
    GameObject* fill = Stretched("Fill", *track);
    Fill(*fill, kAccent, 30.0f, false);
    GameObject* handle = At("Handle", *track, kLeft, {0, 0}, {60, 60});
    Fill(*handle, kText, 30.0f, false);
    // The slider is given the rects of its fill and handle so that it can move them with its
    // value. Both are children of the track and are placed relative to it.
    slider->fillRect = fill->GetComponent<platform::ui::RectTransform>();
    slider->handleRect = handle->GetComponent<platform::ui::RectTransform>();
    popup->sliderScale = slider;

    popup->textVersion = TextAt(*body, "Version", kBottom, {0, -30}, {700, 60}, 30.0f, kMuted, false);
    return popup;
}

// Order matters in here: the options must exist before a language can be selected by index, and
// UpdateValues comes last, when the controls are ready to take the stored values.
void UIPopupSettings::Start() {
    PopulateLanguageListOptions();
    SetText(textVersion, Config::GetAppVer());
    for (const UIToggle& entry : toggleList) {
        if (platform::ui::Toggle* toggle = entry.toggle.Get()) {
            // This listener only swaps the visible side of the switch. The ones added further down
            // store the setting, so a switch carries two listeners with separate jobs.
            toggle->onValueChanged.AddListener([this, toggle](bool) { ToggleValueChanged(toggle); });
        }
    }
    SetCurrentLanguage();
    if (languageList) {
        languageList->onValueChanged.AddListener([this](int index) { ChangeLanguage(index); });
    }
    if (toggleMusic) {
        toggleMusic->onValueChanged.AddListener([this](bool) { ToggleMusic(); });
    }
    if (toggleSound) {
        toggleSound->onValueChanged.AddListener([this](bool) { ToggleSound(); });
    }
    if (togglePerformance) {
        togglePerformance->onValueChanged.AddListener([this](bool) { TogglePerformance(); });
    }
    if (toggleRange) {
        toggleRange->onValueChanged.AddListener([this](bool) { ToggleRange(); });
    }
    if (toggleShake) {
        toggleShake->onValueChanged.AddListener([this](bool) { ToggleShake(); });
    }
    if (toggleRoutePreview) {
        toggleRoutePreview->onValueChanged.AddListener([this](bool) { ToggleRoutePreview(); });
    }
    if (sliderScale) {
        // Set without notifying, as placing the slider at the stored size is not a change and must
        // not write the size back.
        sliderScale->SetValueWithoutNotify(InterfaceSettings::ToSlider(InterfaceSettings::Scale()));
        sliderScale->onValueChanged.AddListener([this](float value) { ChangeScale(value); });
    }
    // From here on Show may refresh the values itself.
    _started = true;
    UpdateValues();
}

void UIPopupSettings::Show() {
    UIPopup::Show();
    // A popup shown before Start has run skips the refresh, because Start ends with the same call.
    // Later openings refresh, which picks up values changed elsewhere while the popup was closed.
    if (_started) {
        UpdateValues();
    }
}

void UIPopupSettings::UpdateValues() {
    SetTranslations();
    const SaveData* save = DataManager::CurrentSave();
    // Without a save only the texts are refreshed; the switches, the language and the size label
    // stay as they were.
    if (save == nullptr) {
        return;
    }
    // Setting the switches from the save game changes nothing, so nothing is announced.
    if (toggleMusic) {
        toggleMusic->SetIsOnWithoutNotify(save->allowMusic);
    }
    if (toggleSound) {
        toggleSound->SetIsOnWithoutNotify(save->allowSound);
    }
    if (togglePerformance) {
        // Any stored value other than -1 counts as on, so 60 and 30 both show "High". Switching it
        // on again by hand stores 60.
        togglePerformance->SetIsOnWithoutNotify(save->performance != -1);
    }
    if (toggleRange) {
        toggleRange->SetIsOnWithoutNotify(save->showRange);
    }
    if (toggleShake) {
        toggleShake->SetIsOnWithoutNotify(InterfaceSettings::Shake());
    }
    if (toggleRoutePreview) {
        toggleRoutePreview->SetIsOnWithoutNotify(InterfaceSettings::RoutePreview());
    }
    // The switches were set without notifying, so the listeners that swap their sides did not run.
    // Without this call a switch could be on and still show "OFF".
    ManualyToggleValues();
    SetCurrentLanguage();
    ShowScale();
}

void UIPopupSettings::SetTranslations() {
    SetText(textMusic, GameTranslations::t("Music"));
    SetText(textSound, GameTranslations::t("Sounds"));
    SetText(textRange, GameTranslations::t("Show shooting range"));
    SetText(textPerformance, GameTranslations::t("Performance"));
    SetText(textShake, GameTranslations::t("Screen shake"));
    SetText(textRoutePreview, GameTranslations::t("Route preview"));
    SetText(textLanguage, GameTranslations::t("Language"));
    // Performance is missing from these two lists because its sides read "High" and "Normal"
    // instead of "ON" and "OFF".
    for (const auto* on : {&textMusicOn, &textSoundOn, &textRangeOn, &textShakeOn, &textRoutePreviewOn}) {
        SetText(*on, GameTranslations::t("ON"));
    }
    for (const auto* off :
         {&textMusicOff, &textSoundOff, &textRangeOff, &textShakeOff, &textRoutePreviewOff}) {
        SetText(*off, GameTranslations::t("OFF"));
    }
    SetText(textPerformanceOn, GameTranslations::t("High"));
    SetText(textPerformanceOff, GameTranslations::t("Normal"));
    SetText(textScale, GameTranslations::t("Interface size"));
}

// Brings the visible side of the listed switches in line with their state, without storing or
// announcing anything.
void UIPopupSettings::ManualyToggleValues() {
    for (const UIToggle& entry : toggleList) {
        ToggleValueChanged(entry.toggle.Get());
    }
}

// Finds the entry that owns this switch and shows one of its sides. A null switch, or one that is
// not in the list, changes nothing.
void UIPopupSettings::ToggleValueChanged(platform::ui::Toggle* toggle) {
    for (const UIToggle& entry : toggleList) {
        if (toggle == nullptr || entry.toggle.Get() != toggle) {
            continue;
        }
        // The names are crossed on purpose of the pairing made in Switch: onObject holds the "OFF"
        // side. With isOn true, onObject is hidden and offObject, with the "ON" text, is shown.
        SetShown(entry.onObject, !toggle->isOn());
        SetShown(entry.offObject, toggle->isOn());
        return;
    }
}

void UIPopupSettings::PopulateLanguageListOptions() {
    platform::ui::Dropdown* list = languageList.Get();
    if (list == nullptr) {
        return;
    }
    // Cleared first, so that a repeated call does not list the languages twice.
    list->ClearOptions();
    std::vector<std::string> names;
    if (const auto* languages = Languages()) {
        for (const Language& language : *languages) {
            names.push_back(language.name);
        }
    }
    // Options are added in the order of the game data. ChangeLanguage and SetCurrentLanguage use
    // the option's index straight as an index into that data, so sorting or filtering here would
    // select the wrong language.
    list->AddOptions(names);
    // With one language or none there is nothing to choose, so the list can't be opened.
    list->interactable = names.size() > 1;
}

void UIPopupSettings::SetCurrentLanguage() {
    const auto* languages = Languages();
    platform::ui::Dropdown* list = languageList.Get();
    const SaveData* save = DataManager::CurrentSave();
    if (languages == nullptr || list == nullptr || languages->empty()) {
        return;
    }
    // Gives the position of the language with this key, or -1 when it is not listed.
    const auto find = [languages](const std::string& key) -> int {
        for (size_t i = 0; i < languages->size(); ++i) {
            if ((*languages)[i].key == key) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    int index = save != nullptr && save->currentLanguage ? find(*save->currentLanguage) : -1;
    // Covers a missing save, a save with no language yet and a saved key that is no longer listed.
    if (index < 0 && DataManager::Instance) {
        index = find(DataManager::Instance->GetDefaultLanguage());
    }
    // If the default is not listed either, -1 becomes 0 and the first language is shown. This
    // changes the display alone; the save keeps its key.
    list->SetValueWithoutNotify(std::max(index, 0));
}

void UIPopupSettings::ToggleMusic() {
    // The sound and the event below still follow when there is no save to write to.
    if (SaveData* save = DataManager::CurrentSave(); save != nullptr && toggleMusic) {
        save->allowMusic = toggleMusic->isOn();
    }
    // Played after the new value is stored, as in the other switch handlers.
    SoundSeam::PlaySoundClip("ui-popup-confirm");
    EventBroker::ExecuteEvent(events::kSettingsChanged);
}

void UIPopupSettings::ToggleSound() {
    if (SaveData* save = DataManager::CurrentSave(); save != nullptr && toggleSound) {
        save->allowSound = toggleSound->isOn();
    }
    SoundSeam::PlaySoundClip("ui-popup-confirm");
    EventBroker::ExecuteEvent(events::kSettingsChanged);
}

void UIPopupSettings::TogglePerformance() {
    if (SaveData* save = DataManager::CurrentSave(); save != nullptr && togglePerformance) {
        // On is stored as 60 and off as -1, the value UpdateValues tests for.
        save->performance = togglePerformance->isOn() ? 60 : -1;
    }
    SoundSeam::PlaySoundClip("ui-popup-confirm");
    // The frame rate is applied directly here, in place of a settings event. The value is stored
    // before this call, which passes no argument.
    if (DataManager::Instance) {
        DataManager::Instance->SetFrameRate();
    }
}

void UIPopupSettings::ToggleRoutePreview() {
    if (toggleRoutePreview) {
        // Goes to InterfaceSettings and raises no event from here.
        InterfaceSettings::SetRoutePreview(toggleRoutePreview->isOn());
    }
    SoundSeam::PlaySoundClip("ui-popup-confirm");
}

void UIPopupSettings::ToggleShake() {
    if (toggleShake) {
        InterfaceSettings::SetShake(toggleShake->isOn());
    }
    SoundSeam::PlaySoundClip("ui-popup-confirm");
}

void UIPopupSettings::ToggleRange() {
    if (SaveData* save = DataManager::CurrentSave(); save != nullptr && toggleRange) {
        save->showRange = toggleRange->isOn();
    }
    SoundSeam::PlaySoundClip("ui-popup-confirm");
    // Raises the tower range event instead of the general settings event that music and sound use.
    EventBroker::ExecuteEvent(events::kTowerRange);
}

void UIPopupSettings::ChangeLanguage(int index) {
    const auto* languages = Languages();
    SaveData* save = DataManager::CurrentSave();
    // The index comes from the dropdown and is checked before use. A language with an empty key is
    // refused too, so such a key can't reach the save.
    if (languages == nullptr || save == nullptr || index < 0 ||
        static_cast<size_t>(index) >= languages->size() ||
        (*languages)[static_cast<size_t>(index)].key.empty()) {
        return;
    }
    // The save is written first and the translations are switched next. Only then are this popup's
    // texts renewed and the event raised, so that listeners which fetch their texts again get the
    // new language.
    save->currentLanguage = (*languages)[static_cast<size_t>(index)].key;
    GameTranslations::SetLanguage(*save->currentLanguage);
    SetTranslations();
    EventBroker::ExecuteEvent(events::kLanguageChanged);
}

void UIPopupSettings::ChangeScale(float value) {
    // The slider's own range is converted to a scale, the reverse of the ToSlider call in Start.
    InterfaceSettings::SetScale(InterfaceSettings::FromSlider(value));
    // The label reads the scale back from InterfaceSettings, so it shows the size that was kept
    // and not the raw slider value.
    ShowScale();
}

void UIPopupSettings::ShowScale() {
    // Rounded to the nearest whole percent: a scale of 1.149999 gives 114.9999 and shows 115,
    // where a plain cast would cut it to 114.
    SetText(textScaleValue,
            GameTranslations::t("{0} %", static_cast<int>(std::lround(InterfaceSettings::Scale() * 100))));
}

}  // namespace morvale
