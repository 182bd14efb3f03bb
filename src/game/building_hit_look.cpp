/*
 * Finds hits by comparing the building's health and fallen state with the values kept from the
 * frame before. Start stores the first values and gathers the figures; LateUpdate compares, shows
 * the effects and stores the new values last.
 */
#include "game/building_hit_look.h"

#include "battlefield/building.h"
#include "combat/floating_number.h"
#include "combat/rubble_burst.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"

namespace morvale {

void BuildingHitLook::Start() {
    _building = gameObject()->GetComponentInParent<Building>();
    if (!_building) {
        return;
    }
    _lastHealth = _building->CurrentHealth();
    _wasDown = _building->died();
    for (platform::SpriteRenderer* renderer :
         _building->gameObject()->GetComponentsInChildren<platform::SpriteRenderer>(true)) {
        const std::string& name = renderer->gameObject()->name;
        // Child names from the building templates; bars, buttons and the range circle keep their
        // colours.
        if (name == "Look" || name == "Piece" || name == "Cracks") {
            _figures.emplace_back(renderer);
        }
    }
}

void BuildingHitLook::Tint(platform::ui::Color color) {
    for (auto& figure : _figures) {
        if (platform::SpriteRenderer* renderer = figure.Get()) {
            // Keeps the renderer's own alpha.
            renderer->color = {color.r, color.g, color.b, renderer->color.a};
        }
    }
}

void BuildingHitLook::LateUpdate() {
    const Building* building = _building.Get();
    if (building == nullptr) {
        return;
    }
    const float health = building->CurrentHealth();
    const bool down = building->died();
    // A fall from 50 to 42 shows 8; healing shows nothing. The blow that brings the building down
    // still counts, since `_wasDown` is from the previous frame.
    if (health < _lastHealth && !_wasDown) {
        const platform::Vector3 top = gameObject()->position();
        FloatingNumber::ShowDamage({top.x, top.y + 0.1f, top.z}, _lastHealth - health,
                                   FloatingNumber::Style::BuildingHit);
        _flash = kFlashTime;
        Tint(kFlashTint);
    }
    if (down && !_wasDown) {
        RubbleBurst::ShowAt(building->gameObject()->position());
    }
    _lastHealth = health;
    _wasDown = down;
    if (_flash > 0) {
        _flash -= platform::Time::deltaTime();
        if (_flash <= 0) {
            Tint({0xFF, 0xFF, 0xFF, 255});
        }
    }
}

}  // namespace morvale
