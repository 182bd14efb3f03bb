#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_master_data.h"

namespace morvale {

// The reading rules of the game-data document:
// - A member is filled from its document key ("start_bolts"), never from its member name.
// - A key the document lacks, or gives as null, leaves the member at its default.
// - Keys that no member takes are ignored at every level, whatever their value.
// - A value of the wrong JSON type refuses the whole document. Numbers are read as 32-bit
//   floats and must fit one; integers as 32-bit signed and must fit one, where a number with
//   no fraction (3.0) counts as an integer and one with a fraction (3.5) does not.
// - A tile is given by number (0, 1, 2) or by name ("Empty", "Spot", "Obstacle", in any case).
// - null is no value inside a list or a translation table: there it is a wrong type.
// - Documents larger than kMaxGameDataBytes or nested deeper than kMaxGameDataDepth are refused
//   before parsing; the real document is far smaller and flatter than either. The same size
//   limit holds for the server's answer and for the cached copy.
inline constexpr std::size_t kMaxGameDataBytes = std::size_t{1} << 20;
inline constexpr int kMaxGameDataDepth = 64;

struct GameDataReadOptions {
    // Record the place of every key that gave a member its value (the data checker asks for this
    // to tell a missing key from one that holds the default).
    bool recordKeys = false;
    // The game's own copy, as flat as the tests know it to be: its nesting is not measured again
    // before parsing.
    bool builtIn = false;
};

struct GameDataReadResult {
    // Set only when the whole document read cleanly.
    std::optional<GameMasterData> data;
    // Why the document was refused; each names its place ("game_data.settings.start_bolts: ...").
    std::vector<std::string> errors;
    // With recordKeys: places such as "game_data.settings.ads_settings" or "game_data.upgrades[3].step".
    std::set<std::string> presentKeys;
};

GameDataReadResult ReadGameData(std::string_view text, const GameDataReadOptions& options = {});

}  // namespace morvale
