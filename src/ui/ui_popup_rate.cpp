/*
 * Builds two separate popups, one that asks for a store rating and one that ends a lost run. Each
 * Create hands its popup to the manager, and OnEnable writes the translated texts held in the
 * label fields. The rating popup notes the answer in the save and opens the store, while the
 * game-over popup leads only to RestartGame.
 */
#include "ui/ui_popup_rate.h"

#include <string>

#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "core/game_translations.h"
#include "data/config.h"
#include "data/data_manager.h"
#include "data/save_data.h"
#include "data/visual_ids.h"
#include "platform/game_object.h"
#include "platform/scene_manager.h"
#include "platform/store_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "ui/popup_manager.h"
#include "ui/ui_layout.h"
#include "ui/ui_run_summary.h"
#include "ui/ui_style.h"
#include "ui/ui_widgets.h"

namespace morvale {

UIPopupRate* UIPopupRate::Create(platform::GameObject& canvas, PopupManager& manager) {
    using namespace ui_layout;
    using namespace ui_style;
    GameObject* body = nullptr;
    auto* rate = MakePopup<UIPopupRate>(canvas, "RatePopup", "", 620, &body);
    manager.ratePopup = rate;
    Picture(*body, visual_ids::kUiStar, kTop, {0, 40}, {160, 160});
    rate->textQuestion = TextAt(*body, "Question", kTop, {0, 220}, {820, 160}, 48.0f);
    CaptionButton(*body, "Later", "Later", kBottom, {-200, -40}, {340, 130}, kMuted,
                  [rate] { rate->Close(); });
    CaptionButton(*body, "Rate", "Rate us", kBottom, {200, -40}, {340, 130}, kAccent,
                  [rate] { rate->ButtonRate(); });
    return rate;
}

void UIPopupRate::OnEnable() {
    SetText(textQuestion, GameTranslations::t("Enjoying Morvale?"));
}

void UIPopupRate::ButtonRate() {
    // The flag records the press, not a rating given: it is set before the store opens. With no
    // current save only the flag is left out, and the store still opens.
    if (SaveData* save = DataManager::CurrentSave()) {
        save->ratePositive = true;
    }
    platform::StoreOpener::Open(std::string(kStorePrefix) + std::string(Config::android_market_id));
    Close();
}

UIPopupGameOver* UIPopupGameOver::Create(platform::GameObject& canvas, PopupManager& manager) {
    using namespace ui_layout;
    using namespace ui_style;
    GameObject* body = nullptr;
    auto* over = MakePopup<UIPopupGameOver>(canvas, "GameOverPopup", "", 1220, &body);
    manager.gameOverPopup = over;
    // Only the restart leads on from a lost wave.
    for (int32_t i = 0; i < body->childCount(); ++i) {
        // The child is switched off rather than removed, so the child count and the indexes of
        // this loop stay valid.
        if (body->GetChild(i)->name == "Close") {
            body->GetChild(i)->SetActive(false);
        }
    }
    over->textTitle = TextAt(*body, "Title", kTop, {0, 60}, {820, 120}, 80.0f, kRed);
    Caption(*body, "The enemy broke through!", kTop, {0, 200}, {820, 120}, kButtonSize, kMuted);
    // How far the lost run went, with its curve.
    UIRunSummary::Create(*body, 330);
    Label* restartText = nullptr;
    Button* restart = CaptionButton(
        *body, "Restart", "", kBottom, {0, -50}, {460, 150}, kAccent, [over] { over->RestartGame(); },
        &restartText);
    over->textRestart = restartText;
    manager.BindKey("Return", restart, "Try Again");
    return over;
}

void UIPopupGameOver::OnEnable() {
    SetText(textTitle, GameTranslations::t("Game Over"));
    SetText(textRestart, GameTranslations::t("Try Again"));
}

// The lost wave leaves the game with nothing to play but the restart.
void UIPopupGameOver::Close() {}

// The wave manager does the restart when there is one. Without it the active scene is loaded again
// by its own name. The popup is not hidden here, and calling Close would not do it, since that
// override is empty.
void UIPopupGameOver::RestartGame() {
    if (WaveManager::Instance) {
        WaveManager::Instance->Restart();
    } else {
        platform::SceneManager::LoadScene(platform::SceneManager::GetActiveSceneName());
    }
}

}  // namespace morvale
