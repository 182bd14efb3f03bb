#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace morvale::platform::ui {

// An on/off switch. A click flips it; `onValueChanged` hears real changes only, so setting it
// from the save data to the value it already has plays no sound and raises nothing.
class Toggle : public Selectable {
  public:
    UIEvent<bool> onValueChanged;
    // Draw the switch's knob (at the right when on) over the element's own image.
    bool showKnob = true;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { _isOn = on; }

    void OnClick() override;

  private:
    bool _isOn = false;
};

}  // namespace morvale::platform::ui
