#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/game_data.h"
#include "data/save_data.h"
#include "platform/engine.h"

namespace morvale::economy_testing {

// Writes down, in order, every raise of the events it listens to: "Wallet.Update" for a plain
// raise, "Library.Upgrade=true" for a flag, "Upgrade.workers(level 4)" for an upgrade or special
// ability payload (with the level it has at that moment).
class EventLog {
  public:
    EventLog();
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void Listen(const std::string& name);
    void ListenFlag(const std::string& name);
    void ListenUpgrade(const std::string& name);
    void ListenSpecialAbility(const std::string& name);

    std::vector<std::string> entries;

  private:
    struct Listener;
    Listener& Add(const std::string& name);
    std::vector<std::unique_ptr<Listener>> _listeners;
};

// The small document the economy tests play with.
//   price tables: bolts {10, 20, 30, 40, 50}, drops {0, 4, 10}, badges {1, 2, 3}
//   badges goal {100, 200}
//   upgrades: "tower_damage" (library; bolts from index 2, step 1; badges from index 0, step 1;
//             value 0, +5 per level up to 50), "tower_range" (library; bolts and badges from
//             index 0, step 1; value 100, +5 up to 110), "workers" (troops; bolts from index 0,
//             step 1; value 3, +1 up to 25), "hut_capacity" (hut)
//   special ability: "sniper_rof" (sniper; 20 bolts and 4 drops)
//   quests: "build_huts" (goals 10 and 25; rewards 100 bolts + 1 drop, 250 bolts + 2 drops),
//           "waves_finished" (goal 3)
GameMasterData TestGameData();

// A real engine with a data manager that holds TestGameData() and a fresh save game, and the game
// scene built by its real builder, so the economy's managers are the scene's single instances.
// The broker is cleared around each test so that no listener outlives it.
class EconomyTest : public ::testing::Test {
  protected:
    EconomyTest();
    ~EconomyTest() override;

    SaveData& save() { return DataManager::Instance->data; }
    GameData& game() { return DataManager::Instance->gameData->gameData; }

    platform::Engine engine;
    EventLog log;
};

}  // namespace morvale::economy_testing
