#pragma once

#include <cstdint>

namespace morvale {

struct GameData;
struct SaveData;

// Holds every number of a save game within what the game can play: a damaged or hostile file
// may say anything (a wave of two thousand million, a negative wall stock, experience that is
// no number), and play must neither overflow nor lock on it. Applied when the game data is in
// place, so the cleaned numbers are what play uses and what the next save writes.
class SaveBounds {
  public:
    // The most a counter can reach in play (waves, levels, walls, seconds of boost): far above
    // any real game, far below where one more cannot be counted.
    static constexpr int32_t kMaxCount = 1'000'000;
    // The most an amount (experience, play time, a quest counter) can reach: the wallet's cap.
    static constexpr float kMaxAmount = 1e12f;

    // The numbers that do not depend on the game data (and the reward times, held to now).
    static void ToPlayable(SaveData& save);
    // Then those that do: segments, upgrade and special-ability levels, the calendar's days.
    static void ToGameData(SaveData& save, const GameData& gameData);
};

}  // namespace morvale
