/*
 * Runs the analytics manager alone in a fresh engine and reads back what came out of it. Named
 * events go to an analytics service, here a recorder or the local file, while stats reports go
 * over HTTP to a local data server. A test creates the manager, steps frames to let time pass,
 * then drains the HTTP client before it looks at the server's requests, because reports are sent
 * in the background. The server, client and recorder outlive an engine swapped by NewEngine, so
 * reports are counted as differences.
 */
#include "meta/analytics_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/config.h"
#include "data/data_manager.h"
#include "data/level_snapshot_source.h"
#include "integration/local_data_server.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/file_io.h"
#include "platform/game_object.h"
#include "platform/http_client.h"
#include "platform/local_analytics_service.h"
#include "platform/recording_analytics_service.h"
#include "platform/time.h"

namespace morvale {
namespace {

using platform::Application;
using platform::Engine;
using platform::GameObject;
using testing_support::LocalDataServer;

// The process id keeps test processes running side by side apart, and the counter does the same
// for objects within one process.
class TempFolder {
  public:
    TempFolder() {
        static std::atomic<int> counter{0};
        _path = std::filesystem::path(MORVALE_BINARY_DIR) / "test-tmp" /
                ("analytics-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids come round again, so a folder left by a run that never reached its
        // destructor is emptied first. For a missing path this does nothing.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() { std::filesystem::remove_all(_path); }
    const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
};

// Matches only the end of a request, so it relies on the type being the last parameter of the
// query.
int CountEnding(const std::vector<std::string>& requests, const std::string& end) {
    int count = 0;
    for (const std::string& request : requests) {
        count += request.ends_with(end) ? 1 : 0;
    }
    return count;
}

// An analytics manager on its own (no data manager, so no game-data request), reporting to a
// local data server.
class AnalyticsManagerTest : public testing::Test {
  protected:
    AnalyticsManagerTest() { NewEngine(); }

    void NewEngine() {
        // The old engine is gone before the next is constructed, so two never exist at once.
        engine.reset();
        engine.emplace();
        Application::SetPersistentDataPath(folder.Path().string());
        Config::SetBackendUrl(server.Base("stats"));
    }

    // As the start scene builds it: the services are in place before the manager wakes.
    AnalyticsManager& Create(platform::AnalyticsService* service) {
        // The scope closes only on return, so both assignments below still fall inside it.
        Engine::ConstructionScope scope(*engine);
        GameObject* object = GameObject::Create("AnalyticsManager");
        auto* manager = object->AddComponent<AnalyticsManager>();
        manager->http = &http;
        manager->service = service;
        return *manager;
    }

    // The automatic reports that have reached the server.
    int InvokeReports() {
        http.Drain(1.0);
        return CountEnding(server.StatsRequests(), "&type=invoke");
    }

    // Members are destroyed from the bottom up: the engine goes first, while the client and
    // recorder its manager points to still live, and the folder goes last.
    TempFolder folder;
    LocalDataServer server;
    platform::HttpClient http;
    platform::RecordingAnalyticsService recorder;
    std::optional<Engine> engine;
};

TEST_F(AnalyticsManagerTest, FirstFrameSwitchesCollectionOnAndLogsTheLogin) {
    AnalyticsManager& manager = Create(&recorder);
    // Set before the first frame, so the login logged in that frame already carries the id.
    manager.SetUserId("PLAYER-1");
    EXPECT_FALSE(recorder.enabled);
    engine->StepFrames(1);
    EXPECT_TRUE(recorder.enabled);
    manager.LogEvent("wave_start");
    manager.LogEvent("claim_daily", "daily", 3);
    using Event = platform::RecordingAnalyticsService::Event;
    // An event logged by name alone has no parameter and the value 0. Comparing whole lists also
    // checks the order and that nothing else was logged.
    EXPECT_EQ(recorder.events, (std::vector<Event>{{"login", std::nullopt, 0, "PLAYER-1"},
                                                   {"wave_start", std::nullopt, 0, "PLAYER-1"},
                                                   {"claim_daily", "daily", 3, "PLAYER-1"}}));
}

TEST_F(AnalyticsManagerTest, WithoutAServiceTheEventsGoToTheLocalFile) {
    AnalyticsManager& manager = Create(nullptr);
    engine->StepFrames(1);
    manager.LogEvent("wave_end");
    // Read straight after LogEvent, so the event must be on disk by the time that call returns.
    std::optional<std::string> lines =
        platform::FileIo::ReadAllText(folder.Path() / platform::LocalAnalyticsService::FileName);
    ASSERT_TRUE(lines.has_value());
    EXPECT_NE(lines->find("\"name\":\"login\""), std::string::npos);
    EXPECT_NE(lines->find("\"name\":\"wave_end\""), std::string::npos);
}

// Every 60 s of real time, however fast the game runs (or when it is stopped).
TEST_F(AnalyticsManagerTest, ReportsEverySixtySecondsOfRealTimeWhateverTheGameSpeed) {
    for (float speed : {1.0f, 1.6f, 0.0f}) {
        SCOPED_TRACE(speed);
        NewEngine();
        // The server still holds the reports of the earlier speeds: the second round starts from
        // 2, the third from 4.
        int before = InvokeReports();
        platform::Time::SetTimeScale(speed);
        Create(&recorder);
        // The first frame starts the manager; the minute counts from there.
        engine->StepFrames(1 + 59 * 60);
        EXPECT_EQ(InvokeReports() - before, 0) << "at 59 s";
        // Sixty frames make a second, so this step goes from 59 s to 60 s, where the first report
        // falls due.
        engine->StepFrames(60);
        EXPECT_EQ(InvokeReports() - before, 1) << "at 60 s";
        engine->StepFrames(59 * 60);
        EXPECT_EQ(InvokeReports() - before, 1) << "at 119 s";
        engine->StepFrames(60);
        EXPECT_EQ(InvokeReports() - before, 2) << "at 120 s";
    }
}

// A level with nothing in it but six workers, the one number the report takes from it here.
class ScriptedWorkers : public LevelSnapshotSource {
  public:
    bool HasBuildings() const override { return false; }
    std::vector<BuildingSaveData> Buildings() const override { return {}; }
    std::vector<WorkerSaveData> IdleWorkers() const override { return {}; }
    bool HasWaveManager() const override { return false; }
    bool IsWaveActive() const override { return false; }
    int32_t WorkerCount() const override { return 6; }
};

TEST_F(AnalyticsManagerTest, AReportCarriesWholeSecondsOfPlayTheWaveAndTheWorkers) {
    AnalyticsManager& manager = Create(&recorder);
    auto* data = GameObject::Create("DataManager")->AddComponent<DataManager>();
    data->data.userId = "5F2B1C3E-0A4D-4E6F-8B9A-112233445566";
    data->data.timeTotal = 125.7f;
    data->data.wave = 7;
    // No level is registered yet, so this report says 0 workers; the one after RegisterLevelSource
    // says 6.
    manager.SendStats("&type=completed");
    ScriptedWorkers workers;
    data->RegisterLevelSource(&workers);
    manager.SendStats("&type=failed");
    // The source is a local that dies before the fixture's engine does, so the data manager must
    // let go of it here.
    data->UnregisterLevelSource(&workers);
    http.Drain(1.0);

    // The 125.7 s played are cut to 125, not rounded to 126. The text given to SendStats is
    // appended as it stands, after the workers.
    const std::string query =
        "/stats/stats.php?app=and.p1&user_id=5F2B1C3E-0A4D-4E6F-8B9A-112233445566&ver=" +
        std::string(MORVALE_VERSION) + "&duration=125&level=7";
    // Reports are fire-and-forget and run side by side: they may reach the server in any order.
    EXPECT_THAT(server.StatsRequests(), ::testing::UnorderedElementsAre(query + "&workers=0&type=completed",
                                                                        query + "&workers=6&type=failed"));
}

}  // namespace
}  // namespace morvale
