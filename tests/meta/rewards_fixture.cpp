/*
 * Builds the world the reward tests share: data and analytics managers made by hand around an
 * empty save and the built-in game data, a simulated advertisement service, and a log of broker
 * events as text. A test constructs the fixture, adjusts the save, then calls Load to bring up the
 * game scene and announce the data. The broker and the default service are global, so the
 * destructor clears both for the next test.
 */
#include "meta/rewards_fixture.h"

#include <algorithm>
#include <cmath>

#include "core/event_broker.h"
#include "data/game_data_reader.h"
#include "game/scenes.h"
#include "meta/ads_manager.h"
#include "meta/analytics_manager.h"
#include "platform/game_object.h"
#include "platform/random.h"

namespace morvale::rewards_testing {

// The callbacks are not told which event they answer, so each listener carries its event's name.
struct EventLog::Listener {
    EventLog* log = nullptr;
    std::string name;
    void Ad(AdType type) { log->entries.push_back(name + ":" + std::to_string(static_cast<int>(type))); }
    void Plain() { log->entries.push_back(name); }
};

EventLog::EventLog() {
    for (const char* state : {"Loaded", "Watched", "Closed", "FailedToLoad", "FailedToShow"}) {
        // Each listener is allocated on its own, so the address given to the broker stays valid
        // when the vector grows.
        _listeners.push_back(std::make_unique<Listener>(Listener{this, std::string("Ad.") + state}));
        EventBroker::RegisterEvent<AdType>(_listeners.back()->name, _listeners.back().get(), &Listener::Ad);
    }
}

EventLog::~EventLog() = default;

void EventLog::ListenPlain(const std::string& name) {
    _listeners.push_back(std::make_unique<Listener>(Listener{this, name}));
    EventBroker::RegisterEvent(name, _listeners.back().get(), &Listener::Plain);
}

int EventLog::Count(const std::string& entry) const {
    return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
}

BrokerReset::BrokerReset() {
    EventBroker::ResetForTesting();
}

RewardsTest::RewardsTest(platform::SimulatedAdService::Mode mode) : ads(mode) {
    // A fixed seed gives every test the same random draws on each run.
    platform::Random::InitState(3);
    AdsManager::defaultService = &ads;
    auto* dataManager = platform::GameObject::Create("DataManager")->AddComponent<DataManager>();
    dataManager->SetEnabled(false);
    dataManager->data = SaveData();
    dataManager->gameData = std::move(ReadGameData(BuiltInGameData()).data);
    auto* analyticsManager =
        platform::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    analyticsManager->service = &analytics;
    RegisterScenes();
}

RewardsTest::~RewardsTest() {
    AdsManager::defaultService = nullptr;
    EventBroker::ResetForTesting();
}

void RewardsTest::Load() {
    engine.LoadSceneNow(kGameScene);
    engine.StepFrames(1);
    EventBroker::ExecuteEvent("Data.Loaded");
}

void RewardsTest::StepSeconds(double seconds) {
    // Sixty frames make a second; rounding to the nearest keeps 1.1 s at 66 frames whatever the
    // floating-point error.
    engine.StepFrames(static_cast<int32_t>(std::lround(seconds * 60.0)));
}

int RewardsTest::CountAnalytics(const std::string& name) const {
    return static_cast<int>(std::count_if(analytics.events.begin(), analytics.events.end(),
                                          [&](const auto& event) { return event.name == name; }));
}

}  // namespace morvale::rewards_testing
