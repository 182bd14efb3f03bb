/*
 * Plans the coming wave's routes and lays moving marks along them. Events and a hash of the
 * buildings' states set a dirty flag; LateUpdate turns it into a new plan on a later frame, shows
 * or hides the common root object, and lays the marks again at a limited rate. Plan fills the
 * trails from the wave's groups, and Lay spreads pooled marks and rings over them, so planning
 * happens per layout while only the laying repeats.
 */
#include "game/route_preview.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battlefield/building.h"
#include "battlefield/building_manager.h"
#include "battlefield/segment_manager.h"
#include "combat/enemy.h"
#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/singleton.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "data/visual_ids.h"
#include "game/combat_templates.h"
#include "platform/game_object.h"
#include "platform/navigation/grid_graph.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "ui/interface_settings.h"
#include "ui/popup_manager.h"

namespace morvale {
namespace {

// Above the ground and the range rings, under the spots, buildings and figures.
constexpr int kTrailOrder = 3;
constexpr int kRingOrder = 4;
// The marks fade in where a trail begins and out where it ends, over this length.
constexpr float kFade = 0.45f;
// The target rings breathe once in this many real seconds.
constexpr float kRingBreath = 1.6f;

// The events after which the layout may walk differently.
constexpr std::string_view kLayoutEvents[] = {
    events::kBuildingPlaced, events::kBuildingRemoved, events::kBuildingBuilt, events::kBuildingDestroyed,
    events::kBuildingLoaded, events::kSegmentInited,   events::kSegmentChange, events::kWaveReady};

// Wave data holds its whole numbers as floats. The fraction is dropped towards zero, 2.9 becoming
// 2, and NaN or infinity gives 0 because casting them would be undefined.
int32_t Truncated(float value) {
    return std::isfinite(value) ? static_cast<int32_t>(value) : 0;
}

// Groups may be shorter than the full set of columns; a missing one reads as the fallback.
float GroupValue(const std::vector<float>& group, size_t index, float fallback) {
    return index < group.size() ? group[index] : fallback;
}

// The ways a group's behaviour may walk: a random one becomes any kind at spawn, and attacking
// and passive walks are what differ on the ground.
std::vector<EnemyBehavior> BehaviorsOf(int32_t behavior) {
    if (behavior <= 0 || behavior > 4) {
        return {EnemyBehavior::Attack, EnemyBehavior::Passive};
    }
    return {static_cast<EnemyBehavior>(behavior)};
}

// A position from 0 to 1 spans the field's width: 0 gives x = -2.3, 0.5 gives 0 and 1 gives 2.3. A
// negative one, also the fallback for a missing column, means anywhere and yields the three sample
// entries.
std::vector<float> EntriesOf(float position) {
    if (position >= 0) {
        return {position * 4.6f - 2.3f};
    }
    return {std::begin(RoutePreview::kAnywhereEntries), std::end(RoutePreview::kAnywhereEntries)};
}

// The point at `distance` along the trail from `segment` on, and the direction there; the cursor
// only moves forward, as the marks are laid in order.
struct Walker {
    // Only a reference, so the route must outlive the walker and keep its points while it is
    // walked.
    const std::vector<platform::Vector2>& points;
    size_t segment = 1;
    float before = 0;

