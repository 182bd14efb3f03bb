#include "data/data_manager.h"

#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/event_broker.h"
#include "core/game_translations.h"
#include "data/advertisement_status.h"
#include "data/config.h"
#include "data/game_data_reader.h"
#include "data/level_snapshot_source.h"
#include "data/save_file.h"
#include "game/scenes.h"
#include "integration/local_data_server.h"
#include "nrbf_fixture.h"
#include "platform/application.h"
#include "platform/background_work.h"
#include "platform/engine.h"
#include "platform/file_io.h"
#include "platform/http_client.h"
#include "platform/recording_analytics_service.h"
#include "platform/scene_manager.h"

namespace morvale {
namespace {

// 8-4-4-4-12 upper-case hexadecimal digits.
bool IsUpperCaseGuid(const std::string& id) {
    static constexpr size_t kGroups[] = {8, 4, 4, 4, 12};
    size_t at = 0;
    for (size_t group = 0; group < std::size(kGroups); ++group) {
        if (group > 0 && (at >= id.size() || id[at++] != '-')) {
            return false;
        }
        for (size_t digit = 0; digit < kGroups[group]; ++digit, ++at) {
            if (at >= id.size() || !std::isxdigit(static_cast<unsigned char>(id[at])) ||
                std::islower(static_cast<unsigned char>(id[at]))) {
                return false;
            }
        }
    }
    return at == id.size();
}

using nrbf_testing::TempFolder;
using platform::Application;
using platform::DateTime;
using platform::FileIo;
using platform::SystemLanguage;
using testing_support::LocalDataServer;

std::string WithVersion(int version) {
    std::string text(BuiltInGameData());
    const std::string from = "\"version\": 11";
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos);
    return text.replace(at, from.size(), "\"version\": " + std::to_string(version));
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

  private:
    const char* _name;
    std::optional<std::string> _old;
};

struct LoadedCounter {
    LoadedCounter() { EventBroker::RegisterEvent("Data.Loaded", this, &LoadedCounter::OnLoaded); }
    ~LoadedCounter() { EventBroker::UnregisterEvent("Data.Loaded", this, &LoadedCounter::OnLoaded); }
    void OnLoaded() { ++count; }
    int count = 0;
};

// The program's start: the start scene with this test's HTTP client and analytics recorder,
// over a temporary persistent data folder.
class StartUp : public testing::Test {
  protected:
    StartUp() { NewEngine(); }

    void NewEngine() {
        engine.reset();
        engine.emplace();
        Application::SetPersistentDataPath(folder.Path().string());
    }

    DataManager& StartGame(const std::string& serverBase = "") {
        Config::SetBackendUrl(serverBase);
        RegisterScenes({.http = &http, .analytics = &analytics});
        engine->LoadSceneNow(kStartScene);
        return *DataManager::Instance;
    }

    // Until the game data is in place and the game scene has loaded; at wall pace while a
    // request or the scene load is under way, as the program runs.
    bool StepUntilLoaded() {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!(DataManager::Instance && DataManager::Instance->IsDataLoaded() &&
                 platform::SceneManager::GetActiveSceneName() == kGameScene && loaded.count >= 2)) {
            if (std::chrono::steady_clock::now() > limit) {
                return false;
            }
            engine->StepFrames(1);
            if (platform::BackgroundWork::Pending() > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return true;
    }

    std::filesystem::path SavePath() const { return folder / "morvale.dat"; }
    std::filesystem::path JsonPath() const { return folder / "data.json"; }
    std::string Cached() const { return FileIo::ReadAllText(JsonPath()).value_or("<none>"); }

    TempFolder folder;
    LoadedCounter loaded;
    platform::HttpClient http;
    platform::RecordingAnalyticsService analytics;
    std::optional<platform::Engine> engine;
};

// The game-data chain: the server's document, else the cached one, else the built-in copy;
// whatever is used is written back to the cache as it came.
struct ChainCase {
    const char* name;
    // A mode of the local server, "refused" for a port nobody listens on, "" for no server.
    std::string server;
    std::optional<std::string> cache;
    int32_t version;
    enum class Kept { Server, Cache, BuiltIn } kept;
};

class GameDataChain : public StartUp, public testing::WithParamInterface<ChainCase> {
  protected:
    static void SetUpTestSuite() {
        server = std::make_unique<LocalDataServer>();
        server->documents["good"] = WithVersion(12);
        server->documents["old"] = WithVersion(10);
        server->documents["garbage"] = "<html>Service Unavailable</html>";
        // Valid JSON, but past the size a game-data answer may have.
        server->documents["huge"] = WithVersion(12) + std::string(size_t{3} << 19, ' ');
    }
    static void TearDownTestSuite() { server.reset(); }

