#pragma once

#include "platform/ref.h"
#include "ui/ui_popup.h"

namespace morvale::platform::ui {
class Label;
}

namespace morvale {

class PopupManager;

// "Enjoying the game?": rating leaves for the store page; "Later" only closes.
class UIPopupRate : public UIPopup {
  public:
    // The popup, closed, on the canvas; the manager finds it as its rating popup.
    static UIPopupRate* Create(platform::GameObject& canvas, PopupManager& manager);

    static constexpr const char* kStorePrefix = "market://details?id=";

    platform::Ref<platform::ui::Label> textQuestion;

    void OnEnable() override;
    void ButtonRate();
};

// After a defeat: the restart goes back to the start of the lost wave. It is the only way on, so
// the popup cannot be closed: no close button, and a tap beside it or Escape does nothing.
class UIPopupGameOver : public UIPopup {
  public:
    // The popup, closed, on the canvas; the manager finds it as its game-over popup.
    static UIPopupGameOver* Create(platform::GameObject& canvas, PopupManager& manager);

    platform::Ref<platform::ui::Label> textTitle;
    platform::Ref<platform::ui::Label> textRestart;

    void OnEnable() override;
    void Close() override;
    void RestartGame();
};

}  // namespace morvale
