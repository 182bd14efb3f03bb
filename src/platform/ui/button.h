#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace morvale::platform::ui {

// A button: a click while interactable calls its listeners.
class Button : public Selectable {
  public:
    UIEvent<> onClick;

    void OnClick() override;
};

}  // namespace morvale::platform::ui
