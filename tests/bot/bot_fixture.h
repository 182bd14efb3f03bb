#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "bot/player_bot.h"
#include "data/save_data.h"

namespace morvale::bot_testing {

// What a headless run with the bot left behind.
struct RunResult {
    nlohmann::json report;
    // The save file after the run, read back.
    SaveData save;
    // The most game overs on one wave in a row.
    int32_t mostLossesInARow = 0;
};

// Plays a whole game in this process as `morvale --headless --autoplay MODE --seed SEED
// --seconds SECONDS` would (with the simulated advertisements on, and a headless input for the
// bot's finger), from a fresh save in a folder of its own, and stops once
// `stopAtWave` waves are finished (0: never).
RunResult PlayHeadless(int32_t seed, PlayerBot::Mode mode, double seconds, int32_t stopAtWave = 0);

}  // namespace morvale::bot_testing
