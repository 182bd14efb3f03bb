/*
 * Turns the workers inside an active tower into shots. SetupTower loads the base numbers of the
 * tower's type, the bonus methods add the central upgrades' factors, and a coroutine per worker
 * adds up waiting time until the firing period has passed. A shot then needs a target and a pooled
 * bullet; lacking either, the worker keeps the time and Update tries again each frame. Taps during
 * a wave start the special abilities, whose indicators call back into EnableSpecialAbility.
 */
#include "combat/tower_shooting.h"

#include <algorithm>
#include <cmath>

#include "battlefield/building_worker.h"
#include "battlefield/tower.h"
#include "combat/bullet.h"
#include "combat/enemy.h"
#include "combat/enemy_manager.h"
#include "combat/object_pool_manager.h"
#include "combat/special_ability_indicator.h"
#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/sound_seam.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "data/special_ability_data.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/wait.h"

namespace morvale {
namespace {

// The value of a central upgrade; `fallback` without one.
float UpgradeValue(const char* id, float fallback) {
    const UpgradeData* upgrade = UpgradeManager::Instance->GetUpgrade(id);
    return upgrade != nullptr ? upgrade->GetValue() : fallback;
}

// The central upgrades' factors on every tower's numbers.
float DamageBonus() {
    // The upgrade holds the percent to add: 25 gives a factor of 1.25, and no upgrade gives 1.
    return UpgradeValue("tower_damage", 0) / 100.0f + 1.0f;
}

// A factor on the firing period, so smaller is faster: 100 leaves it as it is and 120 gives 0.8.
float RofBonus() {
    return 2.0f - UpgradeValue("upgrade_rate_of_fire", 100) / 100.0f;
}

// Scales the chance instead of adding points to it: an upgrade of 20 turns a chance of 0.05 into
// 0.06.
float CriticalBonus() {
    return UpgradeValue("upgrade_critical_hit", 0) / 100.0f + 1.0f;
}

// Here the upgrade holds the whole percentage, so 100 means unchanged and 115 gives 1.15; hence
// the fallback of 100 where damage has 0.
float RangeBonus() {
    return UpgradeValue("tower_range", 100) / 100.0f;
}

// A shot's damage as it hits: whole points.
float HitDamage(float damage, float bonus) {
    // Rounds up: 10 points with a bonus of 1.25 make 12.5 and hit for 13.
    return std::ceil(damage * bonus);
}

// The numbers of one tower type before any upgrade. rof is the period between shots in seconds, so
// a lower one is faster; critical is a chance from 0 to 1.
struct BaseStats {
    float rof;
    float damage;
    float range;
    float critical;
    float bulletSpeed;
};

BaseStats StatsFor(TowerTypes type, const SettingsData& s) {
    switch (type) {
        case TowerTypes::Sniper:
            return {s.towerSniperRof, s.towerSniperDamage, s.towerSniperRange, s.towerSniperCritical,
                    s.towerSniperBulletSpeed};
        case TowerTypes::Gunner:
            return {s.towerGunnerRof, s.towerGunnerDamage, s.towerGunnerRange, s.towerGunnerCritical,
                    s.towerGunnerBulletSpeed};
        case TowerTypes::Bomber:
            return {s.towerBomberRof, s.towerBomberDamage, s.towerBomberRange, s.towerBomberCritical,
                    s.towerBomberBulletSpeed};
        case TowerTypes::Normal:
            break;
    }
    // Normal towers, and a type without a case of its own, get the basic numbers.
    return {s.towerRof, s.towerDamage, s.towerRange, s.towerCritical, s.towerBulletSpeed};
}

const char* AttackClip(TowerTypes type) {
    switch (type) {
        case TowerTypes::Sniper:
            return "tower-sniper-attack";
        case TowerTypes::Gunner:
            return "tower-gunner-attack";
        case TowerTypes::Bomber:
            return "tower-bomber-attack";
        case TowerTypes::Normal:
            break;
    }
    return "tower-basic-attack";
}

// The accumulated time of a worker has passed the firing period. Five intervals of a fifth of
// the period add up to the period itself give or take the rounding of floats, so the test
// allows for that rounding and a worker with a target fires every sixth interval.
bool PeriodPassed(float shootingTime, float period) {
    // With a period of 1 second the limit is 1.0001: five steps of 0.2 do not pass it, the sixth
    // reaches 1.2 and does.
    return shootingTime > period * (1.0f + 1e-4f);
}

}  // namespace

void TowerShooting::Awake() {
    _tower = gameObject()->GetComponent<Tower>();
    // The first entry serves as the setting until SetupTower picks the one for the tower's type.
    if (!towerSettings.empty()) {
        _setting = towerSettings.front();
    }
}

void TowerShooting::OnEnable() {
    // Upgrades bought while the tower stands arrive through these events, and the handlers read
    // the values anew. Each registration has its counterpart in OnDisable, so the two lists must
    // change together.
    EventBroker::RegisterEvent(events::kUpgradeTowerDamage, this, &TowerShooting::UpdateDamageBonus);
    EventBroker::RegisterEvent(events::kUpgradeTowerRange, this, &TowerShooting::UpdateRange);
    EventBroker::RegisterEvent(events::kUpgradeRateOfFire, this, &TowerShooting::UpdateRofBonus);
    EventBroker::RegisterEvent(events::kUpgradeCriticalHit, this, &TowerShooting::UpdateCriticalBonus);
    EventBroker::RegisterEvent(events::kTowerRange, this, &TowerShooting::ShowRange);
}

void TowerShooting::OnDisable() {
    EventBroker::UnregisterEvent(events::kUpgradeTowerDamage, this, &TowerShooting::UpdateDamageBonus);
    EventBroker::UnregisterEvent(events::kUpgradeTowerRange, this, &TowerShooting::UpdateRange);
    EventBroker::UnregisterEvent(events::kUpgradeRateOfFire, this, &TowerShooting::UpdateRofBonus);
    EventBroker::UnregisterEvent(events::kUpgradeCriticalHit, this, &TowerShooting::UpdateCriticalBonus);
    EventBroker::UnregisterEvent(events::kTowerRange, this, &TowerShooting::ShowRange);
    // The routines stopped with the component.
    _shootingWorkers.clear();
}

// Workers who have waited out their period fire the moment an enemy comes into range, not at
// their next step: the tower looks for one every frame while any of them waits.
void TowerShooting::Update() {
    if (!IsActiveTower()) {
        return;
    }
    for (const auto& ref : _tower->workersInside()) {
        const BuildingWorker* worker = ref.Get();
        if (worker != nullptr && PeriodPassed(worker->_shootingTime, Rof())) {
            // One waiting worker is enough, as CheckShooting goes through all of them itself.
            CheckShooting();
            return;
        }
    }
}

// The order matters: the setting and the base numbers come first, because the light, the shooting
// interval, the range and the circle are all worked out from them.
void TowerShooting::SetupTower(Tower& tower) {
    _tower = &tower;
    const TowerTypes type = tower.TowerType();
    for (const TowerSpecialization& entry : towerSettings) {
        if (entry.object) {
            entry.object->SetActive(entry.towerType == type);
        }
        if (entry.towerType == type) {
            // A copy, so later changes to towerSettings do not reach it. Without an entry for the
            // type the former setting stays.
            _setting = entry;
        }
    }
    // Without game data the tower keeps the numbers it had.
    if (const GameData* gameData = DataManager::CurrentGameData()) {
        const BaseStats stats = StatsFor(type, gameData->settings);
        _rof = stats.rof;
        _bulletDamage = stats.damage;
        _range = stats.range;
        _critical = stats.critical;
        _bulletSpeed = stats.bulletSpeed;
    }
    DisableSpecialReadyLight();
    UpdateDamageBonus();
    UpdateRofBonus();
    UpdateRange();
    UpdateCriticalBonus();
    ShowRange();
}

float TowerShooting::Damage() const {
    return HitDamage(_bulletDamage, _damageBonus);
}

TowerShooting::Numbers TowerShooting::NumbersOf(TowerTypes type) {
    const GameData* gameData = DataManager::CurrentGameData();
    if (gameData == nullptr) {
        return {};
    }
    const BaseStats stats = StatsFor(type, gameData->settings);
    return {HitDamage(stats.damage, DamageBonus()), stats.rof * RofBonus(),
            stats.range * RangeBonus() * kMetresPerUnit, stats.critical * CriticalBonus() * 100.0f};
}

void TowerShooting::UpdateDamageBonus() {
    _damageBonus = DamageBonus();
}

void TowerShooting::UpdateRofBonus() {
    _rofBonus = RofBonus();
    // The interval is derived from the bonus and has to follow it.
    UpdateShootingInterval();
}

void TowerShooting::UpdateShootingInterval() {
    // A fifth of the period: 1.5 seconds with a bonus of 0.8 make 1.2, so a step of 0.24. The
    // lower limit keeps the step above zero; with a step of zero the workers' waiting time would
    // never grow. Call this after every change to _rof or _rofBonus.
    _shootingInterval = std::max(_rof * _rofBonus / 5.0f, 1e-3f);
}

void TowerShooting::UpdateCriticalBonus() {
    _criticalBonus = CriticalBonus();
}

void TowerShooting::UpdateRange() {
    _rangeBonus = RangeBonus();
    Tower* tower = _tower.Get();
    if (tower != nullptr && tower->shootingArea) {
        // FindTarget searches with the same radius, so the area shown and the reach change
        // together.
        const float radius = RangeRadius();
        tower->shootingArea->SetLocalScale({radius, radius, 1.0f});
    }
}

void TowerShooting::ShowRange() {
    const SaveData* save = DataManager::CurrentSave();
    // The range shows only if the player's save asks for it and the tower is active, so this has
    // to run again after a change to either.
    const bool show = save != nullptr && save->showRange && IsActiveTower();
    bool ownVisuals = false;
    for (const TowerSpecialization& entry : towerSettings) {
        if (entry.shootingArea) {
            // A visual on any entry counts, even one of another type: the shared circle below is
            // then left alone.
            ownVisuals = true;
            entry.shootingArea->SetActive(show && entry.towerType == _setting.towerType);
        }
    }
    // One range circle for every type: the detection area's own sprite.
    const Tower* tower = _tower.Get();
    if (!ownVisuals && tower != nullptr && tower->shootingArea) {
        if (auto* circle = tower->shootingArea->GetComponent<platform::SpriteRenderer>()) {
            // Switches only the sprite, not the object, whose position FindTarget uses as its
            // centre.
            circle->SetEnabled(show);
        }
    }
}

bool TowerShooting::IsActiveTower() const {
    const Tower* tower = _tower.Get();
    return tower != nullptr && tower->State() == BuildingState::Active;
}

void TowerShooting::StartShooting(Tower& tower, BuildingWorker& worker) {
    _tower = &tower;
    // A worker has at most one routine; two would both add to the same waiting time and make it
    // fire too often.
    StopShooting(tower, worker);
    platform::RoutineHandle handle = StartCoroutine(Shooting(platform::Ref<BuildingWorker>(&worker)));
    _shootingWorkers.emplace_back(platform::Ref<BuildingWorker>(&worker), handle);
}

void TowerShooting::StopShooting(Tower& tower, BuildingWorker& worker) {
    (void)tower;
    const platform::Ref<BuildingWorker> ref(&worker);
    for (auto it = _shootingWorkers.begin(); it != _shootingWorkers.end(); ++it) {
        if (it->first == ref) {
            StopCoroutine(it->second);
            _shootingWorkers.erase(it);
            // Leaves at once: the erase has made the iterator invalid, and there is no second
            // entry for the worker.
            return;
        }
    }
}

// Only the signs and abilities are handled here. The shooting routines notice by themselves that
// the tower is no longer active and end at their next step.
void TowerShooting::OnStateChanged(Tower& tower, BuildingState state) {
    _tower = &tower;
    if (state == BuildingState::Destroyed && containerSpecialAbilities) {
        containerSpecialAbilities->SetActive(false);
    }
    if (state == BuildingState::Deserted) {
        if (special) {
            special->SetActive(false);
        }
        for (const auto& indicator : _specialAbilities) {
            if (indicator) {
                // Back to rest until the next wave start makes the abilities ready again.
                indicator->SetState(SpecialAbilityState::Indicator);
            }
        }
    }
    ShowRange();
}

platform::Routine TowerShooting::Shooting(platform::Ref<BuildingWorker> worker) {
    if (worker) {
        // A worker starts with no time saved up, so it waits out a period before its first shot.
        worker->_shootingTime = 0;
    }
    while (true) {
        if (!IsActiveTower() || !worker) {
            break;
        }
        // Only a shot that was fired resets the time. With no target or no bullet the time stays,
        // and Update can fire for the worker as soon as there is one.
        if (PeriodPassed(worker->_shootingTime, Rof()) && Shoot()) {
            worker->_shootingTime = 0;
        }
        // The interval is read anew on every pass, so an upgrade or ability takes effect without a
        // restart of the routine.
        co_await platform::WaitForSeconds(_shootingInterval);
        // The worker may have gone during the wait, so it is tested again before it is touched.
        if (!worker) {
            break;
        }
        worker->_shootingTime += _shootingInterval;
    }
    // The routine ended on its own: the worker no longer shoots here.
    std::erase_if(_shootingWorkers, [&worker](const auto& entry) { return entry.first == worker; });
}

void TowerShooting::CheckShooting() {
    if (!IsActiveTower()) {
        return;
    }
    // The target is looked up for each worker instead of once for all, since a shot in between
    // adds to the damage on its way to the enemy.
    for (const auto& ref : _tower->workersInside()) {
        BuildingWorker* worker = ref.Get();
        if (worker == nullptr || !PeriodPassed(worker->_shootingTime, Rof())) {
            continue;
        }
        // Looking changes nothing: when no enemy is in range for this worker, none is for the
        // workers after it either.
        Enemy* target = FindTarget();
        if (target == nullptr) {
            return;
        }
        // A shot that fails for want of a bullet leaves the worker's time as it is.
        if (ShootAt(*target)) {
            worker->_shootingTime = 0;
        }
    }
}

Enemy* TowerShooting::FindTarget() const {
    const Tower* tower = _tower.Get();
    if (tower == nullptr || !EnemyManager::Instance) {
        return nullptr;
    }
    // The search is centred on the shooting area if there is one, otherwise on the tower. The
    // bullet starts elsewhere, at the shootingPosition offset in ShootAt.
    const platform::GameObject* area = tower->shootingArea ? tower->shootingArea.Get() : tower->gameObject();
    const platform::Vector3 center = area->position();
    return EnemyManager::Instance->FindTarget({center.x, center.y}, RangeRadius(), _setting.towerAttackType);
}

bool TowerShooting::Shoot() {
    Enemy* target = FindTarget();
    return target != nullptr && ShootAt(*target);
}

// Everything that can fail comes first, so a false result means that no random number was drawn,
// no damage was noted and no sound was played. Callers rely on this to keep the worker's waiting
// time.
bool TowerShooting::ShootAt(Enemy& target) {
    if (!ObjectPoolManager::Instance) {
        return false;
    }
    platform::GameObject* object = ObjectPoolManager::Instance->GetPooledObject(_setting.bullet);
    Bullet* bullet = object != nullptr ? object->GetComponent<Bullet>() : nullptr;
    if (bullet == nullptr) {
        return false;
    }
    const float r = platform::Random::Range(0.0f, 1.0f);
    // A chance of 0.05 with a bonus of 1.2 makes every draw below 0.06 critical.
    const bool critical = r < _critical * _criticalBonus;
    // A critical hit carries all the health the target has at this moment, not a multiple of the
    // usual damage.
    const float damage = critical ? target.Health() : Damage();
    const platform::Vector3 origin = gameObject()->position();
    bullet->Init(&target, damage, _bulletSpeed,
                 {origin.x + _setting.shootingPosition.x, origin.y + _setting.shootingPosition.y}, critical);
    // -1 stands for a shot without a tower.
    bullet->shooterSlot = _tower ? _tower->Slot() : -1;
    target.AddDamageOnWay(_bulletDamage);
    if (_setting.animator) {
        _setting.animator->SetTrigger("Shooting");
    }
    SoundSeam::PlaySoundClip(AttackClip(_setting.towerType));
    return true;
}

void TowerShooting::AddBoughtSpecialAbilities(Tower& tower) {
    _tower = &tower;
    if (!UpgradeManager::Instance) {
        return;
    }
    for (const SpecialAbilityData* ability :
         UpgradeManager::Instance->GetSpecialAbilities(SpecialisationCategory(tower.TowerType()))) {
        // Works on a copy, so the slot written below does not end up in the manager's own data.
        SpecialAbilityData copy = ability->Clone();
        copy._building = tower.Slot();
        // Level 0 means not bought for this tower, so it gets no indicator.
        if (copy.GetLevel() > 0) {
            AddSpecialAbility(copy);
        }
    }
}

void TowerShooting::AddSpecialAbility(const SpecialAbilityData& specialAbility) {
    for (const auto& indicator : _specialAbilities) {
        // One indicator per ability id: adding the same ability again changes nothing, so
        // AddBoughtSpecialAbilities can run repeatedly.
        if (indicator && indicator->specialAbility().id == specialAbility.id) {
            return;
        }
    }
    platform::GameObject* parent = containerSpecialAbilities ? containerSpecialAbilities.Get() : gameObject();
    auto* indicator = platform::GameObject::Create("SpecialAbilityIndicator", parent)
                          ->AddComponent<SpecialAbilityIndicator>();
    indicator->Setup(specialAbility, this);
    _specialAbilities.emplace_back(indicator);
}

// The abilities that change the firing period. Any other id only counts as running and lights the
// lamp.
bool TowerShooting::ChangesRof(const std::string& id) {
    return id == "gunner_rof" || id == "sniper_rof" || id == "bomber_rof";
}

void TowerShooting::EnableSpecialAbility(const SpecialAbilityData& specialAbility) {
    ++_specialRunning;
    if (ChangesRof(specialAbility.id) && specialAbility.modifier > 0) {
        // The modifier scales the period: 0.5 turns 1.5 seconds into 0.75, twice as fast.
        // DisableSpecialAbility divides by the same value under the same test, so the two
        // conditions must stay alike.
        _rof *= specialAbility.modifier;
        UpdateShootingInterval();
    }
    if (_setting.specialReadyLight) {
        _setting.specialReadyLight->SetActive(true);
    }
    StartCoroutine(
        DisableSpecialAbility(specialAbility.id, specialAbility.duration, specialAbility.modifier));
}

// Takes its arguments by value, because the routine outlives the call that started it and a
// reference could dangle after the wait.
platform::Routine TowerShooting::DisableSpecialAbility(std::string id, float duration, float modifier) {
    co_await platform::WaitForSeconds(duration);
    if (ChangesRof(id) && modifier > 0) {
        // Divides instead of restoring a saved number, so abilities that overlap can end in any
        // order.
        _rof /= modifier;
        UpdateShootingInterval();
    }
    _specialRunning = std::max(0, _specialRunning - 1);
    DisableSpecialReadyLight();
}

// Called by an indicator once each time its ability gets ready.
void TowerShooting::SpecialReady() {
    if (special) {
        special->SetActive(true);
    }
}

void TowerShooting::DisableSpecialReadyLight() {
    if (_setting.specialReadyLight) {
        _setting.specialReadyLight->SetActive(false);
    }
}

void TowerShooting::DisableAllSpecialAbilities(Tower& tower) {
    _tower = &tower;
    DisableAllSpecialAbilities();
}

// Puts out the signs only: the indicators keep their states, and abilities already running go on
// to their end.
void TowerShooting::DisableAllSpecialAbilities() {
    if (special) {
        special->SetActive(false);
    }
    DisableSpecialReadyLight();
}

void TowerShooting::UseSpecialAbilities() {
    // Use may add indicators to nothing, but iterate over a copy all the same.
    const auto indicators = _specialAbilities;
    for (const auto& indicator : indicators) {
        if (indicator) {
            // Use ignores an ability that is not ready, so no test is needed here.
            indicator->Use();
        }
    }
}

// Gives the reason why a tap does nothing, or an empty string when the tap may go ahead. A ready
// ability settles it at once; otherwise the shortest cooldown comes before a running ability, and
// that before the general answer.
std::string TowerShooting::RefusalOfTap() const {
    const Tower* tower = _tower.Get();
    if (tower == nullptr) {
        return {};
    }
    if (tower->State() == BuildingState::Building) {
        return GameTranslations::t("Still being built");
    }
    if (!WaveManager::Instance || !WaveManager::Instance->IsWaveActive()) {
        // Outside a wave nothing is refused, and OnTap opens the popup.
        return {};
    }
    // During a wave a tap uses the ready abilities; with none ready it says when one will be.
    float soonest = -1.0f;
    bool running = false;
    for (const auto& indicator : _specialAbilities) {
        if (!indicator) {
            continue;
        }
        switch (indicator->State()) {
            case SpecialAbilityState::Ready:
                return {};
            case SpecialAbilityState::Active:
                running = true;
                break;
            case SpecialAbilityState::Cooldown:
                // A negative value means no cooldown seen so far. Timers of 7.2 and 3.4 leave 3.4.
                soonest = soonest < 0.0f ? indicator->timer() : std::min(soonest, indicator->timer());
                break;
            case SpecialAbilityState::Indicator:
                break;
        }
    }
    if (soonest >= 0.0f) {
        // Rounded up, so 3.4 seconds read as 4 and the wait is not understated.
        return GameTranslations::t("Ready again in {0}s", static_cast<int>(std::ceil(soonest)));
    }
    if (running) {
        return GameTranslations::t("Ability running");
    }
    // Reached when the tower has no abilities or all of them are resting.
    return GameTranslations::t("Towers open between waves");
}

void TowerShooting::OnTap() {
    Tower* tower = _tower.Get();
    if (tower == nullptr) {
        return;
    }
    // A refusal ends the tap even if no handler is set to show it.
    if (const std::string refusal = RefusalOfTap(); !refusal.empty()) {
        if (Building::refused) {
            Building::refused(*tower, refusal);
        }
        return;
    }
    if (WaveManager::Instance && WaveManager::Instance->IsWaveActive()) {
        // RefusalOfTap found an ability ready, so at least one will start.
        UseSpecialAbilities();
    } else if (Tower::towerPopup) {
        Tower::towerPopup(*_tower);
    }
}

}  // namespace morvale
