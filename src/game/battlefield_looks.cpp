/*
 * Mirrors the game's state into what is drawn: sprites for buildings, walls, spots and workers,
 * fills and colours for world bars, and the marker and ring of a tower's abilities. Each look does
 * its work in LateUpdate: it finds the components it reads and writes, leaves early when one it
 * needs is missing, then copies the state across. Found components are held in references and
 * searched for again once those are empty. Several looks also remember what they showed last and
 * skip the write while it is unchanged, so they rely on nothing else altering the same sprite, bar
 * or cracks.
 */
#include "game/battlefield_looks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "battlefield/building_spot.h"
#include "battlefield/hut.h"
#include "battlefield/tower.h"
#include "battlefield/wall.h"
#include "combat/enemy.h"
#include "combat/special_ability_indicator.h"
#include "combat/tower_shooting.h"
#include "data/visual_ids.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "platform/world_bar.h"
#include "platform/world_circle.h"
#include "workers/worker.h"

namespace morvale {

namespace {

// The component a look works on, looked up only while it has none (or it was destroyed).
template <class T>
T* Held(platform::Ref<T>& held, T* (*find)(const platform::GameObject&), const platform::GameObject& object) {
    T* found = held.Get();
    if (found == nullptr) {
        // A search that finds nothing stores nothing, so the next call searches again and a
        // component added later is still picked up.
        found = find(object);
        held = found;
    }
    return found;
}

// Own and InParent are plain functions so that they can be handed to Held as its `find`: the first
// looks on the object itself, the second goes through its parents.
template <class T>
T* Own(const platform::GameObject& object) {
    return object.GetComponent<T>();
}

template <class T>
T* InParent(const platform::GameObject& object) {
    return object.GetComponentInParent<T>();
}

}  // namespace

platform::SpriteRenderer* ShownSprite::FindAfresh(const platform::GameObject& object) {
    platform::SpriteRenderer* found = object.GetComponent<platform::SpriteRenderer>();
    renderer = found;
    // A newly found renderer may carry any sprite. Forgetting the last id makes the next Show
    // compare and write even if the id is the same as before.
    shown = nullptr;
    return found;
}

void ShownSprite::Show(platform::SpriteRenderer& found, const std::string& id) {
    // Compares addresses, not texts, so `id` has to be a string that stays in place between
    // frames; a temporary could reuse an old address and be taken for the one already shown.
    if (&id == shown) {
        return;
    }
    if (found.sprite != id) {
        found.sprite = id;
    }
    shown = &id;
}

void BuildingLook::LateUpdate() {
    auto* renderer = _sprite.Find(*gameObject());
    const Building* building = _building.Get();
    if (building == nullptr) {
        Building* found = gameObject()->GetComponentInParent<Building>();
        _building = found;
        // The kind is settled once, together with the building. A building that is neither tower
        // nor hut leaves both references empty, and its sprite is then left alone.
        _tower = dynamic_cast<Tower*>(found);
        _hut = dynamic_cast<Hut*>(found);
        building = found;
    }
    if (renderer == nullptr || building == nullptr) {
        return;
    }
    if (const Tower* tower = _tower.Get()) {
        _sprite.Show(*renderer,
                     visual_ids::TowerSprite(tower->TowerType(), tower->State(), tower->showsDamaged()));
    } else if (const Hut* hut = _hut.Get()) {
        // The check for health above zero keeps the division valid. A hut with 39 of 100 left
        // counts as damaged; a tower answers this itself through showsDamaged().
        const bool damaged = building->Health() > 0 && building->CurrentHealth() / building->Health() < 0.4f;
        _sprite.Show(*renderer, visual_ids::HutSprite(hut->State(), hut->active(), damaged));
    }
}

void WallLook::LateUpdate() {
    auto* renderer = _sprite.Find(*gameObject());
    const Wall* wall = Held(_wall, InParent<Wall>, *gameObject());
    if (renderer == nullptr || wall == nullptr) {
        return;
    }
    const bool destroyed = wall->State() == BuildingState::Destroyed;
    // The same mark as towers and huts: badly hurt below two fifths of its health.
    const bool damaged = !destroyed && wall->Health() > 0 && wall->CurrentHealth() / wall->Health() < 0.4f;
    _sprite.Show(*renderer, destroyed ? visual_ids::WallDestroyedSprite() : visual_ids::WallSprite(mask));
    // Starting at -1, `_cracksShown` matches neither 0 nor 1, so the first look always goes on to
    // set the cracks.
    if (_cracksShown == static_cast<int8_t>(damaged) && _cracksNamed == cracks.Identity()) {
        return;
    }
    if (cracks && cracks->activeSelf() != damaged) {
        cracks->SetActive(damaged);
    }
    // Noted even when there are no cracks to switch, so a wall without them also returns early
    // until its damage or the named object changes.
    _cracksNamed = cracks.Identity();
    _cracksShown = static_cast<int8_t>(damaged);
}

void SpotLook::Gather() {
    // Craters are objects of their own in the row, so clearing the list alone would leave them
    // standing, and LateUpdate would then put a second one on each destroyed spot.
    for (auto& crater : _craters) {
        if (crater) {
            platform::Destroy(crater.Get());
        }
    }
    _craters.clear();
    _spots.clear();
    for (BuildingSpot* spot : gameObject()->GetComponentsInChildren<BuildingSpot>(true)) {
        _spots.push_back({spot, nullptr, {}});
    }
    // Tells a row without spots from one not searched yet: an empty list holds no dead spot that
    // could set off the first search, and needs no search every frame after it.
    _gathered = true;
}

void SpotLook::LateUpdate() {
    // The row's spots, gathered again whenever the row was rebuilt.
    if (!_gathered || std::any_of(_spots.begin(), _spots.end(), [](const Tracked& t) { return !t.spot; })) {
        Gather();
    }
    for (Tracked& tracked : _spots) {
        BuildingSpot* spot = tracked.spot.Get();
        auto* marker = tracked.marker.Find(*spot->gameObject());
        // The status alone is not enough: Find clears `shown` when it has to take a new renderer,
        // which then needs its sprite even though the status is unchanged. Find must therefore run
        // first.
        const bool shows = tracked.marker.shown != nullptr && tracked.status == spot->status;
        // An inactive spot keeps its old `status` here, so its marker is brought up to date once
        // it is active again.
        if (marker != nullptr && !shows && spot->gameObject()->activeSelf()) {
            tracked.marker.Show(*marker, visual_ids::SpotSprite(spot->status));
            tracked.status = spot->status;
        }
        if (spot->status != BuildingSpot::kDestroyed || tracked.crater) {
            continue;
        }
        platform::GameObject* crater = platform::GameObject::Create("Crater", spot->gameObject()->parent());
        // Spot and crater share a parent, so the same local position puts them in the same place.
        crater->SetLocalPosition(spot->gameObject()->localPosition());
        auto* look = crater->AddComponent<platform::SpriteRenderer>();
        look->sprite = visual_ids::SpotId(BuildingSpot::kDestroyed);
        look->sortingOrder = marker != nullptr ? marker->sortingOrder : 0;
        tracked.crater = crater;
        _craters.push_back(crater);
    }
}

platform::ui::Color BuildingBars::HealthColor(float fill) {
    // The limits belong to the better colour: 0.39 is danger, 0.4 already hurt, 0.7 already
    // healthy.
    return fill < 0.4f ? kDangerColor : fill < 0.7f ? kHurtColor : kHealthyColor;
}

platform::WorldBar* BuildingBars::Bar::Find(platform::GameObject* holder) {
    if (holder != object) {
        object = holder;
        bar = holder != nullptr ? holder->GetComponent<platform::WorldBar>() : nullptr;
    }
    platform::WorldBar* found = bar.Get();
    // Covers a bar that was destroyed or added later while the holder stayed the same.
    if (found == nullptr && holder != nullptr) {
        found = holder->GetComponent<platform::WorldBar>();
        bar = found;
    }
    return found;
}

void BuildingBars::LateUpdate() {
    const Building* building = Held(_building, InParent<Building>, *gameObject());
    if (building == nullptr) {
        return;
    }
    const float fill = building->hpBar.fillAmount;
    const float progress = building->progressSlider.value;
    // Both bars must be up to date to skip; a change in one rewrites both.
    if (_health.Shows(building->hpBar.gameObject, fill) &&
        _progress.Shows(building->progressSlider.gameObject, progress)) {
        return;
    }
    // Not-a-number equals nothing, so if no bar is found below, Shows stays false and the next
    // frame tries again.
    _health.shown = std::numeric_limits<float>::quiet_NaN();
    if (auto* bar = _health.Find(building->hpBar.gameObject.Get())) {
        bar->fillAmount = fill;
        bar->fillColor = HealthColor(fill);
        _health.named = building->hpBar.gameObject.Identity();
        _health.shown = fill;
    }
    _progress.shown = std::numeric_limits<float>::quiet_NaN();
    if (auto* bar = _progress.Find(building->progressSlider.gameObject.Get())) {
        bar->fillAmount = progress;
        _progress.named = building->progressSlider.gameObject.Identity();
        _progress.shown = progress;
    }
}

void EnemyHealthBar::LateUpdate() {
    const Enemy* enemy = Held(_enemy, InParent<Enemy>, *gameObject());
    auto* bar = Held(_bar, Own<platform::WorldBar>, *gameObject());
    if (enemy != nullptr && bar != nullptr) {
        bar->fillAmount = enemy->hpBarFill;
        bar->fillColor = BuildingBars::HealthColor(enemy->hpBarFill);
    }
}

void WorkerLook::LateUpdate() {
    auto* renderer = _sprite.Find(*gameObject());
    const Worker* worker = Held(_worker, Own<Worker>, *gameObject());
    if (renderer == nullptr || worker == nullptr) {
        return;
    }
    // Runs on across pose changes and is never reset. After 0.7 seconds the step is 2, from 2.1
    // cut to a whole number.
    _frameTime += platform::Time::deltaTime();
    const platform::Animator* animator = worker->animator.Get();
    // Without an animator every flag reads false, leaving panic, idle or walking.
    auto is = [animator](const char* parameter) {
        return animator != nullptr && animator->GetBool(parameter);
    };
    visual_ids::WorkerPose pose = visual_ids::WorkerPose::Walk;
    // The first match wins: panic overrides any task, and a worker counts as idle only when no
    // task flag is set and it has arrived.
    if (worker->panic()) {
        pose = visual_ids::WorkerPose::Panic;
    } else if (is("Building")) {
        pose = visual_ids::WorkerPose::Build;
    } else if (is("Loot")) {
        pose = visual_ids::WorkerPose::Loot;
    } else if (is("Dump")) {
        pose = visual_ids::WorkerPose::Dump;
    } else if (is("Wheel")) {
        pose = visual_ids::WorkerPose::Carry;
    } else if (worker->ReachedDestination()) {
        pose = visual_ids::WorkerPose::Idle;
    }
    // Three steps a second: a figure's frames never flicker.
    _sprite.Show(*renderer, visual_ids::WorkerSprite(pose, static_cast<int>(_frameTime * 3)));
}

void SpecialAbilityLook::LateUpdate() {
    const TowerShooting* shooting = Held(_shooting, InParent<TowerShooting>, *gameObject());
    if (shooting == nullptr) {
        return;
    }
    // The ready marker: shown from the tower's first ready frame while an ability still waits
    // for its tap (not after it was used), breathing in real time whatever the game speed.
    if (platform::GameObject* marker = shooting->special.Get(); marker != nullptr && marker->activeSelf()) {
        bool ready = false;
        for (const auto& indicator : shooting->specialAbilities()) {
            ready = ready || (indicator && indicator->State() == SpecialAbilityState::Ready);
        }
        if (!ready) {
            // This look only hides the marker; showing it again is left to others.
            marker->SetActive(false);
        }
        // The scale swings between 0.86 and 1.14. At 1.25 pulses a second one breath takes 0.8
        // seconds, with the peak 0.2 seconds in.
        const float pulse = 1.0f + 0.14f * std::sin(2.0f * std::numbers::pi_v<float> * kPulseRate *
                                                    platform::Time::unscaledTime());
        marker->SetLocalScale({pulse, pulse, 1.0f});
    }
    if (gameObject()->childCount() == 0) {
        return;
    }
    platform::GameObject* ring = gameObject()->GetChild(0);
    const SpecialAbilityIndicator* shown = nullptr;
    // There is one ring for all abilities, so the first in the list that is running or cooling
    // down gets it.
    for (const auto& indicator : shooting->specialAbilities()) {
        if (indicator && (indicator->State() == SpecialAbilityState::Active ||
                          indicator->State() == SpecialAbilityState::Cooldown)) {
            shown = indicator.Get();
            break;
        }
    }
    ring->SetActive(shown != nullptr);
    if (shown == nullptr) {
        return;
    }
    // Held would keep a circle that is still alive on a former ring, so it is dropped when the
    // first child is another object.
    if (_circle && _circle->gameObject() != ring) {
        _circle.Reset();
    }
    if (auto* circle = Held(_circle, Own<platform::WorldCircle>, *ring)) {
        const bool running = shown->State() == SpecialAbilityState::Active;
        circle->fillAmount = std::clamp(shown->progressBar, 0.0f, 1.0f);
        circle->rimColor = running ? kRunningColor : kCoolingColor;
    }
}

}  // namespace morvale
