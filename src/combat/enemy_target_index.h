#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "combat/tower_attack_type.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace morvale {

class Enemy;

// Where the towers find their targets once waves are large: the living enemies bucketed in a
// grid of square cells, rebuilt at most once per frame, and only when it no longer holds (see
// Holds): enemies walk a fraction of a cell in a frame. A tower's question ("the enemy in my
// range that has come furthest down and will not already die from the bullets on their way")
// then looks only at the cells under its range, row by row from the bottom, and stops after
// the first row that holds a target.
//
// Ties in height go to the enemy spawned first, exactly as the plain rule over the enemy
// manager's list (FindTargetPlain, which the tests compare it with).
class EnemyTargetIndex {
  public:
    // Enemies may move this far between a rebuild and a question without changing an answer.
    static constexpr float kMargin = 0.25f;
    static constexpr float kCellSize = 0.5f;
    // How far an enemy may have moved since the rebuild before Holds says no: well inside the
    // margin, so no rounding at the cells' edges can matter.
    static constexpr float kDrift = kMargin / 2;

    // The shown, living enemies of the list; their position in the list breaks ties.
    void Rebuild(std::span<const platform::Ref<Enemy>> enemies);
    // Whether the index built last still gives every answer a rebuild over this list would:
    // the list and which of its enemies the index holds are the same, and none of them has
    // moved more than kDrift in x or y since.
    bool Holds(std::span<const platform::Ref<Enemy>> enemies) const;
    Enemy* FindTarget(platform::Vector2 center, float radius, TowerAttackType attackType) const;
    size_t size() const { return _entries.size(); }

    // The rule itself: a walk over every enemy of the list.
    static Enemy* FindTargetPlain(std::span<const platform::Ref<Enemy>> enemies, platform::Vector2 center,
                                  float radius, TowerAttackType attackType);
    // The tower's own tests of a candidate (before the distance).
    static bool IsValidTarget(const Enemy& enemy, TowerAttackType attackType);
    static bool IsCandidate(const Enemy& enemy, TowerAttackType attackType);

  private:
    struct Entry {
        Enemy* enemy;
        uint32_t order;  // position in the enemy manager's list
    };

    int32_t Column(float x) const;
    int32_t Row(float y) const;

    struct Live {
        Enemy* enemy;
        uint32_t order;
        platform::Vector2 position;
    };
    // What the last rebuild saw at each place of the list: the enemy it took in (nullptr for
    // one it left out) and where that one stood.
    struct Listed {
        Enemy* enemy;
        platform::Vector2 position;
    };
    // The enemy of the list that a rebuild takes in, with its position; nullptr if none.
    static Enemy* Indexed(const platform::Ref<Enemy>& ref, platform::Vector2& position);

    std::vector<Entry> _entries;       // grouped by cell, row-major, list order within a cell
    std::vector<uint32_t> _cellStart;  // first entry of each cell; one more for the end
    std::vector<Listed> _listed;
    float _minX = 0;
    float _minY = 0;
    int32_t _columns = 0;
    int32_t _rows = 0;
    // Rebuild's working lists, kept so a rebuild allocates nothing once the field has grown.
    std::vector<Live> _live;
    std::vector<uint32_t> _cellOf;
    std::vector<uint32_t> _fill;
};

}  // namespace morvale
