#include "game/battlefield_looks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "battlefield/building_spot.h"
#include "battlefield/hut.h"
#include "battlefield/special_ability_indicator.h"
#include "battlefield/tower.h"
#include "battlefield/tower_shooting.h"
#include "battlefield/wall.h"
#include "combat/enemy.h"
#include "game/visual_ids.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "platform/world_bar.h"
#include "platform/world_circle.h"
#include "workers/worker.h"

namespace morvale {

namespace {

void SetSprite(platform::SpriteRenderer* renderer, std::string sprite) {
    if (renderer != nullptr && renderer->sprite != sprite) {
        renderer->sprite = std::move(sprite);
    }
}

}  // namespace

void BuildingLook::LateUpdate() {
    auto* renderer = gameObject()->GetComponent<platform::SpriteRenderer>();
    const auto* building = gameObject()->GetComponentInParent<Building>();
    if (renderer == nullptr || building == nullptr) {
        return;
    }
    const bool damaged = building->Health() > 0 && building->CurrentHealth() / building->Health() < 0.4f;
    if (const auto* tower = dynamic_cast<const Tower*>(building)) {
        SetSprite(renderer, visual_ids::TowerId(tower->TowerType(), tower->State(), tower->showsDamaged()));
    } else if (const auto* hut = dynamic_cast<const Hut*>(building)) {
        SetSprite(renderer, visual_ids::HutId(hut->State(), hut->active(), damaged));
    }
}

void WallLook::LateUpdate() {
    auto* renderer = gameObject()->GetComponent<platform::SpriteRenderer>();
    const auto* wall = gameObject()->GetComponentInParent<Wall>();
    if (renderer == nullptr || wall == nullptr) {
        return;
    }
    const bool destroyed = wall->State() == BuildingState::Destroyed;
    // The same mark as towers and huts: badly hurt below two fifths of its health.
    const bool damaged = !destroyed && wall->Health() > 0 && wall->CurrentHealth() / wall->Health() < 0.4f;
    SetSprite(renderer, destroyed ? std::string(visual_ids::kWallDestroyed) : sprite);
    if (cracks && cracks->activeSelf() != damaged) {
        cracks->SetActive(damaged);
    }
}

void SpotLook::LateUpdate() {
    // The row's spots, gathered again whenever the row was rebuilt.
    const bool stale = !_gathered || std::any_of(_spots.begin(), _spots.end(), [](const Tracked& t) { return !t.spot; });
    if (stale) {
        for (auto& crater : _craters) {
            if (crater) {
                platform::Destroy(crater.Get());
            }
        }
        _craters.clear();
        _spots.clear();
        for (BuildingSpot* spot : gameObject()->GetComponentsInChildren<BuildingSpot>(true)) {
            _spots.push_back({spot, nullptr});
        }
        _gathered = true;
    }
    for (Tracked& tracked : _spots) {
        BuildingSpot* spot = tracked.spot.Get();
        auto* marker = spot->gameObject()->GetComponent<platform::SpriteRenderer>();
        if (spot->gameObject()->activeSelf()) {
            SetSprite(marker, visual_ids::SpotId(spot->status));
        }
        if (spot->status != BuildingSpot::kDestroyed || tracked.crater) {
            continue;
        }
        platform::GameObject* crater = platform::GameObject::Create("Crater", spot->gameObject()->parent());
        crater->SetLocalPosition(spot->gameObject()->localPosition());
        auto* look = crater->AddComponent<platform::SpriteRenderer>();
        look->sprite = visual_ids::SpotId(BuildingSpot::kDestroyed);
        look->sortingOrder = marker != nullptr ? marker->sortingOrder : 0;
        tracked.crater = crater;
        _craters.push_back(crater);
    }
}

platform::ui::Color BuildingBars::HealthColor(float fill) {
    return fill < 0.4f ? kDangerColor : fill < 0.7f ? kHurtColor : kHealthyColor;
}

void BuildingBars::LateUpdate() {
    const auto* building = gameObject()->GetComponentInParent<Building>();
    if (building == nullptr) {
        return;
    }
    if (building->hpBar.gameObject) {
        if (auto* bar = building->hpBar.gameObject->GetComponent<platform::WorldBar>()) {
            bar->fillAmount = building->hpBar.fillAmount;
            bar->fillColor = HealthColor(building->hpBar.fillAmount);
        }
    }
    if (building->progressSlider.gameObject) {
        if (auto* bar = building->progressSlider.gameObject->GetComponent<platform::WorldBar>()) {
            bar->fillAmount = building->progressSlider.value;
        }
    }
}

void EnemyHealthBar::LateUpdate() {
    const auto* enemy = gameObject()->GetComponentInParent<Enemy>();
    auto* bar = gameObject()->GetComponent<platform::WorldBar>();
    if (enemy != nullptr && bar != nullptr) {
        bar->fillAmount = enemy->hpBarFill;
        bar->fillColor = BuildingBars::HealthColor(enemy->hpBarFill);
    }
}

void WorkerLook::LateUpdate() {
    auto* renderer = gameObject()->GetComponent<platform::SpriteRenderer>();
    const auto* worker = gameObject()->GetComponent<Worker>();
    if (renderer == nullptr || worker == nullptr) {
        return;
    }
    _frameTime += platform::Time::deltaTime();
    const platform::Animator* animator = worker->animator.Get();
    auto is = [animator](const char* parameter) { return animator != nullptr && animator->GetBool(parameter); };
    visual_ids::WorkerPose pose = visual_ids::WorkerPose::Walk;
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
    SetSprite(renderer, visual_ids::WorkerId(pose, static_cast<int>(_frameTime * 3)));
}

void SpecialAbilityLook::LateUpdate() {
    const auto* shooting = gameObject()->GetComponentInParent<TowerShooting>();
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
            marker->SetActive(false);
        }
        const float pulse = 1.0f + 0.14f * std::sin(2.0f * std::numbers::pi_v<float> * kPulseRate *
                                                     platform::Time::unscaledTime());
        marker->SetLocalScale({pulse, pulse, 1.0f});
    }
    if (gameObject()->childCount() == 0) {
        return;
    }
    platform::GameObject* ring = gameObject()->GetChild(0);
    const SpecialAbilityIndicator* shown = nullptr;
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
    if (auto* circle = ring->GetComponent<platform::WorldCircle>()) {
        const bool running = shown->State() == SpecialAbilityState::Active;
        circle->fillAmount = std::clamp(shown->progressBar, 0.0f, 1.0f);
        circle->rimColor = running ? kRunningColor : kCoolingColor;
    }
}

}  // namespace morvale
