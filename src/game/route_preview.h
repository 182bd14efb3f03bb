#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "combat/enemy_behavior.h"
#include "combat/enemy_route_planner.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

namespace platform {
class GameObject;
}

// The coming wave's walk, shown on the battlefield while the wave button waits: for each enemy
// kind of the wave and each way it may come (the group's entry, or a few across the top for the
// groups that enter anywhere; attacking and passive for the groups that may be either) a faint
// trail of the kind's marks flowing from where it enters to where it stops, straight dashes for
// the flyers, and a ring round each building the wave will attack. The walks are foreseen by
// EnemyRoutePlanner, the enemies' own rule and search, once per layout: after a building is
// placed, built, destroyed or removed ("Building.*"), changes state, and when a wave is ready.
// It hides while a wave runs, while a popup is open and when the player switched it off
// (InterfaceSettings::RoutePreview). Looks only: it draws no random number and changes nothing
// of the game.
class RoutePreview : public platform::Component {
  public:
    static platform::Ref<RoutePreview> Instance;

    // One way of one kind.
    struct Trail {
        int32_t enemyId = 0;
        EnemyBehavior behavior = EnemyBehavior::Attack;
        EnemyRoute route;
        float length = 0;
        // The mark laid along it.
        std::string sprite;
    };

    // A trail is laid in pieces of three marks (the art's 0.81 units long), end to end, flowing
    // on at kFlow units a real second.
    static constexpr float kPieceLength = 0.81f;
    static constexpr float kFlow = 0.45f;
    // Beyond this many pieces the trails leave gaps between them.
    static constexpr int32_t kMostPieces = 240;
    // The marks' opacity at full strength: faint, the battlefield stays readable.
    static constexpr uint8_t kFaint = 165;
    // The marks move on at most this many times a real second.
    static constexpr float kLaysPerSecond = 30.0f;
    // The entries tried for the groups that may enter anywhere across the top.
    static constexpr float kAnywhereEntries[] = {-1.6f, 0.0f, 1.6f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Foresees the walks again on the next frame (the layout changed).
    void MarkDirty();
    // Foresees them now.
    void Refresh();
    // Whether the trails are on the battlefield now.
    bool IsShowing() const;
    const std::vector<Trail>& trails() const { return _trails; }

  private:
    bool ShouldShow() const;
    static uint64_t LayoutSignature();
    void Plan();
    void Lay(float phase);
    platform::GameObject* Mark(size_t index);
    platform::GameObject* TargetRing(size_t index);

    std::vector<Trail> _trails;
    platform::Ref<platform::GameObject> _root;
    std::vector<platform::Ref<platform::GameObject>> _marks;
    std::vector<platform::Ref<platform::GameObject>> _rings;
    uint64_t _signature = 0;
    // When the marks were last laid; below zero after a new plan.
    float _laidAt = -1;
    bool _dirty = true;
    int64_t _dirtyFrame = -1;
};

}  // namespace morvale
