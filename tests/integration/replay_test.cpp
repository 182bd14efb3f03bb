// Recorded runs played back with the real program: a bot's run replays to the same report and
// the same battlefield, a run on other game data is refused, and a damaged or cut file is refused
// or plays the part of it that is whole, never crashing and never touching the player's folder.

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "program_fixture.h"

namespace morvale {
namespace {

namespace fs = std::filesystem;
using testing_support::DataFolder;
using testing_support::ProgramProcess;
using testing_support::ProgramRun;
using testing_support::RunProgram;
using testing_support::RunPrograms;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The report without the one figure that follows the machine.
nlohmann::json Report(const fs::path& file) {
    std::ifstream in(file);
    nlohmann::json report = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (report.is_object()) {
        report.erase("wall_seconds");
    }
    return report;
}

std::vector<std::string> Recorded(const fs::path& data, const fs::path& out, const std::string& mode,
                                  int seed, double seconds) {
    return {"--headless",
            "--autoplay",
            mode,
            "--seed",
            std::to_string(seed),
            "--seconds",
            std::to_string(seconds),
            "--data-dir",
            data.string(),
            "--record",
            (out / "run.replay").string(),
            "--report",
            (out / "report.json").string(),
            "--dump-scene",
            (out / "scene.json").string()};
}

std::vector<std::string> Replayed(const fs::path& replay, const fs::path& out) {
    return {"--headless",
            "--replay",
            replay.string(),
            "--report",
            (out / "replayed-report.json").string(),
            "--dump-scene",
            (out / "replayed-scene.json").string()};
}

// The replay's own folder goes under TMPDIR: an empty one afterwards shows it was cleared away.
std::vector<std::string> InTemporary(const fs::path& folder) {
    return {"TMPDIR=" + folder.string()};
}

struct BotRun {
    const char* name;
    const char* mode;
    int seed;
    int seconds;
    // The run starts from the save an earlier run left, not from a new game.
    bool playedBefore;
    bool gameOver;
};

class ReplayOfABotRun : public ::testing::TestWithParam<BotRun> {};

TEST_P(ReplayOfABotRun, GivesTheSameReportAndBattlefieldAndLeavesThePlayersFolderAlone) {
    const BotRun& run = GetParam();
    DataFolder root(std::string("replay-") + run.name);
    const fs::path data = root / "data";
    const fs::path out = root / "out";
    const fs::path temporary = root / "tmp";
    fs::create_directories(data);
    fs::create_directories(out);
    fs::create_directories(temporary);
    if (run.playedBefore) {
        ProgramRun before = RunProgram({"--headless", "--autoplay", run.mode, "--seed", "99", "--seconds",
                                        "400", "--data-dir", data.string()});
        ASSERT_EQ(before.status, 0) << before.err;
    }
    ProgramRun recorded = RunProgram(Recorded(data, out, run.mode, run.seed, run.seconds));
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string save = ReadBytes(data / "morvale.dat");

    ProgramRun replayed = RunProgram(Replayed(out / "run.replay", out), InTemporary(temporary));
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.err, "");

