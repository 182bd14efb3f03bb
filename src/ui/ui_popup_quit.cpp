/*
 * Builds the dialog that asks before the game is left and carries out the answer. Create makes the
 * question and both captions without words and hands the popup to the manager. The words are
 * filled in by SetTranslations, which OnEnable calls each time the popup becomes active. One
 * button closes the popup, the other ends the application.
 */
#include "ui/ui_popup_quit.h"

#include "core/game_translations.h"
#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "ui/popup_manager.h"
#include "ui/ui_layout.h"
#include "ui/ui_style.h"

namespace morvale {

UIPopupQuit* UIPopupQuit::Create(platform::GameObject& canvas, PopupManager& manager) {
    using namespace ui_layout;
    using namespace ui_style;
    GameObject* body = nullptr;
    auto* quit = MakePopup<UIPopupQuit>(canvas, "QuitPopup", "", 520, &body);
    manager.quitPopup = quit;
    quit->textQuestion = TextAt(*body, "Question", kTop, {0, 110}, {820, 120}, 54.0f);
    Label* stay = nullptr;
    Label* leave = nullptr;
    // "Keep playing" is the highlighted choice, so Return keeps playing.
    Button* keep = CaptionButton(
        *body, "Stay", "", kBottom, {-200, -40}, {340, 130}, kAccent, [quit] { quit->Close(); }, &stay);
    CaptionButton(
        *body, "Quit", "", kBottom, {200, -40}, {340, 130}, kRed, [quit] { quit->ConfirmQuit(); }, &leave);
    quit->textStay = stay;
    quit->textQuit = leave;
    manager.BindKey("Return", keep, "Keep playing");
    return quit;
}

void UIPopupQuit::OnEnable() {
    SetTranslations();
}

// Each label is checked on its own, so one that is not set does not keep the others from getting
// their text.
void UIPopupQuit::SetTranslations() {
    if (textQuestion) {
        textQuestion->SetText(GameTranslations::t("Quit the game?"));
    }
    if (textQuit) {
        textQuit->SetText(GameTranslations::t("Quit"));
    }
    if (textStay) {
        textStay->SetText(GameTranslations::t("Keep playing"));
    }
}

void UIPopupQuit::ConfirmQuit() {
    platform::Application::Quit();
}

}  // namespace morvale
