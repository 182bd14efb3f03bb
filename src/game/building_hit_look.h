#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/ui_types.h"

namespace morvale::platform {
class SpriteRenderer;
}

namespace morvale {

class Building;

// Answers the hits a building takes: its figure flashes, the damage floats up from it, and
// when it falls it bursts into dust and rubble. Sits on the object of the building's bars (one
// for each building); it only watches the building's health, so it changes nothing in play.
class BuildingHitLook : public platform::Component {
  public:
    static constexpr float kFlashTime = 0.12f;
    // Tint of a flashing building: the art's colours pulled towards the damage colour.
    static constexpr platform::ui::Color kFlashTint{0xFF, 0x8C, 0x70, 255};

    void Start() override;
    void LateUpdate() override;

  private:
    void Tint(platform::ui::Color color);

    platform::Ref<Building> _building;
    // The building's own figures (its look, its wall pieces), found once.
    std::vector<platform::Ref<platform::SpriteRenderer>> _figures;
    float _lastHealth = 0;
    bool _wasDown = false;
    float _flash = 0;
};

}  // namespace morvale
