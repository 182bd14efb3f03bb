/*
 * Turns a save game and the map's segments into a grid of coloured cells. Columns works out what
 * each tile holds without touching the interface; Draw calls it, fits the cell size to the frame
 * and creates the objects. The two sides meet in the slot number: the save lists buildings by
 * slot, and Columns recovers each slot by counting spots along the built segments. Nothing is kept
 * between calls, so a picture does not follow later changes to the save.
 */
#include "ui/ui_battlefield_miniature.h"

#include <algorithm>
#include <cstddef>
#include <map>

#include "data/building_save_data.h"
#include "data/building_state.h"
#include "data/building_type.h"
#include "ui/ui_layout.h"
#include "ui/ui_style.h"

namespace morvale {
namespace {

using namespace ui_layout;
using Cell = UIBattlefieldMiniature::Cell;

// Columns shown at the least, so an early strip is not drawn huge.
constexpr int32_t kLeast = 8;

// The art direction's ground, rock and structure colours, at the size of a fingernail.
Color ColourOf(Cell cell) {
    switch (cell) {
        case Cell::Sand:
            return {233, 201, 139, 255};
        case Cell::Rock:
            return {140, 118, 99, 255};
        case Cell::Spot:
            return {246, 230, 192, 255};
        case Cell::Tower:
            return {47, 111, 168, 255};
        case Cell::Hut:
            return {62, 158, 181, 255};
        case Cell::Wall:
            return {234, 242, 245, 255};
        case Cell::UnderConstruction:
            return ui_style::kAccent;
        case Cell::Deserted:
            return {122, 135, 148, 255};
        case Cell::Destroyed:
            return {74, 59, 48, 255};
    }
    // Every Cell returns above, so only a value outside the enumeration gets here.
    return ui_style::kDim;
}

Color InShadow(Color colour) {
    // Three fifths of each channel, with alpha kept. Multiplying first loses less to integer
    // division: 233 gives 699 / 5 = 139, where dividing first would give 138.
    return {static_cast<uint8_t>(colour.r * 3 / 5), static_cast<uint8_t>(colour.g * 3 / 5),
            static_cast<uint8_t>(colour.b * 3 / 5), colour.a};
}

Cell BuildingCell(const BuildingSaveData& building) {
    // The state is tested before the type, so a destroyed tower shows as destroyed and a hut being
    // built as under construction.
    if (building.buildingState == BuildingState::Destroyed) {
        return Cell::Destroyed;
    }
    if (building.buildingState == BuildingState::Deserted) {
        return Cell::Deserted;
    }
    if (building.buildingState == BuildingState::Building) {
        return Cell::UnderConstruction;
    }
    switch (building.buildingType) {
        case BuildingType::Tower:
            return Cell::Tower;
        case BuildingType::Hut:
            return Cell::Hut;
        case BuildingType::Wall:
            return Cell::Wall;
        case BuildingType::None:
            break;
    }
    return Cell::Spot;
}

}  // namespace

std::vector<UIBattlefieldMiniature::Column> UIBattlefieldMiniature::Columns(
    const SaveData& save, const std::vector<SegmentData>& segments) {
    std::map<int32_t, Cell> standing;
    for (const auto& building : save.buildingSaveData) {
        if (building) {
            standing[building->buildingSlot] = BuildingCell(*building);
        }
    }
    for (int32_t slot : save.destroyedSpots) {
        // emplace leaves an existing entry alone, so a building saved in this slot keeps its own
        // cell.
        standing.emplace(slot, Cell::Destroyed);
    }
    std::vector<Column> columns;
    int32_t slot = 0;
    // The built land and a little of what lies ahead.
    const size_t shown =
        std::min(segments.size(), static_cast<size_t>(std::max(save.segmentSpawned + 3, kLeast)));
    for (size_t k = 0; k < shown; ++k) {
        Column column;
        // Both save values are the index of the last such segment, so 0 already means that the
        // first one counts.
        column.built = static_cast<int32_t>(k) <= save.segmentSpawned;
        column.unlocked = column.built && static_cast<int32_t>(k) <= save.segmentUnlocked;
        for (TileType tile : segments[k].spots) {
            if (!column.built) {
                column.cells.push_back(Cell::Sand);
            } else if (tile == TileType::Spot) {
                // The slot advances on every spot, empty or not and in locked segments too. If
                // segment 0 has two spots, the first spot of segment 1 is slot 2; a skipped count
                // would shift every later building.
                auto found = standing.find(slot++);
                column.cells.push_back(found != standing.end() ? found->second : Cell::Spot);
            } else {
                column.cells.push_back(tile == TileType::Obstacle ? Cell::Rock : Cell::Sand);
            }
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

platform::GameObject* UIBattlefieldMiniature::Draw(platform::GameObject& parent, std::string_view name,
                                                   platform::Vector2 anchor, platform::Vector2 position,
                                                   platform::Vector2 size, float cell, const SaveData& save,
                                                   const std::vector<SegmentData>& segments) {
    const std::vector<Column> columns = Columns(save, segments);
    constexpr float kInset = 6.0f;
    // Starting at one tile, like the minimum of one column below, keeps the divisions valid when
    // there are no segments.
    size_t tiles = 1;
    for (const Column& column : columns) {
        tiles = std::max(tiles, column.cells.size());
    }
    const auto across = static_cast<float>(std::max<size_t>(columns.size(), 1));
    const auto down = static_cast<float>(tiles);
    // The cell can shrink but not grow. For a size of 412 by 212, 8 columns of 5 tiles and a
    // wanted cell of 60, the limits are 400 / 8 = 50 and 200 / 5 = 40, so 40 is used and the frame
    // becomes 332 wide.
    cell = std::min({cell, (size.x - 2 * kInset) / across, (size.y - 2 * kInset) / down});
    // The frame fits the strip drawn.
    GameObject* frame =
        At(name, parent, anchor, position, {across * cell + 2 * kInset, down * cell + 2 * kInset});
    Fill(*frame, ui_style::kPanel, 10.0f, false);
    for (size_t x = 0; x < columns.size(); ++x) {
        const Column& column = columns[x];
        // The column's sand in one piece, the spots and rocks over it.
        GameObject* ground = At("Segment", *frame, kTopLeft, {kInset + static_cast<float>(x) * cell, kInset},
                                {cell, cell * static_cast<float>(column.cells.size())});
        const Color sand = ColourOf(Cell::Sand);
        // Unbuilt ground is shaded twice: its red goes from 233 to 139 to 83.
        Fill(*ground, column.unlocked ? sand : InShadow(column.built ? sand : InShadow(sand)), 0.0f, false);
        for (size_t y = 0; y < column.cells.size(); ++y) {
            const Cell tile = column.cells[y];
            if (tile == Cell::Sand) {
                continue;
            }
            // One unit is left free on each side, so the ground shows as a line between
            // neighbouring marks.
            GameObject* mark = At("Tile", *ground, kTopLeft, {1.0f, static_cast<float>(y) * cell + 1.0f},
                                  {cell - 2.0f, cell - 2.0f});
            const Color colour = ColourOf(tile);
            // A free spot gets a corner radius of half a cell and looks round; the other marks
            // stay nearly square.
            Fill(*mark, column.unlocked ? colour : InShadow(colour), tile == Cell::Spot ? cell * 0.5f : 2.0f,
                 false);
        }
    }
    return frame;
}

}  // namespace morvale