    // Skips whole segments, summing their lengths in `before`, then interpolates within the one
    // that holds the distance. With points (0,0), (3,0), (3,4) and distance 5, the first segment
    // leaves before = 3, t = (5 - 3) / 4 = 0.5, and the result is (3,2) at 90 degrees. Past the
    // end it returns false and leaves both outputs untouched.
    bool At(float distance, platform::Vector2& at, float& degrees) {
        while (segment < points.size()) {
            const platform::Vector2 a = points[segment - 1];
            const platform::Vector2 b = points[segment];
            const float length = std::hypot(b.x - a.x, b.y - a.y);
            // Two equal points in a row make a segment of length 0, which is stepped over to avoid
            // dividing by it.
            if (distance <= before + length && length > 0) {
                const float t = (distance - before) / length;
                at = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                degrees = std::atan2(b.y - a.y, b.x - a.x) * 57.29578f;
                return true;
            }
            before += length;
            ++segment;
        }
        return false;
    }
};

}  // namespace

platform::Ref<RoutePreview> RoutePreview::Instance;

void RoutePreview::Awake() {
    SetupSingleton(this, Instance, false);
    // Marks and rings are all children of this object, so one switch hides or shows them together.
    _root = platform::GameObject::Create("Trails", gameObject());
    _root->SetActive(false);
}

void RoutePreview::OnEnable() {
    for (std::string_view name : kLayoutEvents) {
        EventBroker::RegisterEvent(name, this, &RoutePreview::MarkDirty);
    }
    // Events sent while the component was disabled were not heard, so the layout counts as
    // changed.
    MarkDirty();
}

void RoutePreview::OnDisable() {
    for (std::string_view name : kLayoutEvents) {
        EventBroker::UnregisterEvent(name, this, &RoutePreview::MarkDirty);
    }
}

// Each call moves the frame forward, so a burst of events in one frame ends in a single plan on a
// later one.
void RoutePreview::MarkDirty() {
    _dirty = true;
    _dirtyFrame = platform::Time::frameCount();
}

bool RoutePreview::ShouldShow() const {
    const WaveManager* waves = WaveManager::Instance.Get();
    // A popup has the player's attention (and its shade over the field); the trails wait.
    const bool popupOpen = PopupManager::Instance && PopupManager::Instance->TopPopup() != nullptr;
    return InterfaceSettings::RoutePreview() && waves != nullptr && !waves->IsWaveActive() &&
           !waves->IsFinishing() && !waves->IsGameOver() && !popupOpen;
}

// Folds slot and state of each standing building into one hash, in list order. Slot 3 in state 2
// enters as 3 * 8 + 2 = 26; the pairs stay distinct as long as states are below 8.
uint64_t RoutePreview::LayoutSignature() {
    // Which buildings stand and in what state: a tower deserted by its workers, say, is no
    // target any more, and no event tells of it.
    uint64_t signature = 1469598103934665603ull;
    if (BuildingManager::Instance) {
        for (const auto& building : BuildingManager::Instance->buildings()) {
            if (const Building* standing = building.Get()) {
                const auto slot = static_cast<uint64_t>(static_cast<uint32_t>(standing->Slot()));
                const auto state = static_cast<uint64_t>(standing->State());
                signature = (signature ^ (slot * 8 + state)) * 1099511628211ull;
            }
        }
    }
    return signature;
}

bool RoutePreview::IsShowing() const {
    return _root && _root->activeSelf();
}

void RoutePreview::LateUpdate() {
    const bool show = ShouldShow();
    // The hash is computed only while the trails may show and no plan is due. A silent change made
    // while they are hidden is still found afterwards, as the comparison is with the layout last
    // planned.
    if (show && !_dirty && LayoutSignature() != _signature) {
        MarkDirty();
    }
    // A layout changed this frame is read on the next, once the physics has placed what was built.
    if (show && _dirty && platform::Time::frameCount() > _dirtyFrame) {
        Refresh();
    }
    if (_root) {
        _root->SetActive(show && !_trails.empty());
    }
    // Real time, so the flow keeps its pace whatever the game's speed.
    const float now = platform::Time::unscaledTime();
    // A negative _laidAt lays at once after a new plan, and a clock that reads earlier than the
    // last laying does not stall the marks.
    if (IsShowing() && (_laidAt < 0 || now - _laidAt >= 1.0f / kLaysPerSecond || now < _laidAt)) {
        _laidAt = now;
        Lay(now);
    }
}

// The signature is taken together with the plan, so LateUpdate does not see the same layout as a
// change again. Called directly, this skips the one-frame wait.
void RoutePreview::Refresh() {
    _dirty = false;
    _signature = LayoutSignature();
    _laidAt = -1;
    Plan();
}

void RoutePreview::Plan() {
    // Cleared before the checks, so an early return leaves no trails and LateUpdate hides the
    // root.
    _trails.clear();
    const WaveManager* waves = WaveManager::Instance.Get();
    const GameData* data = DataManager::CurrentGameData();
    if (waves == nullptr || data == nullptr || !SegmentManager::Instance) {
        return;
    }
    EnemyRoutePlanner planner(platform::GridGraph::active());
    // The wave's groups enter one unit above the top row.
    const float entryY = SegmentManager::Instance->FindTopY() + 1.0f;
    for (const auto& group : waves->WaveData()) {
        // Columns read here are 0 for the enemy id, 1 for a number that must be at least 1 once
        // truncated, 2 for the behaviour and 3 for the entry position. An empty group gets id -1
        // and is dropped by the range check.
        const int32_t enemyId = group.empty() ? -1 : Truncated(group[0]);
        if (group.size() < 2 || Truncated(group[1]) <= 0 || enemyId < 0 ||
            static_cast<size_t>(enemyId) >= data->enemies.size()) {
            continue;
        }
        const bool flying = EnemyMovementOf(enemyId) == EnemyMovement::Air;
        const float reach = data->enemies[static_cast<size_t>(enemyId)].attackRange + Enemy::kBuildingReach;
        for (EnemyBehavior behavior : BehaviorsOf(Truncated(GroupValue(group, 2, 0.0f)))) {
            for (float x : EntriesOf(GroupValue(group, 3, -1.0f))) {
                // Groups that repeat a kind, behaviour and entry share one trail. The entry is
                // compared with the route's first point, which exists because only trails longer
                // than 0 are stored.
                const bool known = std::any_of(_trails.begin(), _trails.end(), [&](const Trail& trail) {
                    return trail.enemyId == enemyId && trail.behavior == behavior &&
                           std::abs(trail.route.points.front().x - x) < 0.01f;
                });
                if (known) {
                    continue;
                }
                Trail trail{enemyId, behavior, planner.Plan({x, entryY, 0.0f}, behavior, flying, reach), 0.0f,
                            flying ? std::string(visual_ids::kRouteFlight)
                                   : visual_ids::RouteMarkId(static_cast<int>(EnemyTypeOf(enemyId)))};
                trail.length = trail.route.Length();
                if (trail.length > 0) {
                    _trails.push_back(std::move(trail));
                }
            }
        }
    }
}

// Grows the pool up to the index asked for. Marks are not destroyed when a plan needs fewer; Lay
// switches off the surplus and uses them again later.
platform::GameObject* RoutePreview::Mark(size_t index) {
    while (_marks.size() <= index) {
        platform::GameObject* mark = platform::GameObject::Create("Mark", _root.Get());
        auto* sprite = mark->AddComponent<platform::SpriteRenderer>();
        sprite->sortingOrder = kTrailOrder;
        _marks.emplace_back(mark);
    }
    return _marks[index].Get();
}

platform::GameObject* RoutePreview::TargetRing(size_t index) {
    while (_rings.size() <= index) {
        platform::GameObject* ring = platform::GameObject::Create("Target", _root.Get());
        auto* sprite = ring->AddComponent<platform::SpriteRenderer>();
        sprite->sprite = std::string(visual_ids::kRouteTarget);
        sprite->sortingOrder = kRingOrder;
        sprite->size = {1.0f, 0.6f};
        _rings.emplace_back(ring);
    }
    return _rings[index].Get();
}

void RoutePreview::Lay(float phase) {
    float total = 0;
    for (const Trail& trail : _trails) {
        total += trail.length;
    }
    // Pieces lie end to end until the trails total 240 * 0.81 = 194.4 units. With a total of 240
    // the spacing becomes 1.0, leaving gaps of 0.19, which keeps the number of marks bounded.
    const float spacing = std::max(kPieceLength, total / static_cast<float>(kMostPieces));
    // Moves all marks forward together and wraps after one spacing: at phase 10 and spacing 0.81,
    // 4.5 leaves 0.45. At the wrap each mark takes the place of the next, and the one new at the
    // entry is still faded out, so no jump shows.
    const float offset = std::fmod(phase * kFlow, spacing);
    size_t used = 0;
    std::vector<const platform::GameObject*> targets;
    for (const Trail& trail : _trails) {
        Walker walker{trail.route.points};
        platform::Vector2 at;
        float degrees = 0;
        // A piece is laid by its middle; the first may hang back before the entry, faded out.
        for (float s = offset; s < trail.length && walker.At(s, at, degrees); s += spacing) {
            platform::GameObject* mark = Mark(used++);
            mark->SetActive(true);
            mark->SetPosition({at.x, at.y, 0.0f});
            mark->SetLocalRotationZ(degrees);
            auto* look = mark->GetComponent<platform::SpriteRenderer>();
            look->size = {kPieceLength, trail.route.flying ? 0.12f : 0.24f};
            // A pooled mark may last have served another kind's trail.
            if (look->sprite != trail.sprite) {
                look->sprite = trail.sprite;
            }
            // The nearer end decides: on a trail of length 5, s = 0.225 gives 0.225 / 0.45 = 0.5
            // and an alpha of 82. Trails shorter than 0.9 stay below full strength throughout.
            const float fade = std::clamp(std::min(s, trail.length - s) / kFade, 0.0f, 1.0f);
            look->color.a = static_cast<uint8_t>(static_cast<float>(kFaint) * fade);
        }
        const platform::GameObject* target = trail.route.target.Get();
        // Several trails may end at the same building, which still gets a single ring.
        if (trail.route.attacksBuilding && target != nullptr &&
            std::find(targets.begin(), targets.end(), target) == targets.end()) {
            targets.push_back(target);
        }
    }
    // Marks left from a longer laying would otherwise stay where they were.
    for (size_t i = used; i < _marks.size(); ++i) {
        if (platform::GameObject* mark = _marks[i].Get()) {
            mark->SetActive(false);
        }
    }
    // Swings the ring's scale between 0.94 and 1.06, all rings in step.
    const float breath = 1.0f + 0.06f * std::sin(phase * 6.2831853f / kRingBreath);
    for (size_t i = 0; i < targets.size(); ++i) {
        platform::GameObject* ring = TargetRing(i);
        ring->SetActive(true);
        ring->SetPosition(targets[i]->position());
        ring->SetLocalScale({breath, breath, 1.0f});
    }
    for (size_t i = targets.size(); i < _rings.size(); ++i) {
        if (platform::GameObject* ring = _rings[i].Get()) {
            ring->SetActive(false);
        }
    }
}

}  // namespace morvale
