#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlefield/wave_seam.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "data/save_data.h"
#include "platform/engine.h"

namespace morvale::battlefield_testing {

// A wave the tests start and end by hand: the events the wave manager raises, in its order.
class HandWave : public WaveSeam {
  public:
    bool IsWaveActive() const override { return active; }
    int32_t Wave() const override;
    void GameOver() override { ++gameOvers; }
    void WallDestroyedInWave() override { ++wallsDestroyed; }

    void Start();
    void End();

    bool active = false;
    int32_t gameOvers = 0;
    int32_t wallsDestroyed = 0;
};

// One row of seven tiles with spots in the given columns (the others empty).
SegmentData Row(std::vector<int> spotColumns, int32_t atWave = 100, float unlockedPercent = 1.0f);

// The game scene as the program builds it, on a real engine, with a data manager that holds the
// built-in game data (its segments replaced where a test gives its own) and the test's save game.
// Nothing is read from or written to disk. Load() raises "Data.Loaded" as the start-up does.
class BattlefieldTest : public ::testing::Test {
  protected:
    BattlefieldTest();
    ~BattlefieldTest() override;

    SaveData& save() { return DataManager::Instance->data; }
    GameData& game() { return DataManager::Instance->gameData->gameData; }
    // Builds the scene and the map.
    void Load();
    void StepSeconds(float seconds) { engine.StepFrames(static_cast<int32_t>(seconds * 60.0f + 0.5f)); }

    platform::Engine engine;
    HandWave wave;
};

}  // namespace morvale::battlefield_testing
