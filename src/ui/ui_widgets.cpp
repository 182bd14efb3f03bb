/*
 * Small null-tolerant steps on interface elements: an empty reference or null container makes the
 * call do nothing, so views can call them without checking first.
 */
#include "ui/ui_widgets.h"

#include <vector>

#include "core/misc.h"
#include "platform/game_object.h"
#include "platform/ui/label.h"

namespace morvale {

void SetText(const platform::Ref<platform::ui::Label>& label, std::string text) {
    if (platform::ui::Label* shown = label.Get()) {
        shown->SetText(std::move(text));
    }
}

void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* element = object.Get()) {
        element->SetActive(shown);
    }
}

bool IsShown(const platform::Ref<platform::GameObject>& object) {
    return object && object->activeSelf();
}

// Hides the element at zero or below without touching its text, so the old amount stays in the
// hidden label.
void ShowPrice(const platform::Ref<platform::GameObject>& element,
               const platform::Ref<platform::ui::Label>& label, float amount) {
    SetShown(element, amount > 0);
    if (amount > 0) {
        SetText(label, Misc::ToMoney(amount, false));
    }
}

void ClearChildren(platform::GameObject* container) {
    if (container == nullptr) {
        return;
    }
    // Walks a local list of the children while they are destroyed.
    const std::vector<platform::GameObject*> children = container->children();
    for (platform::GameObject* child : children) {
        platform::Destroy(child);
    }
}

}  // namespace morvale
