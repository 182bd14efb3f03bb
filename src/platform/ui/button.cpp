/*
 * Passes a click on to the listeners, or drops it silently.
 */
#include "platform/ui/button.h"

namespace morvale::platform::ui {

void Button::OnClick() {
    if (IsInteractable() && isActiveAndEnabled()) {
        onClick.Invoke();
    }
}

}  // namespace morvale::platform::ui
