#pragma once

#include "platform/ref.h"
#include "ui/ui_popup.h"

namespace morvale::platform::ui {
class Label;
}

namespace morvale {

class PopupManager;

// "Quit the game?": Escape with no popup open asks it; the game is saved on the way out.
class UIPopupQuit : public UIPopup {
  public:
    // The popup, closed, on the canvas; the manager finds it as its quit popup.
    static UIPopupQuit* Create(platform::GameObject& canvas, PopupManager& manager);

    platform::Ref<platform::ui::Label> textQuestion;
    platform::Ref<platform::ui::Label> textQuit;
    platform::Ref<platform::ui::Label> textStay;

    void OnEnable() override;
    void SetTranslations();
    void ConfirmQuit();
};

}  // namespace morvale
