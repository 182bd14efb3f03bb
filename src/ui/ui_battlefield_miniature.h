#pragma once

#include <string_view>
#include <vector>

#include "data/save_data.h"
#include "data/segment_data.h"
#include "platform/vector.h"

namespace morvale::platform {
class GameObject;
}

namespace morvale {

// A small picture of the battlefield a save game holds: the strip turned on its side, its first
// segment on the left, each segment a column of its tiles and each spot coloured by what stands
// on it; locked segments lie in shadow, and a few segments not yet reached in deeper shadow. Plain coloured
// cells of the interface toolkit, so it draws headless and in the gallery alike.
class UIBattlefieldMiniature {
  public:
    enum class Cell { Sand, Rock, Spot, Tower, Hut, Wall, UnderConstruction, Deserted, Destroyed };

    struct Column {
        // Whether the segment was built and unlocked: a locked one is drawn in shadow, one not yet
        // built as bare ground in deeper shadow.
        bool built = false;
        bool unlocked = false;
        std::vector<Cell> cells;
    };

    // The columns of the strip, one per segment from the first to a few past the last built (at
    // least eight, at most the map's); the spots of the built segments are numbered along them as
    // the map numbers its building spots.
    static std::vector<Column> Columns(const SaveData& save, const std::vector<SegmentData>& segments);

    // Draws the picture in a child of `parent`, `cell` canvas units a tile, the columns starting
    // at the left edge of a frame of `size`.
    static platform::GameObject* Draw(platform::GameObject& parent, std::string_view name,
                                      platform::Vector2 anchor, platform::Vector2 position,
                                      platform::Vector2 size, float cell, const SaveData& save,
                                      const std::vector<SegmentData>& segments);
};

}  // namespace morvale
