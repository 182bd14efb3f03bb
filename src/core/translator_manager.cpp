/*
 * Holds the font substitution table and carries out a language switch. Waking claims the singleton
 * and fills in the built-in table unless one was set before. A switch stores the code, sets the
 * translations and raises the event, in that order.
 */
#include "core/translator_manager.h"

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/settings_seam.h"
#include "core/singleton.h"

namespace morvale {

platform::Ref<TranslatorManager> TranslatorManager::Instance;

std::vector<FontMapper> TranslatorManager::GameFonts() {
    std::vector<FontMapper> fonts;
    // Four languages by two materials give eight entries, so a label drawn in another material
    // finds none and keeps its own font.
    for (const char* language : {"cn", "c1", "jp", "kr"}) {
        for (const char* material : {"Regular", "Bold"}) {
            fonts.push_back({language, material, "Cjk", "Cjk"});
        }
    }
    return fonts;
}

void TranslatorManager::Awake() {
    if (!SetupSingleton(this, Instance, false)) {
        return;
    }
    if (_font.empty()) {
        _font = GameFonts();
    }
}

const FontMapper* TranslatorManager::FindFont(std::string_view langCode, std::string_view material) const {
    for (const FontMapper& mapper : _font) {
        if (mapper.langCode == langCode && mapper.fontMaterial == material) {
            return &mapper;
        }
    }
    return nullptr;
}

int32_t TranslatorManager::ShownLanguage(const std::vector<Language>& languages, std::string_view current,
                                         std::string_view deviceLanguage) {
    if (languages.empty()) {
        return -1;
    }
    // The wanted keys form the outer loop, so the current language wins wherever it stands: in a
    // list of "en", "de", current "de" and device "en" give 1.
    for (std::string_view wanted : {current, deviceLanguage}) {
        for (size_t i = 0; i < languages.size(); ++i) {
            if (languages[i].key == wanted) {
                return static_cast<int32_t>(i);
            }
        }
    }
    return 0;
}

void TranslatorManager::ChangeLanguage(const std::string& code) {
    SettingsSeam* settings = SettingsSeam::Current();
    const std::string current =
        settings != nullptr ? settings->CurrentLanguage().value_or("") : GameTranslations::CurrentLanguage();
    if (code == current) {
        return;
    }
    // Stored before the event, because DataManager answers that by setting the translations again
    // from its save data.
    if (settings != nullptr) {
        settings->CurrentLanguage() = code;
    }
    // Before anyone hears of it, so no label reads the old language whatever the order of listeners.
    GameTranslations::SetLanguage(code);
    EventBroker::ExecuteEvent(events::kLanguageChanged);
}

}  // namespace morvale
