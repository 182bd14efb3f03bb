/*
 * Finds a tower's target through a uniform grid over the living enemies. Rebuild sorts them into
 * cells and remembers where each stood; Holds tells whether that picture is still close enough to
 * use. FindTarget visits only the cells near the circle, but tests each enemy there by its present
 * state and position, so the grid narrows the search and never decides it. FindTargetPlain applies
 * the same tests and ranking to a whole list without the grid.
 */
#include "combat/enemy_target_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/enemy.h"
#include "platform/game_object.h"

namespace morvale {
namespace {

platform::Vector2 PositionOf(const Enemy& enemy) {
    const platform::Vector3 p = enemy.gameObject()->position();
    return {p.x, p.y};
}

// Squares are compared, which spares the root. An enemy exactly on the circle is outside.
bool InRange(const Enemy& enemy, platform::Vector2 center, float radius) {
    const platform::Vector2 d = PositionOf(enemy) - center;
    return d.x * d.x + d.y * d.y < radius * radius;
}

// Lower wins; at equal height the earlier in the list.
bool Better(float y, uint32_t order, float bestY, uint32_t bestOrder) {
    // The tie-break on list order makes the winner independent of the order in which cells are
    // visited.
    return y < bestY || (y == bestY && order < bestOrder);
}

}  // namespace

bool EnemyTargetIndex::IsValidTarget(const Enemy& enemy, TowerAttackType attackType) {
    switch (attackType) {
        case TowerAttackType::Air:
            return enemy.enemyMovement == EnemyMovement::Air;
        case TowerAttackType::Ground:
            return enemy.enemyMovement == EnemyMovement::Ground;
        case TowerAttackType::All:
            return true;
    }
    return false;
}

bool EnemyTargetIndex::IsCandidate(const Enemy& enemy, TowerAttackType attackType) {
    // Damage already on its way counts here, so towers pass over an enemy that earlier shots will
    // kill.
    return enemy.gameObject()->activeInHierarchy() && IsValidTarget(enemy, attackType) &&
           enemy.IsAliveAfterDamage();
}

Enemy* EnemyTargetIndex::FindTargetPlain(std::span<const platform::Ref<Enemy>> enemies,
                                         platform::Vector2 center, float radius, TowerAttackType attackType) {
    Enemy* best = nullptr;
    float bestY = 0;
    uint32_t bestOrder = 0;
    for (size_t i = 0; i < enemies.size(); ++i) {
        Enemy* enemy = enemies[i].Get();
        if (enemy == nullptr || !IsCandidate(*enemy, attackType) || !InRange(*enemy, center, radius)) {
            continue;
        }
        const float y = PositionOf(*enemy).y;
        if (best == nullptr || Better(y, static_cast<uint32_t>(i), bestY, bestOrder)) {
            best = enemy;
            bestY = y;
            bestOrder = static_cast<uint32_t>(i);
        }
    }
    return best;
}

// Floor matters left of the grid: half a cell outside gives -1, where truncation would give 0 and
// make a circle wholly outside seem to touch the first column.
int32_t EnemyTargetIndex::Column(float x) const {
    return static_cast<int32_t>(std::floor((x - _minX) / kCellSize));
}

int32_t EnemyTargetIndex::Row(float y) const {
    return static_cast<int32_t>(std::floor((y - _minY) / kCellSize));
}

// Returns null for an enemy that does not belong in the grid, and then position may not have been
// written. Non-finite coordinates are refused because they cannot be turned into a cell. Pending
// damage is not tested here, as it can change between two searches on the same grid.
Enemy* EnemyTargetIndex::Indexed(const platform::Ref<Enemy>& ref, platform::Vector2& position) {
    Enemy* enemy = ref.Get();
    if (enemy == nullptr || enemy->Died() || !enemy->gameObject()->activeInHierarchy()) {
        return nullptr;
    }
    position = PositionOf(*enemy);
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        return nullptr;
    }
    return enemy;
}

// Slots are compared in order, since the stored order also breaks ties. A slot that was empty at
// the rebuild must still be empty, so an enemy that has become active there forces a new one.
bool EnemyTargetIndex::Holds(std::span<const platform::Ref<Enemy>> enemies) const {
    if (enemies.size() != _listed.size()) {
        return false;
    }
    for (size_t i = 0; i < enemies.size(); ++i) {
        const Listed& was = _listed[i];
        if (was.enemy == nullptr) {
            platform::Vector2 p;
            if (Indexed(enemies[i], p) != nullptr) {
                return false;
            }
            continue;
        }
        const Enemy* enemy = enemies[i].Get();
        if (enemy != was.enemy || enemy->Died() || !enemy->gameObject()->activeInHierarchy()) {
            return false;
        }
        // A position that is no longer finite is not near the finite one it had.
        const platform::Vector2 p = PositionOf(*enemy);
        // Each axis may drift by up to kDrift before the grid counts as outdated. The test is
        // negated so that a NaN, which fails both comparisons, also ends in a rebuild.
        if (!(std::abs(p.x - was.position.x) <= kDrift && std::abs(p.y - was.position.y) <= kDrift)) {
            return false;
        }
    }
    return true;
}

