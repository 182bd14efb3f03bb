/*
 * Flips the switch on clicks it may take, storing the new state before listeners hear of it.
 */
#include "platform/ui/toggle.h"

namespace morvale::platform::ui {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) {
        return;
    }
    _isOn = on;
    onValueChanged.Invoke(on);
}

void Toggle::OnClick() {
    if (IsInteractable() && isActiveAndEnabled()) {
        SetIsOn(!_isOn);
    }
}

}  // namespace morvale::platform::ui
