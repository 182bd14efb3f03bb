#include "ui/ui_popup_rate.h"

#include <string>

#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "core/game_translations.h"
#include "data/config.h"
#include "data/data_manager.h"
#include "data/save_data.h"
#include "platform/scene_manager.h"
#include "platform/store_opener.h"
#include "ui/ui_widgets.h"

namespace morvale {

void UIPopupRate::OnEnable() {
    SetText(textQuestion, GameTranslations::t("Enjoying Morvale?"));
}

void UIPopupRate::ButtonRate() {
    if (SaveData* save = DataManager::CurrentSave()) {
        save->ratePositive = true;
    }
    platform::StoreOpener::Open(std::string(kStorePrefix) + std::string(Config::android_market_id));
    Close();
}

void UIPopupGameOver::OnEnable() {
    SetText(textTitle, GameTranslations::t("Game Over"));
    SetText(textRestart, GameTranslations::t("Try Again"));
}

// The lost wave leaves the game with nothing to play but the restart.
void UIPopupGameOver::Close() {}

void UIPopupGameOver::RestartGame() {
    if (WaveManager::Instance) {
        WaveManager::Instance->Restart();
    } else {
        platform::SceneManager::LoadScene(platform::SceneManager::GetActiveSceneName());
    }
}

}  // namespace morvale
