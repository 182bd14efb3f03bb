/*
 * Walks from the object itself up to the root: one enabled group with `interactable` false on the
 * way is enough to refuse the press.
 */
#include "platform/ui/canvas_group.h"

#include "platform/game_object.h"

namespace morvale::platform::ui {

bool CanvasGroup::AllowsPresses(const GameObject& object) {
    for (const GameObject* holder = &object; holder != nullptr; holder = holder->parent()) {
        if (const auto* group = holder->GetComponent<CanvasGroup>();
            group != nullptr && group->enabled() && !group->interactable) {
            return false;
        }
    }
    return true;
}

}  // namespace morvale::platform::ui
