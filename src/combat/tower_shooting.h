#pragma once

#include <string>
#include <utility>
#include <vector>

#include "battlefield/tower_armament.h"
#include "combat/tower_specialization.h"
#include "data/tower_types.h"
#include "platform/ref.h"
#include "platform/routine_handle.h"

namespace morvale {

class Enemy;
class SpecialAbilityIndicator;
struct SpecialAbilityData;

// What a tower fights with: every worker inside fires on its own rhythm at the enemy in range
// that has come furthest down; the central upgrades raise damage, rate of fire, range and
// critical chance; a specialised tower's special abilities run their cycle during waves.
class TowerShooting : public TowerArmament {
  public:
    // One entry per tower type; the first is the basic tower.
    std::vector<TowerSpecialization> towerSettings;
    // Shown over the tower while a special ability is ready.
    platform::Ref<platform::GameObject> special;
    platform::Ref<platform::GameObject> containerSpecialAbilities;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTap() override;
    // Why a tap on the tower does nothing now: under construction, or during a wave with no
    // ability ready (when one will be, or that its popup waits for the wave's end). Empty when
    // the tap is taken.
    std::string RefusalOfTap() const;

    // The tower's seams.
    void SetupTower(Tower& tower) override;
    void StartShooting(Tower& tower, BuildingWorker& worker) override;
    void StopShooting(Tower& tower, BuildingWorker& worker) override;
    void OnStateChanged(Tower& tower, BuildingState state) override;
    void AddBoughtSpecialAbilities(Tower& tower) override;
    void DisableAllSpecialAbilities(Tower& tower) override;

    // Ranges are shown in metres, five to a world unit.
    static constexpr float kMetresPerUnit = 5.0f;

    // The values the tower popup shows.
    float Rof() const { return _rof * _rofBonus; }
    float Damage() const;
    float Critical() const { return _critical * _criticalBonus * 100.0f; }
    float Range() const { return _range * _rangeBonus * kMetresPerUnit; }

    // What a tower of this type shows as it stands now, with the central upgrades bought and no
    // special ability running: damage, seconds between shots, range in metres, critical chance in
    // per cent. Zero without game data.
    struct Numbers {
        float damage = 0;
        float rof = 0;
        float range = 0;
        float critical = 0;
    };
    static Numbers NumbersOf(TowerTypes type);
    float BulletSpeed() const { return _bulletSpeed; }
    // The radius of the detection area in world units.
    float RangeRadius() const { return _range * _rangeBonus; }
    float shootingInterval() const { return _shootingInterval; }
    const TowerSpecialization& setting() const { return _setting; }

    void UpdateDamageBonus();
    void UpdateRofBonus();
    void UpdateShootingInterval();
    void UpdateCriticalBonus();
    void UpdateRange();
    void ShowRange();
    void CheckShooting();
    bool Shoot();
    Enemy* FindTarget() const;

    // Special abilities.
    void AddSpecialAbility(const SpecialAbilityData& specialAbility);
    void EnableSpecialAbility(const SpecialAbilityData& specialAbility);
    void SpecialReady();
    void DisableSpecialReadyLight();
    void DisableAllSpecialAbilities();
    // Every ready ability of the tower starts (a tap during a wave).
    void UseSpecialAbilities();
    const std::vector<platform::Ref<SpecialAbilityIndicator>>& specialAbilities() const {
        return _specialAbilities;
    }
    // The "Active" parameter of the tower's special animation.
    bool specialActive() const { return _specialRunning > 0; }
    Tower* tower() const { return _tower.Get(); }
    size_t shootingWorkers() const { return _shootingWorkers.size(); }

  private:
    platform::Routine Shooting(platform::Ref<BuildingWorker> worker);
    platform::Routine DisableSpecialAbility(std::string id, float duration, float modifier);
    bool IsActiveTower() const;
    static bool ChangesRof(const std::string& id);
    // Shoot at a target already found.
    bool ShootAt(Enemy& target);

    platform::Ref<Tower> _tower;
    TowerSpecialization _setting;
    float _rof = 1;
    float _bulletDamage = 10;
    float _range = 2;
    float _critical = 0;
    float _bulletSpeed = 1;
    float _damageBonus = 1;
    float _rofBonus = 1;
    float _rangeBonus = 1;
    float _criticalBonus = 1;
    float _shootingInterval = 0.2f;
    // Each worker inside with its shooting routine, in the order they came in.
    std::vector<std::pair<platform::Ref<BuildingWorker>, platform::RoutineHandle>> _shootingWorkers;
    std::vector<platform::Ref<SpecialAbilityIndicator>> _specialAbilities;
    int32_t _specialRunning = 0;
};

}  // namespace morvale
