#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/game_data.h"
#include "data/save_data.h"
#include "platform/engine.h"
#include "platform/vector.h"

namespace morvale {
class Enemy;
}

namespace morvale::combat_testing {

// Counts the raises of plain events and keeps the float payloads of "Wave.Progress".
class EventCounter {
  public:
    explicit EventCounter(std::vector<std::string> names);
    ~EventCounter();
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;

    int Count(const std::string& name) const;
    std::vector<std::string> order;
    std::vector<float> progress;

  private:
    struct Listener;
    std::vector<std::unique_ptr<Listener>> _listeners;
};

// The built-in game data with its enemies and waves replaced by a small table the tests know:
//   enemy 0 "Meatball": health 100, rate 20, speed 0.5, no loot
//   enemy 1 "Punk":     health 40, rate 5, loot chance 1, drop chance 0, bolt value 0.1 to 0.1
//   enemy 2 "JetMan":   health 60, rate 0 (an air enemy)
//   enemy 3 "Pyroman":  health 10, rate 0
//   enemy 4 "Truck":    health 300, rate 50
//   waves: [[0, 2]], [[1, 3, 2, 0.5, 4]], [[1, 4], [3, 2]]
//   "upgrade_enemy_bolts" at its level 0 value of 50
GameMasterData CombatGameData();

// A real engine with a data manager (fresh save, CombatGameData), the economy's managers and
// the combat's managers and templates as the game scene builds them, but no battlefield: no
// segments, buildings or workers unless a test makes them. Random is seeded with 1.
class CombatTest : public ::testing::Test {
  protected:
    CombatTest();
    ~CombatTest() override;

    SaveData& save() { return DataManager::Instance->data; }
    GameData& game() { return DataManager::Instance->gameData->gameData; }
    // Spawns an enemy of the id at a point, standing still (its tree and mover off).
    Enemy* SpawnAt(int32_t enemyId, platform::Vector3 position, int32_t behavior = 1);

    platform::Engine engine;
};

}  // namespace morvale::combat_testing
