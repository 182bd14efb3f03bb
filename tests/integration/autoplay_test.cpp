// Real runs of the player bot: the same seed plays the same game, and the save an autoplay run
// leaves behind is one .NET's BinaryFormatter reads, holding what the run showed at its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/save_file.h"
#include "dot_net_fixture.h"
#include "program_fixture.h"

namespace morvale {
namespace {

namespace fs = std::filesystem;
using testing_support::DataFolder;
using testing_support::DotNet;
using testing_support::ProgramRun;
using testing_support::RunProgram;
using testing_support::RunPrograms;

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

std::vector<std::string> AutoplayRun(const fs::path& folder, int seed, double seconds) {
    return {"--headless",
            "--autoplay",
            "normal",
            "--seed",
            std::to_string(seed),
            "--seconds",
            std::to_string(seconds),
            "--data-dir",
            folder.string(),
            "--report",
            (folder / "report.json").string(),
            "--dump-scene",
            (folder / "scene.json").string()};
}

// A player who has played before, so that both runs start from the very same file.
void WriteStartingSave(const fs::path& folder) {
    SaveData save;
    save.userId = "SAME-SEED-PLAYER";
    fs::create_directories(folder);
    ASSERT_TRUE(SaveFile::Write(folder / "morvale.dat", save));
}

// The fields that follow the clock rather than the game: play time and the reward dates.
SaveData WithoutClock(SaveData save) {
    save.timeTotal = 0;
    save.workerReward = {};
    save.libraryReward = {};
    save.lastDailyRewardClaimed = {};
    return save;
}

TEST(Autoplay, TwoRunsWithTheSameSeedPlayTheSameGame) {
    DataFolder root("autoplay-same-seed");
    const fs::path first = root / "first";
    const fs::path second = root / "second";
    WriteStartingSave(first);
    WriteStartingSave(second);

    const std::vector<ProgramRun> runs =
        RunPrograms({AutoplayRun(first, 3, 1200), AutoplayRun(second, 3, 1200)}, 2);
    for (const ProgramRun& run : runs) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
    }

    nlohmann::json reports[] = {ReadJson(first / "report.json"), ReadJson(second / "report.json")};
    ASSERT_TRUE(reports[0].is_object() && reports[1].is_object());
    EXPECT_GE(reports[0]["waves_completed"].get<int>(), 3) << reports[0].dump();
    EXPECT_GT(reports[0]["kills"].get<int>(), 0);
    EXPECT_GT(reports[0]["wall_seconds"].get<double>(), 0);
    for (nlohmann::json& report : reports) {
        report.erase("wall_seconds");
    }
    EXPECT_EQ(reports[0], reports[1]);
    // Every figure on the battlefield at the end, to the last coordinate.
    EXPECT_EQ(ReadJson(first / "scene.json"), ReadJson(second / "scene.json"));

    SaveFile::ReadResult saves[] = {SaveFile::Read(first / "morvale.dat"),
                                    SaveFile::Read(second / "morvale.dat")};
    ASSERT_EQ(saves[0].status, SaveFile::Status::Loaded);
    ASSERT_EQ(saves[1].status, SaveFile::Status::Loaded);
    EXPECT_FALSE(saves[0].data.buildingSaveData.empty());
    EXPECT_TRUE(WithoutClock(saves[0].data) == WithoutClock(saves[1].data));
}

// "slot type state towerType workers", enumerations as numbers, as .NET prints a record.
std::string DumpedRecord(const nlohmann::json& building) {
    auto number = [](const std::string& name, std::initializer_list<const char*> names) {
        int i = 0;
        for (const char* n : names) {
            if (name == n) {
                return i;
            }
            ++i;
        }
        return -1;
    };
    const int type = number(building["type"], {"None", "Tower", "Hut", "Wall"});
    const int state = number(building["state"], {"Building", "Active", "Deserted", "Destroyed"});
    const int towerType = number(building["towerType"], {"Normal", "Sniper", "Gunner", "Bomber"});
    return "(" + std::to_string(building["slot"].get<int>()) + " " + std::to_string(state) + " " +
           std::to_string(type) + " " + std::to_string(towerType) + " " +
           std::to_string(building["workers"].get<int>()) + ")";
}

// Between waves the save at quit is a snapshot of the level as it stands (during a wave it is
// the one from the wave's start, the place a game over returns to): so the run looks for an end
// between waves, a few moments apart, and compares that save with the scene the run showed.
TEST(Autoplay, TheSaveAfterARunReadsInDotNetAndHoldsWhatTheRunShowed) {
    DataFolder root("autoplay-save");
    std::optional<fs::path> between;
    nlohmann::json scene;
    for (int attempt = 0; attempt < 12 && !between; ++attempt) {
        const fs::path folder = root / std::to_string(attempt);
        fs::create_directories(folder);
        ProgramRun run = RunProgram(AutoplayRun(folder, 2, 300 + 13 * attempt));
        ASSERT_EQ(run.status, 0) << run.err;
        scene = ReadJson(folder / "scene.json");
        ASSERT_TRUE(scene.is_object());
        // Mid-wave or not, the wave is the one the run was at.
        SaveFile::ReadResult saved = SaveFile::Read(folder / "morvale.dat");
        ASSERT_EQ(saved.status, SaveFile::Status::Loaded);
        EXPECT_EQ(saved.data.wave, scene["wave"]["wave"].get<int>());
        if (!scene["wave"]["active"].get<bool>()) {
            between = folder;
        }
    }
    ASSERT_TRUE(between) << "no run ended between two waves";
    ASSERT_GE(scene["wave"]["wave"].get<int>(), 2) << "the bot has played waves";

    std::string buildings;
    int inBuildings = 0;
    for (const nlohmann::json& building : scene["buildings"]) {
        buildings += (buildings.empty() ? "" : ",") + DumpedRecord(building);
        inBuildings += building["workers"].get<int>();
    }
    int idle = 0;
    for (const nlohmann::json& worker : scene["workers"]) {
        idle += worker["building"] == -1 && worker["shown"] == true ? 1 : 0;
    }
    ASSERT_FALSE(scene["buildings"].empty());
    // Every worker is in a building or out on the battlefield when no wave runs.
    EXPECT_EQ(inBuildings + idle, static_cast<int>(scene["workers"].size()));

    SaveFile::ReadResult saved = SaveFile::Read(*between / "morvale.dat");
    ASSERT_EQ(saved.status, SaveFile::Status::Loaded);
    EXPECT_EQ(static_cast<int>(saved.data.workerSaveData.size()), idle);

    if (!DotNet::Ready()) {
        GTEST_SKIP() << "without mono the save is checked by our own reader only";
    }
    std::optional<std::string> printed = DotNet::Print(*between / "morvale.dat");
    ASSERT_TRUE(printed) << ".NET refuses the save of an autoplay run";
    EXPECT_EQ(DotNet::Member(*printed, "buildingSaveData"), buildings);
    EXPECT_EQ(DotNet::Member(*printed, "wave"), std::to_string(scene["wave"]["wave"].get<int>()));
    const std::string workers = DotNet::Member(*printed, "workerSaveData").value_or("");
    EXPECT_EQ(workers.empty() ? 0 : static_cast<int>(std::count(workers.begin(), workers.end(), '(')), idle);
}

}  // namespace
}  // namespace morvale