    const nlohmann::json report = Report(out / "report.json");
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report, Report(out / "replayed-report.json"));
    EXPECT_EQ(report["game_overs"].get<int>() > 0, run.gameOver) << report.dump();
    EXPECT_GT(report["kills"].get<int>() + report["game_overs"].get<int>(), 0) << report.dump();
    EXPECT_EQ(ReadBytes(out / "scene.json"), ReadBytes(out / "replayed-scene.json"));
    EXPECT_EQ(ReadBytes(data / "morvale.dat"), save);
    EXPECT_TRUE(fs::is_empty(temporary));
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReplayOfABotRun,
                         ::testing::Values(BotRun{"first-game", "normal", 3, 900, false, false},
                                           BotRun{"played-before", "normal", 7, 1800, true, true},
                                           BotRun{"passive-loses", "passive", 1, 150, false, true}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

TEST(Replay, ARunRecordedOnOtherGameDataIsRefusedWithAClearMessage) {
    DataFolder root("replay-other-data");
    const fs::path data = root / "data";
    fs::create_directories(data);
    // A copy of the game data with one number changed, as a data server might have sent it.
    std::ifstream in(fs::path(MORVALE_SOURCE_DIR) / "assets" / "data.json");
    nlohmann::json document = nlohmann::json::parse(in);
    document["game_data"]["settings"]["tower_damage"] = 12;
    WriteBytes(data / "data.json", document.dump());

    ProgramRun recorded = RunProgram(Recorded(data, root.Path(), "normal", 5, 120));
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    ProgramRun replayed = RunProgram(Replayed(root / "run.replay", root.Path()));
    EXPECT_EQ(replayed.status, 2);
    EXPECT_NE(replayed.err.find("recorded on other game data"), std::string::npos) << replayed.err;
    EXPECT_FALSE(fs::exists(root / "replayed-report.json"));
}

// One recording, damaged in several ways.
TEST(Replay, ADamagedOrCutFileIsRefusedOrPlaysTheWholePartOfIt) {
    DataFolder root("replay-damaged");
    const fs::path data = root / "data";
    const fs::path shorter = root / "shorter";
    fs::create_directories(data / "long");
    fs::create_directories(data / "short");
    fs::create_directories(shorter);
    ProgramRun recorded = RunProgram(Recorded(data / "long", root.Path(), "normal", 4, 600));
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string whole = ReadBytes(root / "run.replay");
    const size_t records = whole.find("\nrecords\n");
    ASSERT_NE(records, std::string::npos);
    // The first record past 300 s of play, and the frame of the one before it: where a replay
    // damaged there must end.
    size_t past = records + 9;
    long long lastWhole = 0;
    while (past < whole.size() && std::stoll(whole.substr(past)) <= 300 * 60) {
        lastWhole = std::stoll(whole.substr(past));
        past = whole.find('\n', past) + 1;
    }
    ASSERT_LT(past, whole.size()) << "the bot did nothing after 300 s";
    ASSERT_GT(lastWhole, 0);
    // The same game, played up to that frame.
    ProgramRun played =
        RunProgram(Recorded(data / "short", shorter, "normal", 4, static_cast<double>(lastWhole) / 60.0));
    ASSERT_EQ(played.status, 0) << played.err;
    ASSERT_EQ(Report(shorter / "report.json")["frames"].get<long long>(), lastWhole);
    struct Damage {
        const char* name;
        std::string bytes;
        bool plays;
    };
    const std::vector<Damage> damages{
        {"empty", "", false},
        {"not a replay", "PK\x03\x04 some archive", false},
        {"a newer version", "morvale replay 99\n" + whole.substr(whole.find('\n') + 1), false},
        {"cut in the header", whole.substr(0, records / 2), false},
        {"a way out of the folder", "morvale replay 1\nseed 1\nstart 1 1\nfile 2 ../x\nab\nrecords\n", false},
        {"a file longer than the header", "morvale replay 1\nseed 1\nstart 1 1\nfile 99 x\nab\nrecords\n",
         false},
        {"cut in a line after 300 s", whole.substr(0, past + 3), true},
        {"a damaged line after 300 s", whole.substr(0, past) + "12 q 1 2\n" + whole.substr(past), true},
        {"frames going back after 300 s", whole.substr(0, past) + "5 d 1 1\n" + whole.substr(past), true},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        WriteBytes(root / "damaged.replay", damage.bytes);
        fs::remove(root / "replayed-report.json");
        fs::remove(root / "replayed-scene.json");
        ProgramRun run = RunProgram(Replayed(root / "damaged.replay", root.Path()));
        EXPECT_FALSE(run.err.empty());
        if (!damage.plays) {
            EXPECT_EQ(run.status, 2) << run.err;
            EXPECT_NE(run.err.find("cannot play the replay"), std::string::npos) << run.err;
            continue;
        }
        // The whole records before the damage play the game as it was up to the last of them.
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("is not whole"), std::string::npos) << run.err;
        EXPECT_EQ(Report(root / "replayed-report.json"), Report(shorter / "report.json"));
        EXPECT_EQ(ReadBytes(root / "replayed-scene.json"), ReadBytes(shorter / "scene.json"));
    }
}

// Every line is flushed as it is written: a run killed without warning leaves a file that plays.
TEST(Replay, ARecordingKilledMidRunStillPlaysUpToWhereItWas) {
    DataFolder root("replay-killed");
    const fs::path data = root / "data";
    fs::create_directories(data);
    ProgramProcess recording(Recorded(data, root.Path(), "normal", 6, 1e6));
    ASSERT_TRUE(recording.Started());
    // Until the bot has pressed a few times.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadBytes(root / "run.replay").size() < 2000 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    recording.Signal(SIGKILL);
    EXPECT_EQ(recording.Wait().status, 128 + SIGKILL);
    ProgramRun replayed = RunProgram(Replayed(root / "run.replay", root.Path()));
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_NE(replayed.err.find("is not whole"), std::string::npos) << replayed.err;
    const nlohmann::json report = Report(root / "replayed-report.json");
    ASSERT_TRUE(report.is_object());
    EXPECT_GT(report["frames"].get<long long>(), 0);
}

}  // namespace
}  // namespace morvale