    static std::unique_ptr<LocalDataServer> server;
};
std::unique_ptr<LocalDataServer> GameDataChain::server;

const std::string kCache13 = WithVersion(13);
const std::string kCacheNotJson = "{\"version\": 13, \"game_data\": {";
const std::string kCacheMisfit =
    "{\"version\": 13, \"game_data\": {\"settings\": {\"start_bolts\": \"many\"}}}";

TEST_P(GameDataChain, EndsWithTheGameDataInPlaceAndTheCopyInUseCached) {
    const ChainCase& c = GetParam();
    if (c.cache) {
        ASSERT_TRUE(FileIo::WriteAllText(JsonPath(), *c.cache));
    }
    std::string base = c.server.empty()        ? ""
                       : c.server == "refused" ? testing_support::RefusingBase()
                                               : server->Base(c.server);
    size_t requestsBefore = server->SettingsRequests().size();
    DataManager& manager = StartGame(base);
    ASSERT_TRUE(StepUntilLoaded());

    ASSERT_TRUE(manager.gameData.has_value());
    EXPECT_EQ(manager.gameData->version, c.version);
    std::string expected = c.kept == ChainCase::Kept::Server  ? server->documents[c.server]
                           : c.kept == ChainCase::Kept::Cache ? *c.cache
                                                              : std::string(BuiltInGameData());
    EXPECT_TRUE(Cached() == expected) << "data.json is not the copy in use";
    EXPECT_EQ(loaded.count, 2) << "after the game data, and again with the game scene";

    std::vector<std::string> requests = server->SettingsRequests();
    if (c.server.empty() || c.server == "refused") {
        EXPECT_EQ(requests.size(), requestsBefore);
    } else {
        ASSERT_EQ(requests.size(), requestsBefore + 1);
        EXPECT_EQ(requests.back(), "/" + c.server + "/settings.php?app=and.p1&user_id=" +
                                       *manager.data.userId + "&ver=" + MORVALE_VERSION);
    }
}

using Kept = ChainCase::Kept;
INSTANTIATE_TEST_SUITE_P(
    Cases, GameDataChain,
    testing::Values(ChainCase{"GoodDocument", "good", kCache13, 12, Kept::Server},
                    ChainCase{"Version10RefusedForTheCache", "old", kCache13, 13, Kept::Cache},
                    ChainCase{"GarbageWithCache", "garbage", kCache13, 13, Kept::Cache},
                    ChainCase{"GarbageWithoutCache", "garbage", std::nullopt, 11, Kept::BuiltIn},
                    ChainCase{"ServerErrorAndCacheNotJson", "missing", kCacheNotJson, 11, Kept::BuiltIn},
                    ChainCase{"RefusedConnection", "refused", kCache13, 13, Kept::Cache},
                    ChainCase{"NeverAnswersAndCacheMisfits", "hang", kCacheMisfit, 11, Kept::BuiltIn},
                    ChainCase{"OverSizeBody", "huge", kCache13, 13, Kept::Cache},
                    ChainCase{"NoServerGoesStraightToTheCache", "", kCache13, 13, Kept::Cache},
                    ChainCase{"OldCacheWithoutServer", "", WithVersion(10), 11, Kept::BuiltIn}),
    [](const testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST_F(StartUp, FirstStartWithoutNetworkUsesTheBuiltInCopyAndTheDeviceLanguage) {
    ScopedEnv language("LC_ALL", "de_DE.UTF-8");
    DataManager& manager = StartGame();
    ASSERT_TRUE(StepUntilLoaded());

    const SettingsData settings = ReadGameData(BuiltInGameData()).data->gameData.settings;
    EXPECT_EQ(manager.gameData->version, 11);
    EXPECT_TRUE(Cached() == BuiltInGameData());
    EXPECT_TRUE(manager.data.userInited);
    EXPECT_EQ(manager.data.bolts, settings.startBolts);
    EXPECT_EQ(manager.data.drops, settings.startDrops);
    EXPECT_EQ(manager.data.currentLanguage, "de");
    EXPECT_EQ(GameTranslations::CurrentLanguage(), "de");
    EXPECT_EQ(manager.data.appStarts, 1);
    ASSERT_TRUE(manager.data.userId.has_value());
    EXPECT_TRUE(IsUpperCaseGuid(*manager.data.userId)) << *manager.data.userId;
    EXPECT_EQ(analytics.userId, *manager.data.userId);
    EXPECT_TRUE(Application::screenNeverSleeps());
}

TEST_F(StartUp, ASecondStartCountsItAndKeepsThePlayersValues) {
    std::string userId;
    {
        ScopedEnv language("LC_ALL", "de_DE.UTF-8");
        DataManager& manager = StartGame();
        ASSERT_TRUE(StepUntilLoaded());
        userId = *manager.data.userId;
        manager.data.bolts = 777;
        Application::NotifyQuit();
    }
    NewEngine();
    ScopedEnv language("LC_ALL", "fr_FR.UTF-8");
    DataManager& manager = StartGame();
    ASSERT_TRUE(StepUntilLoaded());
    EXPECT_EQ(manager.data.appStarts, 2);
    EXPECT_EQ(manager.data.userId, userId);
    EXPECT_EQ(manager.data.bolts, 777);
    EXPECT_EQ(manager.data.currentLanguage, "de");
}

// An unreadable save gives a new save game at once, and the old file is kept beside it.
TEST_F(StartUp, AnUnreadableSaveIsKeptAsCorruptAndReplacedByANewSave) {
    std::vector<uint8_t> real = [] {
        TempFolder scratch;
        SaveFile::Write(scratch / "morvale.dat", nrbf_testing::BasicSaveData());
        return *FileIo::ReadAllBytes(scratch / "morvale.dat");
    }();
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> damaged{
        {"zero length", {}},
        {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'}},
        {"truncated", std::vector<uint8_t>(real.begin(), real.begin() + static_cast<long>(real.size() / 2))},
    };
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        NewEngine();
        ASSERT_TRUE(FileIo::WriteAllBytes(SavePath(), bytes));
        DataManager& manager = StartGame();
        engine->StepFrames(1);

        EXPECT_EQ(FileIo::ReadAllBytes(SaveFile::CorruptPath(SavePath())), bytes);
        SaveFile::ReadResult written = SaveFile::Read(SavePath());
        ASSERT_EQ(written.status, SaveFile::Status::Loaded);
        EXPECT_EQ(written.data.userId, manager.data.userId);
        EXPECT_EQ(manager.data.appStarts, 1);
    }
}

class ScriptedLevel : public LevelSnapshotSource {
  public:
    bool HasBuildings() const override { return !buildings.empty(); }
    std::vector<BuildingSaveData> Buildings() const override { return buildings; }
    std::vector<WorkerSaveData> IdleWorkers() const override { return workers; }
    bool HasWaveManager() const override { return true; }
    bool IsWaveActive() const override { return waveActive; }
    int32_t WorkerCount() const override { return 3; }

    std::vector<BuildingSaveData> buildings;
    std::vector<WorkerSaveData> workers;
    bool waveActive = false;
};

class ScriptedAds : public AdvertisementStatus {
  public:
    bool IsShowingAd() const override { return showing; }
    bool showing = false;
};

std::vector<BuildingSaveData> Buildings(const SaveData& data) {
    std::vector<BuildingSaveData> buildings;
    for (const auto& building : data.buildingSaveData) {
        buildings.push_back(*building);
    }
    return buildings;
}

int CountEnding(const std::vector<std::string>& requests, const std::string& end) {
    int count = 0;
    for (const std::string& request : requests) {
        count += request.ends_with(end) ? 1 : 0;
    }
    return count;
}

// Going to the background saves; between waves with a new level snapshot first, during a wave
// (or with no level at all) without one, so that the wave's start stays the restart point.
TEST_F(StartUp, PauseSavesWithASnapshotOnlyBetweenWaves) {
    struct Case {
        const char* name;
        bool level;
        bool waveActive;
        bool buildings;
        bool ads;
        bool adShowing;
        bool newSnapshot;
        bool quitReport;
    };
    const Case cases[] = {
        {"no level", false, false, false, false, false, false, false},
        {"between waves", true, false, true, true, false, true, true},
        {"during a wave", true, true, true, true, false, false, true},
        {"between waves with no buildings", true, false, false, false, false, false, false},
        {"while an advertisement shows", true, false, true, true, true, true, false},
    };
    LocalDataServer server;
    const BuildingSaveData old{2, BuildingState::Active, BuildingType::Tower, TowerTypes::Normal, 1};
    const BuildingSaveData now{5, BuildingState::Active, BuildingType::Hut, TowerTypes::Normal, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewEngine();
        DataManager& manager = StartGame(server.Base("pause"));
        ASSERT_TRUE(StepUntilLoaded());
        ScriptedLevel level;
        ScriptedAds ads;
        level.waveActive = c.waveActive;
        ads.showing = c.adShowing;
        if (c.buildings) {
            level.buildings = {now};
            level.workers = {{0, 1.5f, -2.0f}};
        }
        if (c.level) {
            manager.RegisterLevelSource(&level);
        }
        if (c.ads) {
            manager.RegisterAdvertisementStatus(&ads);
        }
        manager.data.buildingSaveData = {std::make_shared<BuildingSaveData>(old)};
        manager.data.workerSaveData.clear();
        manager.data.bolts = 4242;
        size_t reportsBefore = server.StatsRequests().size();

        Application::NotifyPause(true);
        http.Drain(1.0);

        SaveFile::ReadResult saved = SaveFile::Read(SavePath());
        ASSERT_EQ(saved.status, SaveFile::Status::Loaded);
        EXPECT_EQ(saved.data.bolts, 4242);
        EXPECT_EQ(Buildings(saved.data), std::vector{c.newSnapshot ? now : old});
        EXPECT_EQ(saved.data.workerSaveData.size(), c.newSnapshot ? 1u : 0u);
        std::vector<std::string> reports = server.StatsRequests();
        reports.erase(reports.begin(), reports.begin() + static_cast<long>(reportsBefore));
        EXPECT_EQ(reports.size(), c.quitReport ? 1u : 0u);
        EXPECT_EQ(CountEnding(reports, "&workers=3&type=quit"), c.quitReport ? 1 : 0);
        manager.UnregisterLevelSource(&level);
        manager.UnregisterAdvertisementStatus(&ads);
    }
}

TEST_F(StartUp, QuitSavesAndSendsTheQuitReport) {
    LocalDataServer server;
    DataManager& manager = StartGame(server.Base("quit"));
    ASSERT_TRUE(StepUntilLoaded());
    manager.data.bolts = 31;
    manager.data.wave = 4;

    Application::NotifyQuit();
    http.Drain(1.0);

    SaveFile::ReadResult saved = SaveFile::Read(SavePath());
    ASSERT_EQ(saved.status, SaveFile::Status::Loaded);
    EXPECT_EQ(saved.data.bolts, 31);
    std::vector<std::string> reports = server.StatsRequests();
    ASSERT_EQ(reports.size(), 1u);
    // The game scene starts with the workforce of the "workers" upgrade: three.
    EXPECT_EQ(reports[0], "/quit/stats.php?app=and.p1&user_id=" + *manager.data.userId +
                              "&ver=" + MORVALE_VERSION + "&duration=0&level=4&workers=3&type=quit");
}

// A quit before the data manager's first frame has read nothing: it must not write a fresh
// save game over the player's.
TEST_F(StartUp, AQuitBeforeTheSaveIsReadLeavesTheFileAlone) {
    SaveData player;
    player.userId = "PLAYER";
    player.bolts = 99;
    ASSERT_TRUE(SaveFile::Write(SavePath(), player));
    StartGame();
    Application::NotifyQuit();
    EXPECT_EQ(SaveFile::Read(SavePath()).data, player);
}

// The disk refusing the write (here: a file size limit) costs the new save, never the old one.
TEST_F(StartUp, AFailedSaveKeepsThePreviousFile) {
    DataManager& manager = StartGame();
    ASSERT_TRUE(StepUntilLoaded());
    ASSERT_TRUE(manager.Save());
    std::vector<uint8_t> before = *FileIo::ReadAllBytes(SavePath());
    manager.data.bolts = 5;

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = manager.Save();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(FileIo::ReadAllBytes(SavePath()), before);
}

TEST_F(StartUp, DailyRewardIsClaimableADayAfterTheLastClaim) {
    DataManager& manager = StartGame();
    EXPECT_TRUE(manager.CanClaimDaily()) << "a new player never claimed";
    manager.data.lastDailyRewardClaimed = DateTime::Now();
    EXPECT_FALSE(manager.CanClaimDaily());
    manager.data.lastDailyRewardClaimed = DateTime::Now().AddSeconds(-manager.TimeReward() - 1);
    EXPECT_TRUE(manager.CanClaimDaily());
}

TEST_F(StartUp, FrameRateFollowsThePerformanceChoice) {
    DataManager& manager = StartGame();
    for (auto [performance, rate] : {std::pair{60, 60}, {-1, -1}, {30, -1}, {120, -1}}) {
        manager.data.performance = performance;
        manager.SetFrameRate();
        EXPECT_EQ(Application::targetFrameRate(), rate) << performance;
    }
}

TEST(DefaultLanguage, EachSystemLanguageHasItsCodeAndTheRestAreEnglish) {
    const std::map<SystemLanguage, std::string_view> named{
        {SystemLanguage::Chinese, "cn"},
        {SystemLanguage::ChineseSimplified, "cn"},
        {SystemLanguage::ChineseTraditional, "c1"},
        {SystemLanguage::Finnish, "fi"},
        {SystemLanguage::French, "fr"},
        {SystemLanguage::German, "de"},
        {SystemLanguage::Italian, "it"},
        {SystemLanguage::Japanese, "jp"},
        {SystemLanguage::Korean, "kr"},
        {SystemLanguage::Norwegian, "no"},
        {SystemLanguage::Polish, "pl"},
        {SystemLanguage::Portuguese, "pt"},
        {SystemLanguage::Russian, "ru"},
        {SystemLanguage::Slovenian, "si"},
        {SystemLanguage::Spanish, "es"},
        {SystemLanguage::Swedish, "se"},
        {SystemLanguage::Ukrainian, "ua"},
    };
    for (int32_t value = 0; value <= static_cast<int32_t>(SystemLanguage::Unknown); ++value) {
        auto language = static_cast<SystemLanguage>(value);
        auto found = named.find(language);
        EXPECT_EQ(DataManager::LanguageCode(language), found != named.end() ? found->second : "en") << value;
    }
}

}  // namespace
}  // namespace morvale
