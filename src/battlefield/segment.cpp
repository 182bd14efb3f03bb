/*
 * Turns one row of tile types into game objects. Init records where the template's placeholders
 * stand, then walks the tiles in column order: a Spot tile gets its own building spot, while a run
 * of equal other tiles shares at most one obstacle or decoration. Spots are registered with
 * BuildingManager as they are made, and the number already registered becomes the next slot, so
 * rows must be built in the same order for saved slots to match.
 */
#include "battlefield/segment.h"

#include <algorithm>

#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "core/random_manager.h"
#include "data/data_manager.h"
#include "platform/game_object.h"
#include "platform/random.h"

namespace morvale {

namespace {

// Advances the shared seed and draws from the reseeded generator, so a decoration's chance
// depends only on how many draws came before it.
float RandomValue() {
    if (RandomManager::Instance) {
        platform::Random::InitState(RandomManager::Instance->NextSeed());
    }
    return platform::Random::value();
}

bool IsDestroyedSlot(int32_t slot) {
    const SaveData* save = DataManager::CurrentSave();
    return save != nullptr && std::find(save->destroyedSpots.begin(), save->destroyedSpots.end(), slot) !=
                                  save->destroyedSpots.end();
}

}  // namespace

void Segment::Init(int32_t segmentId, const std::vector<TileType>& spots, bool unlocked) {
    platform::GameObject* container = containerObjects ? containerObjects.Get() : gameObject();
    _tilePositions.clear();
    // Works on its own copy of the child list, since the loop destroys the children it visits.
    const std::vector<platform::GameObject*> placeholders = container->children();
    for (platform::GameObject* placeholder : placeholders) {
        platform::Vector3 position = placeholder->position();
        position.z = 0;
        _tilePositions.push_back(position);
        platform::Destroy(placeholder);
    }

    // A row with more tiles than placeholders only builds the tiles that have a place.
    const auto count = static_cast<int32_t>(std::min(spots.size(), _tilePositions.size()));
    // The header has no increment: a spot moves on by one, a run by its whole length.
    for (int32_t i = 0; i < count;) {
        const TileType tile = spots[static_cast<size_t>(i)];
        const platform::Vector3 at = _tilePositions[static_cast<size_t>(i)];
        if (tile == TileType::Spot) {
            BuildingManager* manager = BuildingManager::Instance.Get();
            platform::GameObject* object = platform::Instantiate(templateBuildingSpot, container, at);
            auto* spot = object != nullptr ? object->GetComponent<BuildingSpot>() : nullptr;
            if (spot != nullptr) {
                const int32_t slot =
                    manager != nullptr ? static_cast<int32_t>(manager->buildingSpots().size()) : 0;
                const int32_t status = IsDestroyedSlot(slot) ? BuildingSpot::kDestroyed : BuildingSpot::kFree;
                spot->Setup(segmentId, i, slot, status, unlocked, i == 0,
                            i == static_cast<int32_t>(spots.size()) - 1);
                if (manager != nullptr) {
                    manager->AddBuildingSpot(spot);
                }
            }
            ++i;
            continue;
        }
        // Finds the end of the run. For Spot, Empty, Empty, Obstacle, i = 1 gives last = 2 and
        // length = 2.
        int32_t last = i;
        while (last + 1 < count && spots[static_cast<size_t>(last + 1)] == tile) {
            ++last;
        }
        const int32_t length = last - i + 1;
        // Obstacles skip the draw through the short circuit, so they use up no seed; an Empty run
        // passes about three times in four.
        const bool place = tile == TileType::Obstacle || RandomValue() > 0.25f;
        if (place && length <= static_cast<int32_t>(TileSize::Seven)) {
            const std::string object = FindRandomObject(static_cast<TileSize>(length), tile);
            if (!object.empty()) {
                const platform::Vector3 end = _tilePositions[static_cast<size_t>(last)];
                // Centres the object between the run's first and last tile: x of -1.2 and 0 gives
                // -0.6.
                platform::Instantiate(object, container, {(at.x + end.x) / 2, at.y, at.z});
            }
        }
        i = last + 1;
    }
}

std::string Segment::FindRandomObject(TileSize tileSize, TileType tileType) const {
    std::vector<const Obstacles*> candidates;
    for (const Obstacles& candidate : obstacleObjects) {
        if (candidate.tileSize == tileSize && candidate.tileType == tileType) {
            candidates.push_back(&candidate);
        }
    }
    if (candidates.empty()) {
        return {};
    }
    // Picks without reseeding: after a decoration's draw this continues from that generator state,
    // while an obstacle continues from whatever state was left before.
    const int32_t pick = platform::Random::Range(0, static_cast<int32_t>(candidates.size()));
    return candidates[static_cast<size_t>(pick)]->gameObject;
}

}  // namespace morvale
