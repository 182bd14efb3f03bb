#pragma once

#include <cstdint>

#include "data/game_data.h"

namespace morvale {

// The root of the game-data document.
struct GameMasterData {
    int32_t version = 0;  // the game refuses a document below the version it needs
    GameData gameData;
};

}  // namespace morvale
