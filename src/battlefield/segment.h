#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battlefield/tile_size.h"
#include "data/tile_type.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace morvale {

// A candidate object for a run of equal tiles: obstacles for Obstacle runs, decorations for
// Empty runs.
struct Obstacles {
    TileSize tileSize = TileSize::One;
    TileType tileType = TileType::Obstacle;
    std::string gameObject;  // object template
};

// One row of the strip. Its template holds one placeholder child per tile, in column order,
// under `containerObjects`; Init replaces them with spots, obstacles and decorations.
class Segment : public platform::Component {
  public:
    float height = 1.2f;
    std::string templateBuildingSpot = "BuildingSpot";
    platform::Ref<platform::GameObject> containerObjects;
    std::vector<Obstacles> obstacleObjects;

    // Builds the row: `segmentId` is the segment's index in the strip.
    void Init(int32_t segmentId, const std::vector<TileType>& spots, bool unlocked);
    // The template of a random candidate for this run, or empty when none fits.
    std::string FindRandomObject(TileSize tileSize, TileType tileType) const;
    float GetHeight() const { return height; }

    const std::vector<platform::Vector3>& tilePositions() const { return _tilePositions; }

  private:
    std::vector<platform::Vector3> _tilePositions;
};

}  // namespace morvale
