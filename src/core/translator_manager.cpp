#include "core/translator_manager.h"

#include "core/event_broker.h"
#include "core/game_translations.h"
#include "core/singleton.h"
#include "data/data_manager.h"

namespace morvale {

platform::Ref<TranslatorManager> TranslatorManager::Instance;

std::vector<FontMapper> TranslatorManager::GameFonts() {
    std::vector<FontMapper> fonts;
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

void TranslatorManager::ChangeLanguage(const std::string& code) {
    SaveData* save = DataManager::CurrentSave();
    const std::string current = save != nullptr ? save->currentLanguage.value_or("") : GameTranslations::CurrentLanguage();
    if (code == current) {
        return;
    }
    if (save != nullptr) {
        save->currentLanguage = code;
    }
    // Before anyone hears of it, so no label reads the old language whatever the order of listeners.
    GameTranslations::SetLanguage(code);
    EventBroker::ExecuteEvent("Language.Changed");
}

}  // namespace morvale
