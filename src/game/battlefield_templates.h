#pragma once

namespace morvale {

// The battlefield's editor data: segment rows, spots with their build menus, obstacles and
// decorations, the tower, hut and wall, and the worker. Registered on the current engine.
void RegisterBattlefieldTemplates();

// Geometry of the strip the templates build.
inline constexpr int kTilesPerRow = 7;
inline constexpr float kTileWidth = 0.8f;
inline constexpr float kSegmentHeight = 1.0f;
// The strip's ground reaches past the outer tiles to the view's edges.
inline constexpr float kStripWidth = 6.0f;

}  // namespace morvale
