#pragma once

#include "platform/component.h"
#include "platform/ui/ui_types.h"

namespace morvale::platform::ui {

class RectTransform;

// A visible element: an image or a label. `raycastTarget` makes it take the pointer, so a panel
// keeps a tap from reaching the battlefield behind it even where no button is.
class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
};

}  // namespace morvale::platform::ui
