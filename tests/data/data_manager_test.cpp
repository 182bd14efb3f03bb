/*
 * Drives the game's start-up as the program runs it and checks what the data manager makes of the
 * save game, the cached game data and the server's answers. The start-up tests share one fixture,
 * which owns a temporary data folder, an HTTP client, an analytics recorder and the engine. A test
 * usually puts files into the folder, loads the start scene, steps frames and then compares memory
 * with what is on disk. A restart is played by replacing the engine over the same folder, so
 * references taken from the earlier run must not be used afterwards. The save is read in the first
 * stepped frame, not while the scene loads, and game data arrives some frames later.
 */
#include "data/data_manager.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/event_broker.h"
#include "core/game_translations.h"
#include "core/random_manager.h"
#include "data/advertisement_status.h"
#include "data/config.h"
#include "data/experience_manager.h"
#include "data/game_data_digest.h"
#include "data/game_data_reader.h"
#include "data/level_snapshot_source.h"
#include "data/quest_manager.h"
#include "data/quest_save_data.h"
#include "data/save_bounds.h"
#include "data/save_file.h"
#include "data/special_ability_data.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "data/wallet_manager.h"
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
#include "platform/time.h"

namespace morvale {
namespace {

// 8-4-4-4-12 upper-case hexadecimal digits.
bool IsUpperCaseGuid(const std::string& id) {
    // One index walks the text while the groups are counted off, so a full match ends at 36: 32
    // digits and 4 dashes.
    static constexpr size_t kGroups[] = {8, 4, 4, 4, 12};
    size_t at = 0;
    for (size_t group = 0; group < std::size(kGroups); ++group) {
        // The length is tested before the character is read, so a text that ends early fails here
        // instead of being read past its end. The increment steps over the dash.
        if (group > 0 && (at >= id.size() || id[at++] != '-')) {
            return false;
        }
        for (size_t digit = 0; digit < kGroups[group]; ++digit, ++at) {
            // The cast matters because the character tests are undefined for a negative char.
            // Digits are not lower case, so the second test turns away only a to f.
            if (at >= id.size() || !std::isxdigit(static_cast<unsigned char>(id[at])) ||
                std::islower(static_cast<unsigned char>(id[at]))) {
                return false;
            }
        }
    }
    // Text left over after the last group is refused, so a valid id with one character more does
    // not pass.
    return at == id.size();
}

using nrbf_testing::TempFolder;
using platform::Application;
using platform::DateTime;
using platform::FileIo;
using platform::SystemLanguage;
using testing_support::LocalDataServer;

// Changes the number in the built-in document's text and leaves every other byte alone, so the
// result still passes or fails for its version only. The pattern relies on the built-in copy being
// version 11; with another version the expectation fails.
std::string WithVersion(int version) {
    std::string text(BuiltInGameData());
    const std::string from = "\"version\": 11";
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos);
    return text.replace(at, from.size(), "\"version\": " + std::to_string(version));
}

// Reads cleanly, but the game cannot play it: the first enemy kind never moves.
std::string Unplayable(int version) {
    // Builds on WithVersion, so the version is acceptable and the standing enemy is what is left
    // to refuse. Only the first match is changed, and the text stays valid JSON.
    std::string text = WithVersion(version);
    const std::string from = "\"speed\": 0.35";
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos);
    return text.replace(at, from.size(), "\"speed\": 0");
}

// Plays well, but German lacks one text (it would show its key): no reason to refuse it.
std::string MissingATranslation(int version) {
    std::string text = WithVersion(version);
    const std::string from = "\"Get Worker\": \"Arbeiter holen\",";
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos);
    // The comma goes together with the key and its value; leaving it behind would break the JSON
    // and test something else.
    return text.erase(at, from.size());
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    // The name is kept as a pointer, so it has to outlive the object; the tests pass literals.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string because the text getenv points to may change once the variable
            // is set again.
            _old = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // A variable that was not set is removed again, which is different from leaving it set to
        // an empty text.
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

