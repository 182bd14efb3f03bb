#pragma once

#include "platform/ref.h"
#include "ui/ui_popup.h"

namespace morvale::platform::ui {
class Label;
}

namespace morvale {

// "Enjoying the game?": rating leaves for the store page; "Later" only closes.
class UIPopupRate : public UIPopup {
  public:
    static constexpr const char* kStorePrefix = "market://details?id=";

    platform::Ref<platform::ui::Label> textQuestion;

    void OnEnable() override;
    void ButtonRate();
};

// After a defeat: the restart goes back to the start of the lost wave. It is the only way on, so
// the popup cannot be closed: no close button, and a tap beside it or Escape does nothing.
class UIPopupGameOver : public UIPopup {
  public:
    platform::Ref<platform::ui::Label> textTitle;
    platform::Ref<platform::ui::Label> textRestart;

    void OnEnable() override;
    void Close() override;
    void RestartGame();
};

}  // namespace morvale
