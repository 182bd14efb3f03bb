#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "combat/enemy_movement.h"
#include "combat/enemy_target_index.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace morvale {

namespace platform {
class Collider2D;
class GameObject;
}  // namespace platform
class Enemy;

// Spawns the enemies of a wave from the object pool, keeps every instance it ever spawned,
// answers which enemy a collider belongs to and which enemies are near a point, and keeps the
// index through which towers choose their targets. A single instance of the game scene.
class EnemyManager : public platform::Component {
  public:
    static platform::Ref<EnemyManager> Instance;

    // Template names by enemy id, parallel to the game data's enemy list.
    std::vector<std::string> enemyTemplates;
    // The end point at the bottom of the battle area that enemies walk to.
    platform::Ref<platform::GameObject> finalTarget;
    std::string criticalIndicatorTemplate = "CriticalIndicator";

    void Awake() override;

    Enemy* SpawnEnemy(int32_t enemyId, float segmentPosition, int32_t behavior, float randomY);
    Enemy* GetEnemyByCollider(const platform::Collider2D& collider) const;
    // Every instance whose distance in x and y to the point is below the range, dead and pooled
    // ones included (they wait at their last position).
    std::vector<Enemy*> GetEnemiesInRange(platform::Vector3 point, float range) const;
    std::vector<Enemy*> GetEnemiesInRange(platform::Vector3 point, float range,
                                          EnemyMovement enemyMovement) const;
    void SetupCriticalIndicator(platform::Vector3 position);
    void LaunchRocket();

    // The enemy within the circle that has come furthest down and will not already die from the
    // bullets on their way, of the kinds the attack type allows.
    Enemy* FindTarget(platform::Vector2 center, float radius, TowerAttackType attackType);

    const std::vector<platform::Ref<Enemy>>& enemies() const { return _enemies; }
    // Shown and not dead.
    int32_t AliveCount() const;

  private:
    std::vector<platform::Ref<Enemy>> _enemies;
    EnemyTargetIndex _index;
    int64_t _indexFrame = -1;
    bool _indexDirty = true;
};

}  // namespace morvale
