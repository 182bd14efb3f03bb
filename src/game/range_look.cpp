/*
 * Sets the ring's opacity anew in each late update: 255 when the open tower popup holds the tower
 * whose object is this object's direct parent, otherwise kFaint. Only alpha is written, so the
 * ring's tint stays as it was.
 */
#include "game/range_look.h"

#include "battlefield/tower.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "ui/popup_manager.h"
#include "ui/ui_popup_tower.h"

namespace morvale {

void RangeLook::LateUpdate() {
    platform::SpriteRenderer* ring = _ring.Get();
    if (ring == nullptr) {
        ring = gameObject()->GetComponent<platform::SpriteRenderer>();
        _ring = ring;
    }
    if (ring == nullptr) {
        return;
    }
    const UIPopupTower* popup = PopupManager::Instance->towerPopup.Get();
    const bool selected = popup != nullptr && popup->IsOpen() && popup->_tower &&
                          popup->_tower->gameObject() == gameObject()->parent();
    ring->color.a = selected ? 255 : kFaint;
}

}  // namespace morvale