// A counting sort: find the bounds, count the enemies per cell, turn the counts into start
// offsets, then place the entries. The work buffers are members, so their capacity is kept from
// one rebuild to the next.
void EnemyTargetIndex::Rebuild(std::span<const platform::Ref<Enemy>> enemies) {
    std::vector<Live>& live = _live;
    live.clear();
    live.reserve(enemies.size());
    _listed.resize(enemies.size());
    float maxX = -std::numeric_limits<float>::infinity();
    float maxY = maxX;
    _minX = std::numeric_limits<float>::infinity();
    _minY = _minX;
    for (size_t i = 0; i < enemies.size(); ++i) {
        platform::Vector2 p;
        Enemy* enemy = Indexed(enemies[i], p);
        // Skipped enemies are recorded as null too, so that Holds can compare slot by slot.
        _listed[i] = {enemy, p};
        if (enemy == nullptr) {
            continue;
        }
        live.push_back({enemy, static_cast<uint32_t>(i), p});
        _minX = std::min(_minX, p.x);
        _minY = std::min(_minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // With nobody alive the bounds are still infinite and no grid can be sized from them. Empty
    // entries make FindTarget return before it uses them.
    if (live.empty()) {
        _entries.clear();
        _cellStart.clear();
        _columns = _rows = 0;
        return;
    }
    _columns = Column(maxX) + 1;
    _rows = Row(maxY) + 1;
    const size_t cells = static_cast<size_t>(_columns) * static_cast<size_t>(_rows);
    _cellStart.assign(cells + 1, 0);
    std::vector<uint32_t>& cellOf = _cellOf;
    cellOf.resize(live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        // Nothing lies below or left of the grid's corner, so truncation is the floor of Row and
        // Column.
        const auto row = static_cast<size_t>((live[i].position.y - _minY) / kCellSize);
        const auto column = static_cast<size_t>((live[i].position.x - _minX) / kCellSize);
        const size_t cell = row * static_cast<size_t>(_columns) + column;
        cellOf[i] = static_cast<uint32_t>(cell);
        // Counting one place further on makes the running sum yield starts: counts of 2, 0 and 1
        // are stored as 0, 2, 0, 1 and become 0, 2, 2, 3. Cell c then owns the entries from
        // _cellStart[c] up to _cellStart[c + 1].
        ++_cellStart[cell + 1];
    }
    for (size_t cell = 0; cell < cells; ++cell) {
        _cellStart[cell + 1] += _cellStart[cell];
    }
    // Every entry is written below: only a grown field costs a fill.
    _entries.resize(live.size());
    std::vector<uint32_t>& fill = _fill;
    // A copy serves as the write cursors, because the search still needs the starts unchanged.
    fill.assign(_cellStart.begin(), _cellStart.end() - 1);
    for (size_t i = 0; i < live.size(); ++i) {
        _entries[fill[cellOf[i]]++] = {live[i].enemy, live[i].order};
    }
}

Enemy* EnemyTargetIndex::FindTarget(platform::Vector2 center, float radius,
                                    TowerAttackType attackType) const {
    // Written as a negation so that a NaN radius is refused along with zero and negative ones.
    if (_entries.empty() || !(radius > 0)) {
        return nullptr;
    }
    // Enemies stay filed under their position at the rebuild, so the cells are searched a margin
    // wider than the circle; InRange then tests the true radius.
    const float reach = radius + kMargin;
    const int32_t firstRow = std::max(0, Row(center.y - reach));
    const int32_t lastRow = std::min(_rows - 1, Row(center.y + reach));
    const int32_t firstColumn = std::max(0, Column(center.x - reach));
    const int32_t lastColumn = std::min(_columns - 1, Column(center.x + reach));
    // An empty row range merely skips the loop, but columns outside the grid would pick offsets of
    // the wrong cells.
    if (firstColumn > lastColumn) {
        return nullptr;
    }
    Enemy* best = nullptr;
    float bestY = 0;
    uint32_t bestOrder = 0;
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        // The cells of a row lie one after another, so the columns in reach are one run of
        // entries: a sparse field costs no walk over its empty cells.
        const size_t rowStart = static_cast<size_t>(row) * static_cast<size_t>(_columns);
        const uint32_t end = _cellStart[rowStart + static_cast<size_t>(lastColumn) + 1];
        for (uint32_t e = _cellStart[rowStart + static_cast<size_t>(firstColumn)]; e < end; ++e) {
            const Entry& entry = _entries[e];
            // Health, pending damage and position may all have changed since the rebuild, so they
            // are read afresh.
            if (!IsCandidate(*entry.enemy, attackType) || !InRange(*entry.enemy, center, radius)) {
                continue;
            }
            const float y = PositionOf(*entry.enemy).y;
            if (best == nullptr || Better(y, entry.order, bestY, bestOrder)) {
                best = entry.enemy;
                bestY = y;
                bestOrder = entry.order;
            }
        }
        // Every enemy of the rows above stands higher than the best one found so far.
        const float rowTop = _minY + static_cast<float>(row + 1) * kCellSize;
        // The margin allows for enemies filed in a higher row that have since come down a little
        // below its edge; without it, one of them could be missed.
        if (best != nullptr && bestY < rowTop - kMargin) {
            break;
        }
    }
    return best;
}

}  // namespace morvale
