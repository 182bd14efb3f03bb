// A battlefield saved by .NET's own BinaryFormatter comes back in a real headless run, and the
// save the run writes at quit is still one .NET reads.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/data_manager.h"
#include "data/game_data_reader.h"
#include "data/save_file.h"
#include "dot_net_fixture.h"
#include "platform/file_io.h"
#include "program_fixture.h"

namespace morvale {
namespace {

namespace fs = std::filesystem;
using platform::FileIo;
using testing_support::DataFolder;
using testing_support::DotNet;
using testing_support::FixturePath;
using testing_support::ProgramRun;
using testing_support::RunProgram;

// What the "workers" upgrade gives at a level, from the built-in game data.
int WorkforceAtLevel(int32_t level) {
    GameDataReadResult read = ReadGameData(BuiltInGameData());
    for (const UpgradeData& upgrade : read.data.value().gameData.upgrades) {
        if (upgrade.id == "workers") {
            return static_cast<int>(std::lround(upgrade.CalculateUpgrade(level)));
        }
    }
    return -1;
}

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

const nlohmann::json* SpotWithSlot(const nlohmann::json& dump, int slot) {
    for (const nlohmann::json& spot : dump["spots"]) {
        if (spot["slot"] == slot) {
            return &spot;
        }
    }
    return nullptr;
}

// "slot type state towerType workers" of each building of a dump.
std::vector<std::string> DumpedBuildings(const nlohmann::json& dump) {
    std::vector<std::string> buildings;
    for (const nlohmann::json& b : dump["buildings"]) {
        buildings.push_back(std::to_string(b["slot"].get<int>()) + " " + b["type"].get<std::string>() + " " +
                            b["state"].get<std::string>() + " " + b["towerType"].get<std::string>() + " " +
                            std::to_string(b["workers"].get<int>()));
    }
    return buildings;
}

// The same, with the enumerations as numbers, of the records of a save.
std::vector<std::string> SavedBuildings(const SaveData& save) {
    std::vector<std::string> buildings;
    for (const auto& b : save.buildingSaveData) {
        buildings.push_back(
            std::to_string(b->buildingSlot) + " " + std::to_string(static_cast<int>(b->buildingType)) + " " +
            std::to_string(static_cast<int>(b->buildingState)) + " " +
            std::to_string(static_cast<int>(b->towerType)) + " " + std::to_string(b->workers));
    }
    return buildings;
}

// The committed files are what .NET's formatter writes today.
TEST(DotNetBattlefieldSave, TheCommittedFixturesAreWhatDotNetWrites) {
    if (!DotNet::Installed()) {
        GTEST_SKIP() << "mono and mcs are not installed";
    }
    ASSERT_TRUE(DotNet::Ready()) << "mcs could not build the fixture program";
    DataFolder folder("dotnet-write");
    for (const std::string kind : {"battlefield", "battlefield-damaged"}) {
        ASSERT_TRUE(DotNet::Write(kind, folder / "written.dat")) << kind;
        EXPECT_EQ(FileIo::ReadAllBytes(folder / "written.dat"),
                  FileIo::ReadAllBytes(FixturePath("mono_" + kind + ".dat")))
            << kind << ": run tests/data/fixtures/make_fixtures.sh";
    }
}

// A sniper tower with two workers on slot 1, a hut on slot 2, a wall on slot 3, spot 4 destroyed,
// two idle workers (one living in the hut), the "workers" upgrade at level 2. The damaged file holds
// the same among records that must not come back: no known type or state, a slot no spot has, a
// slot already taken, the destroyed spot, a missing record, a worker of a hut that does not exist
// (it stays, homeless) and one that is nowhere (it goes).
TEST(DotNetBattlefieldSave, ComesBackInAHeadlessRunAndTheQuitSaveStillReadsInDotNet) {
    const int workforce = WorkforceAtLevel(2);
    ASSERT_EQ(workforce, 5);
    const std::vector<std::string> expectedBuildings{"1 Tower Active Sniper 2", "2 Hut Active Normal 0",
                                                     "3 Wall Active Normal 0"};
    const std::vector<std::string> expectedRecords{"1 1 1 1 2", "2 2 1 0 0", "3 3 1 0 0"};
    for (const std::string kind : {"battlefield", "battlefield-damaged"}) {
        SCOPED_TRACE(kind);
        DataFolder folder("dotnet-" + kind);
        fs::copy_file(FixturePath("mono_" + kind + ".dat"), folder / "morvale.dat");

        ProgramRun run = RunProgram({"--headless", "--seconds", "30", "--data-dir", folder.String(),
                                     "--dump-scene", (folder / "scene.json").string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(SaveFile::RescuedCopies(folder / "morvale.dat").empty());

        const nlohmann::json dump = ReadJson(folder / "scene.json");
        ASSERT_TRUE(dump.is_object());
        EXPECT_EQ(DumpedBuildings(dump), expectedBuildings);
        for (int slot : {1, 2, 3}) {
            const nlohmann::json* spot = SpotWithSlot(dump, slot);
            ASSERT_NE(spot, nullptr) << slot;
            EXPECT_EQ((*spot)["status"], 4) << "slot " << slot << " is occupied";
        }
        const nlohmann::json* destroyed = SpotWithSlot(dump, 4);
        ASSERT_NE(destroyed, nullptr);
        EXPECT_EQ((*destroyed)["status"], 5) << "spot 4 was destroyed by the nuke";
        EXPECT_EQ(dump["wave"]["wave"], 3);

        const nlohmann::json& workers = dump["workers"];
        EXPECT_EQ(static_cast<int>(workers.size()), workforce);
        int inTower = 0;
        int atHome = 0;
        for (const nlohmann::json& worker : workers) {
            inTower += worker["building"] == 1 ? 1 : 0;
            atHome += worker["homeHut"] == 2 ? 1 : 0;
            EXPECT_TRUE(std::isfinite(worker["x"].get<double>()) && std::isfinite(worker["y"].get<double>()));
        }
        EXPECT_EQ(inTower, 2);
        EXPECT_GE(atHome, 1);

        // The save written at quit: the three buildings, the destroyed spot and the upgrade level,
        // and only the cleaned worker records (the one of a missing hut now homeless, the one
        // that was nowhere gone).
        SaveFile::ReadResult saved = SaveFile::Read(folder / "morvale.dat");
        ASSERT_EQ(saved.status, SaveFile::Status::Loaded);
        EXPECT_EQ(SavedBuildings(saved.data), expectedRecords);
        EXPECT_EQ(saved.data.destroyedSpots, std::vector<int32_t>{4});
        EXPECT_EQ(saved.data.appStarts, 7);
        for (const auto& worker : saved.data.workerSaveData) {
            EXPECT_TRUE(worker->hut == -1 || worker->hut == 0) << worker->hut;
            EXPECT_TRUE(std::isfinite(worker->position_x) && std::isfinite(worker->position_y));
        }
        if (DotNet::Ready()) {
            std::optional<std::string> printed = DotNet::Print(folder / "morvale.dat");
            ASSERT_TRUE(printed) << ".NET refuses the save the game wrote";
            EXPECT_EQ(DotNet::Member(*printed, "buildingSaveData"), "(1 1 1 1 2),(2 1 2 0 0),(3 1 3 0 0)");
            EXPECT_EQ(DotNet::Member(*printed, "destroyedSpots"), "4");
            EXPECT_EQ(DotNet::Member(*printed, "wave"), "3");
            EXPECT_NE(
                DotNet::Member(*printed, "upgradeSaveData").value_or("").find("(\"776f726b657273\" 2 -1)"),
                std::string::npos)
                << "the \"workers\" upgrade at level 2";
        }
    }
}

}  // namespace
}  // namespace morvale