// Registers itself by address, so the destructor has to unregister with the same event, object and
// method, or the broker would keep a pointer to a dead object.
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
    // Runs after the members are constructed, so the folder that NewEngine points the application
    // to already exists.
    StartUp() { NewEngine(); }

    // Ends the current run and begins another. The folder is not emptied, so the new run finds the
    // files the last one left, as after a real restart. A DataManager reference from before the
    // call is no longer valid.
    void NewEngine() {
        engine.reset();
        engine.emplace();
        Application::SetPersistentDataPath(folder.Path().string());
    }

    // Loads the start scene at once and returns its data manager. No frame has been stepped yet,
    // so the save is still unread; a test that looks at loaded values steps at least one frame
    // first. An empty base means no server, and it is set before the scene loads so that the start
    // already uses it.
    DataManager& StartGame(const std::string& serverBase = "") {
        Config::SetBackendUrl(serverBase);
        // The scenes get pointers to the fixture's own client and recorder, which therefore have
        // to outlive the engine.
        RegisterScenes({.http = &http, .analytics = &analytics});
        engine->LoadSceneNow(kStartScene);
        return *DataManager::Instance;
    }

    // Until the game data is in place and the game scene has loaded; at wall pace while a
    // request or the scene load is under way, as the program runs.
    bool StepUntilLoaded() {
        // Measured on the real clock, so a start that hangs ends as a failed assertion after 30
        // seconds instead of blocking the test run.
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The instance is tested first because the next condition dereferences it. The second
        // "Data.Loaded" comes with the game scene, so waiting for it makes sure that the managers
        // there have had their chance to hear it.
        while (!(DataManager::Instance && DataManager::Instance->IsDataLoaded() &&
                 platform::SceneManager::GetActiveSceneName() == kGameScene && loaded.count >= 2)) {
            if (std::chrono::steady_clock::now() > limit) {
                return false;
            }
            engine->StepFrames(1);
            // Frames run far faster than real time here. The short sleep gives the request or
            // scene load time to finish; with nothing pending the loop runs on at full speed.
            if (platform::BackgroundWork::Pending() > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return true;
    }

    std::filesystem::path SavePath() const { return folder / "morvale.dat"; }
    std::filesystem::path JsonPath() const { return folder / "data.json"; }
    // A missing file reads as a text no case expects, so the comparison fails plainly instead of
    // dereferencing an empty optional.
    std::string Cached() const { return FileIo::ReadAllText(JsonPath()).value_or("<none>"); }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // engine and its scenes go while the client, the recorder, the counter and the folder are
    // still there.
    TempFolder folder;
    LoadedCounter loaded;
    platform::HttpClient http;
    platform::RecordingAnalyticsService analytics;
    // Optional so that NewEngine can end one engine before it builds the next within the same
    // test.
    std::optional<platform::Engine> engine;
};

// The game-data chain: the server's document, else the cached one, else the built-in copy;
// whatever is used is written back to the cache as it came.
struct ChainCase {
    // Becomes the last part of the test's name, which googletest limits to letters, digits and
    // underscores.
    const char* name;
    // A mode of the local server, "refused" for a port nobody listens on, "" for no server.
    std::string server;
    // What data.json holds before the start; without a value the file is not written, as on a
    // first start.
    std::optional<std::string> cache;
    int32_t version;
    // Whose exact text data.json must hold at the end, which also decides the expected
    // fingerprint.
    enum class Kept { Server, Cache, BuiltIn } kept;
};

// One server serves the whole suite, so its request log grows from case to case and a test has to
// compare it with the count from before its own start.
class GameDataChain : public StartUp, public testing::WithParamInterface<ChainCase> {
  protected:
    // The key of a document is the mode that also forms the first part of the request's path: a
    // base for "good" is asked for "/good/settings.php".
    static void SetUpTestSuite() {
        server = std::make_unique<LocalDataServer>();
        // The versions tell the sources apart: 12 is the server's, 13 the cache's and 11 the
        // built-in copy's. The server's 12 is lower than the cache's 13, so a good answer must win
        // by its place in the chain and not by the higher number.
        server->documents["good"] = WithVersion(12);
        // A well-formed document that is older than the built-in 11, so its version is the reason
        // for refusing it.
        server->documents["old"] = WithVersion(10);
        server->documents["garbage"] = "<html>Service Unavailable</html>";
        server->documents["unplayable"] = Unplayable(12);
        // Valid JSON, but past the size a game-data answer may have.
        server->documents["huge"] = WithVersion(12) + std::string(size_t{3} << 19, ' ');
        // One limit for the answer and the cache: a document of exactly that size is taken.
        std::string full = WithVersion(12);
        // Spaces after a JSON document are legal, so the padding changes the size and not the
        // meaning. The subtraction needs a document shorter than the limit, since an unsigned
        // difference would wrap round.
        server->documents["full"] = full + std::string(kMaxGameDataBytes - full.size(), ' ');
    }
    static void TearDownTestSuite() { server.reset(); }

    static std::unique_ptr<LocalDataServer> server;
};
std::unique_ptr<LocalDataServer> GameDataChain::server;

// Has to stay above the constants made from it, because objects in one source file are initialised
// in the order they are written.
const std::string kCache13 = WithVersion(13);
// Cut off in the middle of an object, so the parser fails before the version can count for
// anything.
const std::string kCacheNotJson = "{\"version\": 13, \"game_data\": {";
// One byte past the limit, while the server's "full" document is exactly at it; together they pin
// the boundary from both sides.
const std::string kCacheOverTheLimit = kCache13 + std::string(kMaxGameDataBytes + 1 - kCache13.size(), ' ');
// Valid JSON with an acceptable version, but with a text where a number belongs, so it gets past
// the parser and fails when the fields are read.
const std::string kCacheMisfit =
    "{\"version\": 13, \"game_data\": {\"settings\": {\"start_bolts\": \"many\"}}}";

// Runs one row of the table: lays out the cache, starts against the chosen server, then checks the
// version in memory, the text in data.json, its fingerprint and the requests the server saw.
TEST_P(GameDataChain, EndsWithTheGameDataInPlaceAndTheCopyInUseCached) {
    const ChainCase& c = GetParam();
    if (c.cache) {
        ASSERT_TRUE(FileIo::WriteAllText(JsonPath(), *c.cache));
    }
    // Three ways to start: no address at all, an address where the connection is refused, and the
    // local server with the mode in its path.
    std::string base = c.server.empty()        ? ""
                       : c.server == "refused" ? testing_support::RefusingBase()
                                               : server->Base(c.server);
    // Taken before the start, because earlier cases have already left their requests in the shared
    // log.
    size_t requestsBefore = server->SettingsRequests().size();
    DataManager& manager = StartGame(base);
    ASSERT_TRUE(StepUntilLoaded());

    ASSERT_TRUE(manager.gameData.has_value());
    EXPECT_EQ(manager.gameData->version, c.version);
    // Rebuilt from the same text that was served or cached, so the check covers bytes and not only
    // the version: a refused cache must have been replaced by the copy in use.
    std::string expected = c.kept == ChainCase::Kept::Server  ? server->documents[c.server]
                           : c.kept == ChainCase::Kept::Cache ? *c.cache
                                                              : std::string(BuiltInGameData());
    // Compared inside EXPECT_TRUE so that a failure prints one sentence and not two whole
    // documents.
    EXPECT_TRUE(Cached() == expected) << "data.json is not the copy in use";
    EXPECT_EQ(manager.gameDataDigest(), GameDataDigest::Of(expected)) << "the fingerprint is of another copy";
    EXPECT_EQ(loaded.count, 2) << "after the game data, and again with the game scene";

    std::vector<std::string> requests = server->SettingsRequests();
    // A refused connection does not reach the local server, so its log has to stay as it was, just
    // as with no address.
    if (c.server.empty() || c.server == "refused") {
        EXPECT_EQ(requests.size(), requestsBefore);
    } else {
        // One request even in the cases where the answer is bad or does not come: the start goes
        // on to the cache and does not ask again. The assertion also guards the call to back().
        ASSERT_EQ(requests.size(), requestsBefore + 1);
        EXPECT_EQ(requests.back(), "/" + c.server + "/settings.php?app=and.p1&user_id=" +
                                       *manager.data.userId + "&ver=" + MORVALE_VERSION);
    }
}

using Kept = ChainCase::Kept;
// The rows go along the chain. With "old" the server's 10 is refused and the cached 13 is used;
// with an unplayable 13 and no server the built-in 11 is used and also takes the refused file's
// place in the cache.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameDataChain,
    testing::Values(ChainCase{"GoodDocument", "good", kCache13, 12, Kept::Server},
                    ChainCase{"Version10RefusedForTheCache", "old", kCache13, 13, Kept::Cache},
                    ChainCase{"GarbageWithCache", "garbage", kCache13, 13, Kept::Cache},
                    ChainCase{"UnplayableRefusedForTheCache", "unplayable", kCache13, 13, Kept::Cache},
                    ChainCase{"UnplayableCacheWithoutServer", "", Unplayable(13), 11, Kept::BuiltIn},
                    ChainCase{"AMissingTranslationIsNoReasonToRefuse", "", MissingATranslation(13), 13,
                              Kept::Cache},
                    ChainCase{"GarbageWithoutCache", "garbage", std::nullopt, 11, Kept::BuiltIn},
                    ChainCase{"ServerErrorAndCacheNotJson", "missing", kCacheNotJson, 11, Kept::BuiltIn},
                    ChainCase{"RefusedConnection", "refused", kCache13, 13, Kept::Cache},
                    ChainCase{"NeverAnswersAndCacheMisfits", "hang", kCacheMisfit, 11, Kept::BuiltIn},
                    ChainCase{"OverSizeBody", "huge", kCache13, 13, Kept::Cache},
                    ChainCase{"BodyOfTheLimit", "full", kCache13, 12, Kept::Server},
                    ChainCase{"CacheOverTheLimit", "", kCacheOverTheLimit, 11, Kept::BuiltIn},
                    ChainCase{"NoServerGoesStraightToTheCache", "", kCache13, 13, Kept::Cache},
                    ChainCase{"OldCacheWithoutServer", "", WithVersion(10), 11, Kept::BuiltIn}),
    [](const testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST_F(StartUp, FirstStartWithoutNetworkUsesTheBuiltInCopyAndTheDeviceLanguage) {
    // Set before the start, because the device language is read while the new player's save is
    // made.
    ScopedEnv language("LC_ALL", "de_DE.UTF-8");
    DataManager& manager = StartGame();
    ASSERT_TRUE(StepUntilLoaded());

    // The expected start balances are read from the built-in document itself, so changing the
    // game's balance there does not break this test.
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

// The second run starts under a French locale, so the "de" at the end can only come from the save.
TEST_F(StartUp, ASecondStartCountsItAndKeepsThePlayersValues) {
    // Copied out of the first run, whose data manager is gone once the engine is replaced.
    std::string userId;
    {
        ScopedEnv language("LC_ALL", "de_DE.UTF-8");
        DataManager& manager = StartGame();
        ASSERT_TRUE(StepUntilLoaded());
        userId = *manager.data.userId;
        manager.data.bolts = 777;
        // The quit is the save point that puts the 777 bolts into the file; without it the second
        // run would not find them.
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

// The first-start fixes: a save of a player who never started the game gets its music and
// sounds back on and an id in place of an empty one; a returning player's choices stay.
TEST_F(StartUp, FirstStartFixesTurnSoundOnAndReplaceAnEmptyUserId) {
    struct Case {
        const char* name;
        int32_t appStarts;
        bool soundOn;
    };
    // Both rows begin with sound and music off and an empty id, and differ in the start count
    // alone. With 0 starts the sound comes back on and the count becomes 1; with 5 it stays off
    // and the count becomes 6. The id is replaced in both.
    for (const Case c : {Case{"never started", 0, true}, Case{"started before", 5, false}}) {
        SCOPED_TRACE(c.name);
        NewEngine();
        SaveData player;
        player.userId = "";
        player.appStarts = c.appStarts;
        player.allowMusic = false;
        player.allowSound = false;
        ASSERT_TRUE(SaveFile::Write(SavePath(), player));
        DataManager& manager = StartGame();
        // One frame is enough, since the save is read and mended in it; the game data is not
        // needed for these values.
        engine->StepFrames(1);
        EXPECT_EQ(manager.data.allowMusic, c.soundOn);
        EXPECT_EQ(manager.data.allowSound, c.soundOn);
        ASSERT_TRUE(manager.data.userId.has_value());
        EXPECT_TRUE(IsUpperCaseGuid(*manager.data.userId)) << *manager.data.userId;
        EXPECT_EQ(manager.data.appStarts, c.appStarts + 1);
    }
}

// A save written while a broken document paid out: the balances come back as numbers the
// wallet can hold, and what is a number stays.
TEST_F(StartUp, BalancesThatAreNoNumbersAreMendedAtLoad) {
    SaveData player;
    // Marks a player who already has the start balances, so that the values below are judged and
    // not replaced by those of a new player.
    player.userInited = true;
    player.bolts = std::numeric_limits<float>::infinity();
    player.drops = std::nanf("");
    player.badges = -4;
    player.exp = 12;
    ASSERT_TRUE(SaveFile::Write(SavePath(), player));
    DataManager& manager = StartGame();
    engine->StepFrames(1);
    // Infinity becomes the largest balance, while a value that is no number and the -4 badges both
    // become 0. The 12 experience points are in range and come through unchanged.
    EXPECT_EQ(manager.data.bolts, WalletManager::kMaxBalance);
    EXPECT_EQ(manager.data.drops, 0);
    EXPECT_EQ(manager.data.badges, 0);
    EXPECT_EQ(manager.data.exp, 12);
}

// Every number of a hostile save is held at load to what the game can play, and the held
// number is what the next save writes: a wave, level or stock of two thousand million would
// overflow at the next wave or level, a negative one spawns enemies no tower shoots or forbids
// every wall, experience that is no number stops for good.
TEST_F(StartUp, EveryNumberOfAHostileSaveIsHeldToWhatTheGameCanPlay) {
    // Constant expressions, so the lambdas in the table can use them without capturing them.
    constexpr int32_t kHuge = std::numeric_limits<int32_t>::max();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Makes a damage function that appends one upgrade entry. The id and level are captured by
    // value because the parameters are gone by the time the function runs.
    const auto upgrade = [](std::string id, int32_t level) {
        return [id, level](SaveData& save) {
            save.upgradeSaveData.push_back(std::make_shared<UpgradeSaveData>(UpgradeSaveData{id, level, -1}));
        };
    };
    // Reads the first entry, the one the damage function added to an empty list, so the load has
    // to keep its place.
    const auto upgradeLevel = [](const SaveData& save) {
        return double(save.upgradeSaveData.front()->level);
    };
    // Looks the top level up in the document the run has loaded, so the expectation follows the
    // game data. If the upgrade is missing it gives -1, which no level held at 0 or above can
    // equal.
    const auto towerDamageTop = [](const GameData& data) {
        for (const UpgradeData& upgrade : data.upgrades) {
            if (upgrade.id == "tower_damage") {
                return double(upgrade.MaxLevel());
            }
        }
        return -1.0;
    };
    const auto fixed = [](double value) { return [value](const GameData&) { return value; }; };
    // A row damages a save, reads one number back and states the expected value. Everything passes
    // through double, which holds an int32 or a float exactly, so whole counts and amounts share
    // one comparison.
    struct Case {
        const char* name;
        std::function<void(SaveData&)> damage;
        std::function<double(const SaveData&)> read;
        std::function<double(const GameData&)> expected;
    };
    // Rows come in pairs where a value can fail at both ends, such as wave -5 held at 0 and the
    // int32 maximum held at kMaxCount. The start count ends one below the int32 maximum, so one
    // more start can still be added without overflow. An upgrade the document does not know keeps
    // its 12, as there is no top level to hold it to.
    const Case cases[] = {
        {"wave far too high", [](SaveData& s) { s.wave = kHuge; },
         [](const SaveData& s) { return double(s.wave); }, fixed(SaveBounds::kMaxCount)},
        {"wave below zero", [](SaveData& s) { s.wave = -5; },
         [](const SaveData& s) { return double(s.wave); }, fixed(0)},
        {"level far too high", [](SaveData& s) { s.expLevel = kHuge; },
         [](const SaveData& s) { return double(s.expLevel); }, fixed(SaveBounds::kMaxCount)},
        {"level below zero", [](SaveData& s) { s.expLevel = -3; },
         [](const SaveData& s) { return double(s.expLevel); }, fixed(0)},
        {"wall stock far too high", [](SaveData& s) { s.wallsRemaining = kHuge; },
         [](const SaveData& s) { return double(s.wallsRemaining); }, fixed(SaveBounds::kMaxCount)},
        {"wall stock below zero", [](SaveData& s) { s.wallsRemaining = -7; },
         [](const SaveData& s) { return double(s.wallsRemaining); }, fixed(0)},
        {"experience no number", [](SaveData& s) { s.exp = kNaN; },
         [](const SaveData& s) { return double(s.exp); }, fixed(0)},
        {"experience endless", [](SaveData& s) { s.exp = kInfinity; },
         [](const SaveData& s) { return double(s.exp); }, fixed(SaveBounds::kMaxAmount)},
        {"experience below zero", [](SaveData& s) { s.exp = -1; },
         [](const SaveData& s) { return double(s.exp); }, fixed(0)},
        {"boost seconds below zero", [](SaveData& s) { s.timerSpeed = -10; },
         [](const SaveData& s) { return double(s.timerSpeed); }, fixed(0)},
        {"boost seconds far too many", [](SaveData& s) { s.timerSpeed = kHuge; },
         [](const SaveData& s) { return double(s.timerSpeed); }, fixed(SaveBounds::kMaxCount)},
        {"boost factor unknown", [](SaveData& s) { s.speedBoost = 7; },
         [](const SaveData& s) { return double(s.speedBoost); }, fixed(1)},
        {"play time no number", [](SaveData& s) { s.timeTotal = kNaN; },
         [](const SaveData& s) { return double(s.timeTotal); }, fixed(0)},
        {"starts at the last countable", [](SaveData& s) { s.appStarts = kHuge; },
         [](const SaveData& s) { return double(s.appStarts); }, fixed(kHuge - 1)},
        {"segments past the map", [](SaveData& s) { s.segmentSpawned = kHuge; },
         [](const SaveData& s) { return double(s.segmentSpawned); },
         [](const GameData& data) { return double(data.segments.size()) - 1; }},
        {"segments unlocked below zero", [](SaveData& s) { s.segmentUnlocked = -2; },
         [](const SaveData& s) { return double(s.segmentUnlocked); }, fixed(0)},
        {"upgrade past its top", upgrade("tower_damage", kHuge), upgradeLevel, towerDamageTop},
        {"upgrade below zero", upgrade("tower_damage", -4), upgradeLevel, fixed(0)},
        {"upgrade the document does not know", upgrade("not_in_this_document", 12), upgradeLevel, fixed(12)},
        {"special ability bought many times",
         [](SaveData& s) {
             // Level 9 comes back as 1, because a special ability is either bought or not.
             s.specialAbilitySaveData.push_back(
                 std::make_shared<SpecialAbilitySaveData>(SpecialAbilitySaveData{"sniper_rof", 9, 0}));
         },
         [](const SaveData& s) { return double(s.specialAbilitySaveData.front()->level); }, fixed(1)},
        {"special ability below zero",
         [](SaveData& s) {
             s.specialAbilitySaveData.push_back(
                 std::make_shared<SpecialAbilitySaveData>(SpecialAbilitySaveData{"sniper_rof", -9, 0}));
         },
         [](const SaveData& s) { return double(s.specialAbilitySaveData.front()->level); }, fixed(0)},
        {"calendar days of no calendar",
         [](SaveData& s) {
             // Three entries that name no run of days. The number of entries is kept and the
             // contents are renumbered, so the load must turn this into 0, 1, 2.
             s.dailyRewardsClaimed = {5, 99, -1};
         },
         [](const SaveData& s) {
             for (size_t day = 0; day < s.dailyRewardsClaimed.size(); ++day) {
                 // A day that does not match its place gives -1, so a list with the right length
                 // and wrong contents still fails against the expected 3.
                 if (s.dailyRewardsClaimed[day] != static_cast<int32_t>(day)) {
                     return -1.0;
                 }
             }
             return double(s.dailyRewardsClaimed.size());
         },
         fixed(3)},
        {"worker reward taken in the far future",
         [](SaveData& s) { s.workerReward = platform::DateTime(platform::DateTime::MaxTicks); },
         [](const SaveData& s) { return s.workerReward <= platform::DateTime::Now() ? 1.0 : 0.0; }, fixed(1)},
        {"library reward taken in the far future",
         [](SaveData& s) { s.libraryReward = platform::DateTime(platform::DateTime::MaxTicks); },
         [](const SaveData& s) { return s.libraryReward <= platform::DateTime::Now() ? 1.0 : 0.0; },
         fixed(1)},
        {"quest counter no number",
         [](SaveData& s) {
             // A counter that is no number could not be compared with a quest's goal or counted
             // up, so it has to start again from 0.
             s.questCounterSaveData.push_back(
                 std::make_shared<QuestCounterSaveData>(QuestCounterSaveData{"kills", kNaN}));
         },
         [](const SaveData& s) { return double(s.questCounterSaveData.front()->current); }, fixed(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewEngine();
        SaveData player;
        // A player who is already set up and has started before, so neither the start balances nor
        // the first-start fixes touch the value under test.
        player.userInited = true;
        player.appStarts = 1;
        // Comes after the neutral values above, since a row may damage one of them, as the start
        // count's row does.
        c.damage(player);
        ASSERT_TRUE(SaveFile::Write(SavePath(), player));
        DataManager& manager = StartGame();
        // The whole load is needed here and not only the first frame, because limits such as an
        // upgrade's top level and the last segment come from the game data.
        ASSERT_TRUE(StepUntilLoaded());
        const double expected = c.expected(manager.gameData->gameData);
        EXPECT_EQ(c.read(manager.data), expected);
        // Saving and reading back shows that the held number reaches the file and is not only
        // corrected in memory.
        ASSERT_TRUE(manager.Save());
        SaveFile::ReadResult saved = SaveFile::Read(SavePath());
        ASSERT_EQ(saved.status, SaveFile::Status::Loaded);
        EXPECT_EQ(c.read(saved.data), expected) << "the next save holds the held number";
    }
}

// Play time is real time: the game speed (the speed-up, a stopped game) does not change it.
TEST_F(StartUp, PlayTimeCountsRealSecondsWhateverTheGameSpeed) {
    DataManager& manager = StartGame();
    ASSERT_TRUE(StepUntilLoaded());
    // Scaled time would give 10, 16 and 0 seconds for these speeds; the expected answer is 10 for
    // each of them.
    for (float speed : {1.0f, 1.6f, 0.0f}) {
        platform::Time::SetTimeScale(speed);
        float before = manager.data.timeTotal;
        // Frames are stepped at 60 to the second, so 600 of them make the ten seconds.
        engine->StepFrames(600);  // ten seconds of real time
        EXPECT_EQ(manager.data.timeTotal - before, 10) << "at speed " << speed;
    }
    // The time scale is global, so it is put back for whatever runs next.
    platform::Time::SetTimeScale(1.0f);
}

// The real start-up reaches the game scene's managers with "Data.Loaded": the experience goal
// and the quests' notification are in place without anyone raising it by hand.
struct ManagersHeard {
    // Listens from its construction on, so it has to exist before the game starts; events raised
    // during the start-up are not repeated for a late listener.
    ManagersHeard() {
        EventBroker::RegisterEvent("Exp.Update", this, &ManagersHeard::OnExp);
        EventBroker::RegisterEvent("Quest.Claimable", this, &ManagersHeard::OnClaimable);
    }
    // The broker holds the object's address, so both registrations have to end before the object
    // does.
    ~ManagersHeard() {
        EventBroker::UnregisterEvent("Exp.Update", this, &ManagersHeard::OnExp);
        EventBroker::UnregisterEvent("Quest.Claimable", this, &ManagersHeard::OnClaimable);
    }
    void OnExp() { ++expUpdates; }
    void OnClaimable(bool value) { claimable.push_back(value); }
    int expUpdates = 0;
    std::vector<bool> claimable;
};

TEST_F(StartUp, TheStartUpsDataLoadedReachesTheGameScenesManagers) {
    ManagersHeard heard;
    int& expUpdates = heard.expUpdates;
    std::vector<bool>& claimable = heard.claimable;
    SaveData player;
    player.expLevel = 1;
    // A quest step that is not claimed yet, which the quest manager has to announce as claimable
    // once it hears that the data is loaded.
    player.questSaveData = {std::make_shared<QuestSaveData>(QuestSaveData{"waves_finished", 0, false})};
    ASSERT_TRUE(SaveFile::Write(SavePath(), player));

    StartGame();
    ASSERT_TRUE(StepUntilLoaded());

    // Asserted before the pointers are used below, so a manager missing from the game scene ends
    // the test instead of crashing it.
    ASSERT_TRUE(ExperienceManager::Instance && QuestManager::Instance && RandomManager::Instance);
    // At least one, because the start-up may bring the update more than once; what counts is that
    // it came without the test raising an event.
    EXPECT_GE(expUpdates, 1);
    EXPECT_GT(ExperienceManager::Instance->NextGoal(), 0);
    EXPECT_EQ(ExperienceManager::Instance->NextGoal(), ExperienceManager::Instance->GetBadgesGoal());
    // Guards back(), which must not be called on an empty list. The last value is checked because
    // it is the state the listeners are left with.
    ASSERT_FALSE(claimable.empty());
    EXPECT_TRUE(claimable.back()) << "the unclaimed step of the save";
}

// "Language.Changed" after the settings set a new language switches every lookup to it.
TEST_F(StartUp, ALanguageChangeSwitchesTheTexts) {
    ScopedEnv language("LC_ALL", "de_DE.UTF-8");
    DataManager& manager = StartGame();
    ASSERT_TRUE(StepUntilLoaded());
    EXPECT_EQ(GameTranslations::t("Tasks"), "Aufgaben");
    // Setting the field alone does not switch the texts; the event after it makes the lookups
    // follow.
    manager.data.currentLanguage = "fr";
    EventBroker::ExecuteEvent("Language.Changed");
    EXPECT_EQ(GameTranslations::CurrentLanguage(), "fr");
    EXPECT_EQ(GameTranslations::t("Tasks"), "Tâches");
    // The placeholder {0} takes the first argument, so the wave number 7 appears inside the French
    // text.
    EXPECT_EQ(GameTranslations::t("Complete WAVE {0}", 7), "Terminez la VAGUE 7");
}

// Levels bought in one run are there in the next: a shared upgrade and the special ability of
// one tower, which another tower of the same kind does not share.
TEST_F(StartUp, UpgradeAndTowerAbilityLevelsSurviveAQuitAndARestart) {
    {
        StartGame();
        ASSERT_TRUE(StepUntilLoaded());
        // Raised twice from level 0, which is why the second run expects 2.
        UpgradeManager::Instance->GetUpgrade("workers")->UpgradeLevel();
        UpgradeManager::Instance->GetUpgrade("workers")->UpgradeLevel();
        // A tower works on its own clone that carries its building's number; the shared ability in
        // the manager belongs to no building and must stay at level 0.
        SpecialAbilityData tower = UpgradeManager::Instance->GetSpecialAbility("sniper_rof")->Clone();
        tower._building = 4;
        // Enough of both currencies that the purchase cannot fail for want of funds.
        DataManager::Instance->data.bolts = 1e6f;
        DataManager::Instance->data.drops = 1e3f;
        ASSERT_TRUE(tower.BuyIncrease());
        Application::NotifyQuit();
    }
    NewEngine();
    StartGame();
    ASSERT_TRUE(StepUntilLoaded());
    EXPECT_EQ(UpgradeManager::Instance->GetUpgrade("workers")->GetLevel(), 2);
    // A fresh clone knows nothing of the earlier run, so the level 1 for building 4 has to come
    // from the save. Building 5 and the shared ability, asked the same way, still answer 0.
    SpecialAbilityData again = UpgradeManager::Instance->GetSpecialAbility("sniper_rof")->Clone();
    again._building = 4;
    EXPECT_EQ(again.GetLevel(), 1);
    SpecialAbilityData other = UpgradeManager::Instance->GetSpecialAbility("sniper_rof")->Clone();
    other._building = 5;
    EXPECT_EQ(other.GetLevel(), 0);
    EXPECT_EQ(UpgradeManager::Instance->GetSpecialAbility("sniper_rof")->GetLevel(), 0);
}

// An unreadable save gives a new save game at once, and the old file is kept beside it.
TEST_F(StartUp, AnUnreadableSaveIsKeptAsCorruptAndReplacedByANewSave) {
    // The bytes of a genuine save, written and read back in a folder of its own so that the test's
    // folder still has no save. They are returned as a copy before that folder is removed.
    std::vector<uint8_t> real = [] {
        TempFolder scratch;
        SaveFile::Write(scratch / "morvale.dat", nrbf_testing::BasicSaveData());
        return *FileIo::ReadAllBytes(scratch / "morvale.dat");
    }();
    // Three ways to be unreadable: nothing at all, text that is no save, and a genuine save cut in
    // half, which begins correctly and fails later.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> damaged{
        {"zero length", {}},
        {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'}},
        {"truncated", std::vector<uint8_t>(real.begin(), real.begin() + static_cast<long>(real.size() / 2))},
    };
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        NewEngine();
        // Replaces the new save that the previous row left behind, so each start meets exactly
        // these bytes.
        ASSERT_TRUE(FileIo::WriteAllBytes(SavePath(), bytes));
        DataManager& manager = StartGame();
        engine->StepFrames(1);

        // The copies are listed with the latest last, which the check by index after the loop also
        // relies on.
        std::vector<std::filesystem::path> rescued = SaveFile::RescuedCopies(SavePath());
        ASSERT_FALSE(rescued.empty());
        EXPECT_EQ(FileIo::ReadAllBytes(rescued.back()), bytes);
        SaveFile::ReadResult written = SaveFile::Read(SavePath());
        // The new save is already on disk after one frame, without a quit or a pause to write it.
        ASSERT_EQ(written.status, SaveFile::Status::Loaded);
        EXPECT_EQ(written.data.userId, manager.data.userId);
        EXPECT_EQ(manager.data.appStarts, 1);
        EXPECT_FALSE(Application::isQuitRequested());
    }
    // Each unreadable save of the row is still there.
    std::vector<std::filesystem::path> rescued = SaveFile::RescuedCopies(SavePath());
    // One copy for each damaged save: a later rescue must not overwrite an earlier one, and the
    // order of the copies follows the order of the rows.
    ASSERT_EQ(rescued.size(), damaged.size());
    for (size_t i = 0; i < damaged.size(); ++i) {
        EXPECT_EQ(FileIo::ReadAllBytes(rescued[i]), damaged[i].second) << damaged[i].first;
    }
}

// A save that cannot be read for another reason than its contents, or an unreadable one that
// cannot be moved aside, is left exactly as it is: the run says why and quits with a failure
// status, and neither the save point at quit nor anything else writes over it.
TEST_F(StartUp, ASaveThatCannotBeReadOrMovedAsideIsLeftAloneAndTheRunRefused) {
    // The last field is a part of the message on stderr that tells the two refusals apart.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* told;
    };
    const std::vector<Case> cases{
        {"a link leading round in a circle",
         [&] {
             // Two links that point at each other: something is there under the save's name, but
             // opening it fails, so its contents cannot be judged.
             std::filesystem::create_symlink(folder / "morvale.loop", SavePath());
             std::filesystem::create_symlink(SavePath(), folder / "morvale.loop");
         },
         "cannot read the save game"},
        {"unreadable in a folder that cannot be written",
         [&] {
             // The file is written first, since the next step takes away the right to write into
             // the folder.
             ASSERT_TRUE(FileIo::WriteAllText(SavePath(), "damaged"));
             // Reading and entering stay allowed, so the damaged save can be read and recognised;
             // renaming it needs write permission on the folder and fails.
             std::filesystem::permissions(
                 folder.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         },
         "cannot be moved aside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Finds the permission case by the word "folder" in its name, so renaming that case would
        // change what is skipped for root.
        if (std::string(c.name).find("folder") != std::string::npos && geteuid() == 0) {
            continue;  // root writes into any folder
        }
        NewEngine();
        std::filesystem::remove(SavePath());
        c.prepare();
        // Looks at the entry itself without following it, so for the circle it tells of a link and
        // the later check can see that the link was not replaced by a file.
        auto before = std::filesystem::symlink_status(SavePath()).type();
        // Kept as an optional, so "cannot be read" is also a state that has to be the same
        // afterwards.
        std::optional<std::vector<uint8_t>> bytes = FileIo::ReadAllBytes(SavePath());

        ::testing::internal::CaptureStderr();
        DataManager& manager = StartGame();
        engine->StepFrames(3);
        // The quit is a save point like any other, and it is raised here to show that a refused
        // run does not write even then.
        Application::NotifyQuit();
        std::string told = ::testing::internal::GetCapturedStderr();
        // Given back before the checks, so that the link below and in the end the temporary folder
        // can be removed.
        std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);

        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        EXPECT_NE(told.find(SavePath().string()), std::string::npos) << told;
        EXPECT_TRUE(Application::isQuitRequested());
        EXPECT_EQ(Application::exitStatus(), DataManager::kSaveUnusableStatus);
        EXPECT_FALSE(manager.IsDataLoaded());
        EXPECT_FALSE(manager.Save());
        EXPECT_EQ(std::filesystem::symlink_status(SavePath()).type(), before);
        EXPECT_EQ(FileIo::ReadAllBytes(SavePath()), bytes);
        EXPECT_TRUE(SaveFile::RescuedCopies(SavePath()).empty());
        // Only this half of the circle is removed here; the save's own entry goes at the start of
        // the next round or with the folder.
        std::filesystem::remove(folder / "morvale.loop");
    }
}

// Temporaries of an interrupted write (ours only) are gone once the game has started.
TEST_F(StartUp, LitterOfInterruptedWritesIsRemovedAtStart) {
    // The first two names end in six characters after ".tmp-" and are removed. "short" has only
    // five, so that file does not match the pattern and stays, as does the unrelated one.
    for (const char* name :
         {".morvale.dat.tmp-a1B2c3", ".data.json.tmp-XyZ789", ".morvale.dat.tmp-short", "notes.txt"}) {
        ASSERT_TRUE(FileIo::WriteAllText(folder / name, "left"));
    }
    StartGame();
    ASSERT_TRUE(StepUntilLoaded());
    EXPECT_FALSE(FileIo::Exists(folder / ".morvale.dat.tmp-a1B2c3"));
    EXPECT_FALSE(FileIo::Exists(folder / ".data.json.tmp-XyZ789"));
    EXPECT_TRUE(FileIo::Exists(folder / ".morvale.dat.tmp-short"));
    EXPECT_TRUE(FileIo::Exists(folder / "notes.txt"));
}

// A level whose answers the test sets through public fields. Whether it has buildings follows from
// the list, so the two cannot contradict each other.
class ScriptedLevel : public LevelSnapshotSource {
  public:
    bool HasBuildings() const override { return !buildings.empty(); }
    std::vector<BuildingSaveData> Buildings() const override { return buildings; }
    std::vector<WorkerSaveData> IdleWorkers() const override { return workers; }
    bool HasWaveManager() const override { return true; }
    bool IsWaveActive() const override { return waveActive; }
    // A fixed number that comes back in the quit report as "workers=3", which shows that the
    // report asked the level source.
    int32_t WorkerCount() const override { return 3; }

    std::vector<BuildingSaveData> buildings;
    std::vector<WorkerSaveData> workers;
    bool waveActive = false;
};

// Reports an advertisement as showing or not, as the test decides, without one being played.
class ScriptedAds : public AdvertisementStatus {
  public:
    bool IsShowingAd() const override { return showing; }
    bool showing = false;
};

// The save holds its buildings by pointer; copying the pointed-to values lets two lists be
// compared by content and not by address.
std::vector<BuildingSaveData> Buildings(const SaveData& data) {
    std::vector<BuildingSaveData> buildings;
    for (const auto& building : data.buildingSaveData) {
        buildings.push_back(*building);
    }
    return buildings;
}

// Looks at the end only, because the beginning of a report holds the user id and the version.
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
    // The five switches set the scene, and the last two fields say what the pause must do: take a
    // new level snapshot and send a quit report.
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
    // Snapshot and report are independent: a running wave stops the snapshot but not the report, a
    // showing advertisement stops the report but not the snapshot. A level without buildings gets
    // neither. Registering no advertisement status at all, as the first and fourth rows do, must
    // not keep the game from saving.
    const Case cases[] = {
        {"no level", false, false, false, false, false, false, false},
        {"between waves", true, false, true, true, false, true, true},
        {"during a wave", true, true, true, true, false, false, true},
        {"between waves with no buildings", true, false, false, false, false, false, false},
        {"while an advertisement shows", true, false, true, true, true, true, false},
    };
    LocalDataServer server;
    // The two buildings differ in every value but their state and tower type, so the one found in
    // the file tells whether the old snapshot stayed or a new one was taken.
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
            // The manager gets pointers to objects local to this round, so they are unregistered
            // at its end, before they go out of scope.
            manager.RegisterLevelSource(&level);
        }
        if (c.ads) {
            manager.RegisterAdvertisementStatus(&ads);
        }
        // Set after the load, so that the earlier snapshot is in memory and would be written
        // unless a new one replaces it.
        manager.data.buildingSaveData = {std::make_shared<BuildingSaveData>(old)};
        manager.data.workerSaveData.clear();
        // A value unrelated to the level: finding it in the file shows that the pause saved even
        // where no snapshot was taken.
        manager.data.bolts = 4242;
        // The server is shared by the rows, so only the reports after this count belong to the
        // current one.
        size_t reportsBefore = server.StatsRequests().size();

        Application::NotifyPause(true);
        // The report is sent in the background; draining waits for it so that the server's log can
        // be read.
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
    // The report's "level" is the wave, so this 4 comes back as "level=4".
    manager.data.wave = 4;

    Application::NotifyQuit();
    http.Drain(1.0);

    SaveFile::ReadResult saved = SaveFile::Read(SavePath());
    ASSERT_EQ(saved.status, SaveFile::Status::Loaded);
    EXPECT_EQ(saved.data.bolts, 31);
    std::vector<std::string> reports = server.StatsRequests();
    // Asserted before the first report is used; a second one would mean that a single quit was
    // told twice.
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
    // No frame lies between the start and the quit, so the manager still holds default values and
    // has to know that they are not the player's.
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

    // Kept so that the limit can be put back; only the soft limit is lowered below, since an
    // ordinary process may not raise a lowered hard limit again.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a file grows past the limit. Ignored, it lets
    // the write fail with an error, which is the case to test.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = manager.Save();
    // Put back before the expectations, so that a failure message written to a log file does not
    // run into the 100 bytes itself.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(FileIo::ReadAllBytes(SavePath()), before);
}

// A failing save is told once on stderr, not at every save point, and the next save point tries
// again: once the disk takes it, the game's state is in the file.
TEST_F(StartUp, AFailingSaveIsToldOnceAndTriedAgainAtTheNextSavePoint) {
    DataManager& manager = StartGame();
    ASSERT_TRUE(StepUntilLoaded());
    ASSERT_TRUE(manager.Save());
    std::vector<uint8_t> before = *FileIo::ReadAllBytes(SavePath());
    // A change that exists only in memory until a save succeeds, so it shows at the end whether
    // the retry wrote the current state.
    manager.data.bolts = 4321;

    // A folder in the save's place: nothing can be renamed over it, whoever runs the test.
    std::filesystem::path aside = folder / "kept.dat";
    std::filesystem::rename(SavePath(), aside);
    std::filesystem::create_directory(SavePath());
    ASSERT_TRUE(FileIo::WriteAllText(SavePath() / "inside", "x"));
    ::testing::internal::CaptureStderr();
    // Three save points fail in a row: a direct save, a pause and a level save. Their shared
    // output must hold the message once.
    bool first = manager.Save();
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    bool third = manager.SaveLevel();
    std::string told = ::testing::internal::GetCapturedStderr();
    // The folder is taken away and the good file put back under its name, so from here on the disk
    // accepts a save again.
    std::filesystem::remove_all(SavePath());
    std::filesystem::rename(aside, SavePath());

    EXPECT_FALSE(first);
    EXPECT_FALSE(third);
    EXPECT_EQ(FileIo::ReadAllBytes(SavePath()), before);
    size_t at = told.find("cannot write the save game");
    ASSERT_NE(at, std::string::npos) << told;
    // Searching on from just behind the first match would find a second message if there were one.
    EXPECT_EQ(told.find("cannot write the save game", at + 1), std::string::npos) << told;

    EXPECT_TRUE(manager.Save());
    EXPECT_EQ(SaveFile::Read(SavePath()).data.bolts, 4321);
}

TEST_F(StartUp, DailyRewardIsClaimableADayAfterTheLastClaim) {
    DataManager& manager = StartGame();
    EXPECT_TRUE(manager.CanClaimDaily()) << "a new player never claimed";
    manager.data.lastDailyRewardClaimed = DateTime::Now();
    EXPECT_FALSE(manager.CanClaimDaily());
    // One second more than the whole wait, so the result does not hang on the exact boundary.
    manager.data.lastDailyRewardClaimed = DateTime::Now().AddSeconds(-manager.TimeReward() - 1);
    EXPECT_TRUE(manager.CanClaimDaily());
}

TEST_F(StartUp, FrameRateFollowsThePerformanceChoice) {
    DataManager& manager = StartGame();
    // Only the choice 60 asks for 60 frames. The other values, 30 and 120 included, fall back to
    // -1 and are not passed on as they are.
    for (auto [performance, rate] : {std::pair{60, 60}, {-1, -1}, {30, -1}, {120, -1}}) {
        manager.data.performance = performance;
        manager.SetFrameRate();
        EXPECT_EQ(Application::targetFrameRate(), rate) << performance;
    }
}

TEST(DefaultLanguage, EachSystemLanguageHasItsCodeAndTheRestAreEnglish) {
    // The codes are the game's own and not always the ISO ones, such as "jp" or "ua", and
    // traditional Chinese has a code apart from the other two.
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
    // Walks the enumeration by number, so it relies on Unknown being its last value. A language
    // added before it is expected to be English until it gets a line in the table.
    for (int32_t value = 0; value <= static_cast<int32_t>(SystemLanguage::Unknown); ++value) {
        auto language = static_cast<SystemLanguage>(value);
        auto found = named.find(language);
        EXPECT_EQ(DataManager::LanguageCode(language), found != named.end() ? found->second : "en") << value;
    }
}

}  // namespace
}  // namespace morvale
