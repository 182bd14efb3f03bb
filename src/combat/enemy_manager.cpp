/*
 * Brings enemies into play from the object pool and answers questions about them. A spawn checks
 * the id, places and sets up the instance, lists it once and marks the target index dirty. Range
 * queries and the alive count walk that list directly, while FindTarget goes through the index and
 * first brings it up to date when needed.
 */
#include "combat/enemy_manager.h"

#include <algorithm>
#include <cmath>

#include "combat/boss_bomber.h"
#include "combat/critical_indicator.h"
#include "combat/enemy.h"
#include "combat/object_pool_manager.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/singleton.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "platform/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/random.h"
#include "platform/time.h"

namespace morvale {

platform::Ref<EnemyManager> EnemyManager::Instance;

void EnemyManager::Awake() {
    SetupSingleton(this, Instance, false);
}

Enemy* EnemyManager::SpawnEnemy(int32_t enemyId, float segmentPosition, int32_t behavior, float randomY) {
    // All three numbers are drawn before any check, so every call advances the random generator
    // equally, even one that fails or has a fixed segment.
    const float rx = platform::Random::Range(-2.3f, 2.3f);
    const float jx = platform::Random::Range(-0.15f, 0.15f);
    const float jy = platform::Random::Range(-0.15f, 0.15f);
    const GameData* gameData = DataManager::CurrentGameData();
    // The id indexes both parallel lists, so it must lie within each of them.
    if (gameData == nullptr || enemyId < 0 || static_cast<size_t>(enemyId) >= gameData->enemies.size() ||
        static_cast<size_t>(enemyId) >= enemyTemplates.size()) {
        return nullptr;
    }
    platform::GameObject* object =
        ObjectPoolManager::Instance->GetPooledObject(enemyTemplates[static_cast<size_t>(enemyId)]);
    Enemy* enemy = object != nullptr ? object->GetComponent<Enemy>() : nullptr;
    if (enemy == nullptr) {
        return nullptr;
    }
    // A segment from 0 to 1 spans x from -2.3 to 2.3: 0.25 gives 0.25 * 4.6 - 2.3 = -1.15, before
    // the jitter of up to 0.15. A negative segment takes the random x instead.
    const float x = (segmentPosition >= 0 ? segmentPosition * 4.6f - 2.3f : rx) + jx;
    object->SetPosition({x, randomY + jy, 0.0f});
    enemy->Setup(gameData->enemies[static_cast<size_t>(enemyId)],
                 static_cast<EnemyBehavior>(std::clamp(behavior, 0, 4)));
    // The pool can hand back an instance that is already listed; a second entry would make
    // AliveCount and the range queries count it twice.
    if (std::find(_enemies.begin(), _enemies.end(), platform::Ref<Enemy>(enemy)) == _enemies.end()) {
        _enemies.emplace_back(enemy);
    }
    // A reused instance may leave the list unchanged, and FindTarget compares positions only once
    // a frame, so the flag is what makes a spawn visible within the same frame.
    _indexDirty = true;
    return enemy;
}

Enemy* EnemyManager::GetEnemyByCollider(const platform::Collider2D& collider) const {
    platform::GameObject* object = collider.gameObject();
    return object != nullptr ? object->GetComponent<Enemy>() : nullptr;
}

std::vector<Enemy*> EnemyManager::GetEnemiesInRange(platform::Vector3 point, float range) const {
    std::vector<Enemy*> found;
    for (const auto& ref : _enemies) {
        Enemy* enemy = ref.Get();
        if (enemy == nullptr) {
            continue;
        }
        const platform::Vector3 p = enemy->gameObject()->position();
        const float dx = p.x - point.x;
        const float dy = p.y - point.y;
        // The comparison is strict: an enemy exactly at the range is left out, and a range of zero
        // finds nobody.
        if (std::sqrt(dx * dx + dy * dy) < range) {
            found.push_back(enemy);
        }
    }
    return found;
}

std::vector<Enemy*> EnemyManager::GetEnemiesInRange(platform::Vector3 point, float range,
                                                    EnemyMovement enemyMovement) const {
    std::vector<Enemy*> found = GetEnemiesInRange(point, range);
    std::erase_if(found,
                  [enemyMovement](const Enemy* enemy) { return enemy->enemyMovement != enemyMovement; });
    return found;
}

void EnemyManager::SetupCriticalIndicator(platform::Vector3 position) {
    if (platform::GameObject* object =
            ObjectPoolManager::Instance->GetPooledObject(criticalIndicatorTemplate)) {
        if (auto* indicator = object->GetComponent<CriticalIndicator>()) {
            indicator->Setup(position);
        }
    }
}

void EnemyManager::LaunchRocket() {
    platform::GameObject* object = ObjectPoolManager::Instance->GetPooledObject("BossBomber");
    auto* bomber = object != nullptr ? object->GetComponent<BossBomber>() : nullptr;
    if (bomber == nullptr) {
        // Without a bomber the wave must still end.
        EventBroker::ExecuteEvent(events::kNukeFailed);
        return;
    }
    bomber->Setup();
}

Enemy* EnemyManager::FindTarget(platform::Vector2 center, float radius, TowerAttackType attackType) {
    const int64_t frame = platform::Time::frameCount();
    // The index is compared with the list at most once per frame, on the first search; later
    // searches in that frame reuse it unless a spawn has set the flag.
    if (_indexDirty || (frame != _indexFrame && !_index.Holds(_enemies))) {
        _index.Rebuild(_enemies);
        _indexDirty = false;
    }
    _indexFrame = frame;
    return _index.FindTarget(center, radius, attackType);
}

int32_t EnemyManager::AliveCount() const {
    int32_t count = 0;
    for (const auto& ref : _enemies) {
        const Enemy* enemy = ref.Get();
        // Pooled instances stay in the list while hidden, so being listed is not enough to count.
        if (enemy != nullptr && !enemy->Died() && enemy->gameObject()->activeInHierarchy()) {
            ++count;
        }
    }
    return count;
}

}  // namespace morvale
