#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_manager.h"
#include "meta/ad_type.h"
#include "platform/engine.h"
#include "platform/recording_analytics_service.h"
#include "platform/simulated_ad_service.h"

namespace morvale::rewards_testing {

// Writes down every "Ad." event with its type ("Ad.Watched:Daily") and every other plain event
// it is told to hear.
class EventLog {
  public:
    EventLog();
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void ListenPlain(const std::string& name);
    int Count(const std::string& entry) const;

    std::vector<std::string> entries;

  private:
    struct Listener;
    std::vector<std::unique_ptr<Listener>> _listeners;
};

// Clears the broker before anything of a test listens.
struct BrokerReset {
    BrokerReset();
};

// The real game scene, built by its builder over the built-in game data and a save game the test
// owns, with the simulated advertisement service and analytics kept in memory. The data manager
// does not run: the test says when the data is loaded.
class RewardsTest : public ::testing::Test {
  protected:
    explicit RewardsTest(platform::SimulatedAdService::Mode mode = platform::SimulatedAdService::Mode::Ok);
    ~RewardsTest() override;

    // Builds the scene and says the data is loaded.
    void Load();
    void StepSeconds(double seconds);
    SaveData& save() { return DataManager::Instance->data; }
    GameData& game() { return DataManager::Instance->gameData->gameData; }
    int CountAnalytics(const std::string& name) const;

    BrokerReset reset;
    platform::SimulatedAdService ads;
    platform::RecordingAnalyticsService analytics;
    platform::Engine engine;
    EventLog log;
};

}  // namespace morvale::rewards_testing
