#include "ui/ui_popup_quit.h"

#include "core/game_translations.h"
#include "platform/application.h"
#include "platform/ui/label.h"

namespace morvale {

void UIPopupQuit::OnEnable() {
    SetTranslations();
}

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
