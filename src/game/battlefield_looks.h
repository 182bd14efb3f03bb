#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/ui_types.h"
#include "ui/ui_style.h"

namespace morvale::platform {
class SpriteRenderer;
class WorldBar;
class WorldCircle;
}  // namespace morvale::platform

namespace morvale {

class Building;
class BuildingSpot;
class Enemy;
class Hut;
class Tower;
class TowerShooting;
class Wall;
class Worker;

// A look's own sprite renderer and the kept id (visual_ids' tables) it gave it last: the look
// is the only one that names this renderer's sprite, so an unchanged look costs no compare of
// texts. The renderer is found once, again only when gone, and then shown afresh.
struct ShownSprite {
    platform::Ref<platform::SpriteRenderer> renderer;
    const std::string* shown = nullptr;

    // The renderer on `object`.
    platform::SpriteRenderer* Find(const platform::GameObject& object) {
        platform::SpriteRenderer* found = renderer.Get();
        return found != nullptr ? found : FindAfresh(object);
    }
    platform::SpriteRenderer* FindAfresh(const platform::GameObject& object);
    // Gives the renderer a kept id, unless it shows that one already.
    void Show(platform::SpriteRenderer& found, const std::string& id);
};

// Keeps the sprite of a tower or hut in step with its building: state, type, damage, the
// hut's door. Sits on the object with the building's sprite renderer.
class BuildingLook : public platform::Component {
  public:
    void LateUpdate() override;

  private:
    // Found once (again only when gone).
    ShownSprite _sprite;
    platform::Ref<Building> _building;
    platform::Ref<Tower> _tower;
    platform::Ref<Hut> _hut;
};

// Keeps one wall piece in step with its wall: the whole piece (the join of its neighbours,
// `mask` as in visual_ids::WallId), cracked over it (`cracks`, a child shown while the wall
// stands badly hurt) or the fallen stones once the wall is destroyed. Sits on the piece's object.
class WallLook : public platform::Component {
  public:
    int mask = 0;
    platform::Ref<platform::GameObject> cracks;

    void LateUpdate() override;

  private:
    ShownSprite _sprite;
    platform::Ref<Wall> _wall;
    // Whether `cracks` (the object named then, alive or not) was last shown (1) or hidden (0);
    // -1 before the first look. Only this look shows and hides the cracks.
    const void* _cracksNamed = nullptr;
    int8_t _cracksShown = -1;
};

// Keeps the building spots of a row looking as their status says: the marker of a free or
// taken spot, and the nuke's scorched crater where a spot was destroyed. A destroyed spot goes
// out of play (inactive), so the crater is an object of its own in the row, at the spot's
// place. Sits on the segment's object.
class SpotLook : public platform::Component {
  public:
    void LateUpdate() override;

    // The craters shown so far, one for each destroyed spot.
    size_t craterCount() const { return _craters.size(); }

  private:
    struct Tracked {
        platform::Ref<BuildingSpot> spot;
        platform::Ref<platform::GameObject> crater;
        ShownSprite marker;
        // The status whose marker `marker` shows (while it shows one).
        int32_t status = 0;
    };
    // Forgets the craters and tracks the row's spots afresh.
    void Gather();
    std::vector<Tracked> _spots;
    std::vector<platform::Ref<platform::GameObject>> _craters;
    bool _gathered = false;
};

// Keeps a building's world bars in step with it: the health bar's fill and colour (green, then
// amber, then red as the building weakens) and the build progress. Sits on the object that
// holds the bars; the building shows and hides them.
class BuildingBars : public platform::Component {
  public:
    static constexpr platform::ui::Color kHealthyColor{0x4C, 0xC3, 0x6A, 255};
    static constexpr platform::ui::Color kHurtColor{0xF2, 0xC2, 0x30, 255};
    static constexpr platform::ui::Color kDangerColor = ui_style::kDanger;
    static constexpr platform::ui::Color kProgressColor = ui_style::kAccent;

    // Green when whole, amber when hurt, red when nearly gone.
    static platform::ui::Color HealthColor(float fill);

    void LateUpdate() override;

  private:
    // A bar of the building's, found again when the building names another object for it.
    struct Bar {
        const platform::GameObject* object = nullptr;
        platform::Ref<platform::WorldBar> bar;
        // The fill last given to the bar of `named` (the object the building named then, alive
        // or not); not a number until one was given. The bars are the building's own: nothing
        // else fills them, so while the building names the same object and fill they need no
        // visit.
        const void* named = nullptr;
        float shown = std::numeric_limits<float>::quiet_NaN();

        platform::WorldBar* Find(platform::GameObject* holder);
        bool Shows(const platform::Ref<platform::GameObject>& holder, float fill) const {
            return fill == shown && holder.Identity() == named;
        }
    };
    platform::Ref<Building> _building;
    Bar _health;
    Bar _progress;
};

// Keeps an enemy's world health bar in step with its health, in the buildings' colours. Sits
// on the bar's object, which the enemy shows while it is hurt.
class EnemyHealthBar : public platform::Component {
  public:
    void LateUpdate() override;

  private:
    platform::Ref<Enemy> _enemy;
    platform::Ref<platform::WorldBar> _bar;
};

// Shows a tower's special abilities over it during a wave: the ready marker pulses (slower than
// twice a second) while an ability waits for a tap, and the ring around it fills as a used
// ability cools down (drains while it runs). Sits on the tower's abilities container, whose
// first child is the ring.
class SpecialAbilityLook : public platform::Component {
  public:
    static constexpr platform::ui::Color kRunningColor = ui_style::kAccent;
    static constexpr platform::ui::Color kCoolingColor = ui_style::kDone;
    // Pulses per second of the ready marker.
    static constexpr float kPulseRate = 1.25f;

    void LateUpdate() override;

  private:
    // Found once (again only when gone).
    platform::Ref<TowerShooting> _shooting;
    platform::Ref<platform::WorldCircle> _circle;
};

// Picks the worker figure's pose from what the worker is doing.
class WorkerLook : public platform::Component {
  public:
    void LateUpdate() override;

  private:
    float _frameTime = 0;
    ShownSprite _sprite;
    platform::Ref<Worker> _worker;
};

}  // namespace morvale
