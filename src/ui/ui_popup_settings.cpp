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
#include "platform/game_object.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "ui/interface_settings.h"
#include "ui/ui_widgets.h"

namespace morvale {
namespace {

const std::vector<Language>* Languages() {
    const GameData* data = DataManager::CurrentGameData();
    return data != nullptr ? &data->settings.languages : nullptr;
}

}  // namespace

void UIPopupSettings::Start() {
    PopulateLanguageListOptions();
    SetText(textVersion, Config::GetAppVer());
    for (const UIToggle& entry : toggleList) {
        if (platform::ui::Toggle* toggle = entry.toggle.Get()) {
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
    if (sliderScale) {
        sliderScale->SetValueWithoutNotify(InterfaceSettings::ToSlider(InterfaceSettings::Scale()));
        sliderScale->onValueChanged.AddListener([this](float value) { ChangeScale(value); });
    }
    _started = true;
    UpdateValues();
}

void UIPopupSettings::Show() {
    UIPopup::Show();
    if (_started) {
        UpdateValues();
    }
}

void UIPopupSettings::UpdateValues() {
    SetTranslations();
    const SaveData* save = DataManager::CurrentSave();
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
        togglePerformance->SetIsOnWithoutNotify(save->performance != -1);
    }
    if (toggleRange) {
        toggleRange->SetIsOnWithoutNotify(save->showRange);
    }
    if (toggleShake) {
        toggleShake->SetIsOnWithoutNotify(InterfaceSettings::Shake());
    }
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
    SetText(textLanguage, GameTranslations::t("Language"));
    for (const auto* on : {&textMusicOn, &textSoundOn, &textRangeOn, &textShakeOn}) {
        SetText(*on, GameTranslations::t("ON"));
    }
    for (const auto* off : {&textMusicOff, &textSoundOff, &textRangeOff, &textShakeOff}) {
        SetText(*off, GameTranslations::t("OFF"));
    }
    SetText(textPerformanceOn, GameTranslations::t("High"));
    SetText(textPerformanceOff, GameTranslations::t("Normal"));
    SetText(textScale, GameTranslations::t("Interface size"));
}

void UIPopupSettings::ManualyToggleValues() {
    for (const UIToggle& entry : toggleList) {
        ToggleValueChanged(entry.toggle.Get());
    }
}

void UIPopupSettings::ToggleValueChanged(platform::ui::Toggle* toggle) {
    for (const UIToggle& entry : toggleList) {
        if (toggle == nullptr || entry.toggle.Get() != toggle) {
            continue;
        }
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
    list->ClearOptions();
    std::vector<std::string> names;
    if (const auto* languages = Languages()) {
        for (const Language& language : *languages) {
            names.push_back(language.name);
        }
    }
    list->AddOptions(names);
    list->interactable = names.size() > 1;
}

void UIPopupSettings::SetCurrentLanguage() {
    const auto* languages = Languages();
    platform::ui::Dropdown* list = languageList.Get();
    const SaveData* save = DataManager::CurrentSave();
    if (languages == nullptr || list == nullptr || languages->empty()) {
        return;
    }
    const auto find = [languages](const std::string& key) -> int {
        for (size_t i = 0; i < languages->size(); ++i) {
            if ((*languages)[i].key == key) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    int index = save != nullptr && save->currentLanguage ? find(*save->currentLanguage) : -1;
    if (index < 0 && DataManager::Instance) {
        index = find(DataManager::Instance->GetDefaultLanguage());
    }
    list->SetValueWithoutNotify(std::max(index, 0));
}

void UIPopupSettings::ToggleMusic() {
    if (SaveData* save = DataManager::CurrentSave(); save != nullptr && toggleMusic) {
        save->allowMusic = toggleMusic->isOn();
    }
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
        save->performance = togglePerformance->isOn() ? 60 : -1;
    }
    SoundSeam::PlaySoundClip("ui-popup-confirm");
    if (DataManager::Instance) {
        DataManager::Instance->SetFrameRate();
    }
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
    EventBroker::ExecuteEvent(events::kTowerRange);
}

void UIPopupSettings::ChangeLanguage(int index) {
    const auto* languages = Languages();
    SaveData* save = DataManager::CurrentSave();
    if (languages == nullptr || save == nullptr || index < 0 ||
        static_cast<size_t>(index) >= languages->size() ||
        (*languages)[static_cast<size_t>(index)].key.empty()) {
        return;
    }
    save->currentLanguage = (*languages)[static_cast<size_t>(index)].key;
    GameTranslations::SetLanguage(*save->currentLanguage);
    SetTranslations();
    EventBroker::ExecuteEvent(events::kLanguageChanged);
}

void UIPopupSettings::ChangeScale(float value) {
    InterfaceSettings::SetScale(InterfaceSettings::FromSlider(value));
    ShowScale();
}

void UIPopupSettings::ShowScale() {
    SetText(textScaleValue,
            GameTranslations::t("{0} %", static_cast<int>(std::lround(InterfaceSettings::Scale() * 100))));
}

}  // namespace morvale
