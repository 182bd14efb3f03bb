// The program killed (SIGKILL) at any moment, idle or while the bot plays waves, or in the middle
// of its quit save: the data folder never fills with litter, and the save there is always whole,
// the player's, and one that .NET's BinaryFormatter reads.
//
// MORVALE_KILLS=N kills the program N times in each of the four folders (default 25).

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/save_file.h"
#include "dot_net_fixture.h"
#include "program_fixture.h"

namespace morvale {
namespace {

namespace fs = std::filesystem;
using testing_support::DataFolder;
using testing_support::DotNet;
using testing_support::ProgramProcess;
using testing_support::ProgramRun;
using testing_support::RunProgram;
using testing_support::Temporaries;

constexpr int kFolders = 4;
constexpr float kBolts = 777;

int KillsPerFolder() {
    const char* value = std::getenv("MORVALE_KILLS");
    return value != nullptr && *value != '\0' ? std::atoi(value) : 25;
}

SaveData Player(int folder) {
    SaveData save;
    save.userId = "KILLED-PLAYER-" + std::to_string(folder);
    save.userInited = true;
    save.bolts = kBolts;
    save.appStarts = 1;
    save.buildingSaveData = {std::make_shared<BuildingSaveData>(
        BuildingSaveData{1, BuildingState::Active, BuildingType::Hut, TowerTypes::Normal, 0})};
    return save;
}

// In these folders the bot plays, so waves start and end and the level is saved at each.
bool Autoplay(int folder) {
    return folder % 2 == 1;
}

// One folder's rounds: start, wait a moment, kill (sometimes first asking it to quit, so that the
// kill falls into the quit save), then look at what is left. What went wrong, one line each.
// cutShort counts the kills that fell into a write.
std::vector<std::string> KillRepeatedly(const fs::path& folder, int index, int kills,
                                        std::vector<fs::path>& kept, int& cutShort) {
    std::vector<std::string> faults;
    std::mt19937 random(static_cast<unsigned>(1000 + index));
    auto micros = [&](int low, int high) {
        return std::chrono::microseconds(std::uniform_int_distribution<int>(low, high)(random));
    };
    const std::string userId = *Player(index).userId;
    // Waves reached are never lost: a game over goes back to the start of the wave, not before it.
    int32_t wave = 0;
    for (int round = 0; round < kills; ++round) {
        const std::string where =
            "folder " + std::to_string(index) + ", kill " + std::to_string(round) + ": ";
        {
            std::vector<std::string> arguments{"--headless", "--seed", std::to_string(round), "--data-dir",
                                               folder.string()};
            if (Autoplay(index)) {
                arguments.push_back("--autoplay");
            }
            ProgramProcess program(arguments);
            if (!program.Started()) {
                faults.push_back(where + "the program did not start");
                break;
            }
            // The bot needs some simulated minutes (a tenth of a second or so) to play a wave.
            const int longest = Autoplay(index) ? 200000 : 40000;
            if (round % 2 == 0) {
                std::this_thread::sleep_for(micros(0, longest));
            } else {
                std::this_thread::sleep_for(micros(5000, longest));
                program.Signal(SIGTERM);
                std::this_thread::sleep_for(micros(0, 12000));
            }
            program.Signal(SIGKILL);
            program.Wait();
        }
        // At most what this one kill cut short: a temporary of the save and one of the game data.
        cutShort += Temporaries(folder).empty() ? 0 : 1;
        if (Temporaries(folder).size() > 2) {
            faults.push_back(where + std::to_string(Temporaries(folder).size()) + " temporaries are left");
        }
        if (!SaveFile::RescuedCopies(folder / "morvale.dat").empty()) {
            faults.push_back(where + "the save was found unreadable");
        }
        SaveFile::ReadResult read = SaveFile::Read(folder / "morvale.dat");
        if (read.status != SaveFile::Status::Loaded || read.data.userId != userId) {
            faults.push_back(where + "the save is not the player's any more");
        } else if (Autoplay(index) ? read.data.wave < wave
                                   : read.data.bolts != kBolts || read.data.buildingSaveData.size() != 1) {
            faults.push_back(where + "the player lost what was earned");
        }
        wave = read.data.wave;
        if (round % 5 == 4) {
            kept.push_back(folder.parent_path() /
                           ("kept-" + std::to_string(index) + "-" + std::to_string(round)));
            fs::copy_file(folder / "morvale.dat", kept.back());
        }
    }
    return faults;
}

TEST(Kills, KillsDuringPlayAndQuitLeaveNoGrowingLitterAndASaveDotNetReads) {
    const int kills = KillsPerFolder();
    DataFolder root("kills");
    std::vector<fs::path> folders;
    for (int i = 0; i < kFolders; ++i) {
        folders.push_back(root / ("data-" + std::to_string(i)));
        fs::create_directories(folders.back());
        ASSERT_TRUE(SaveFile::Write(folders.back() / "morvale.dat", Player(i)));
    }

    std::vector<std::vector<std::string>> faults(kFolders);
    std::vector<std::vector<fs::path>> kept(kFolders);
    std::vector<int> cutShort(kFolders, 0);
    {
        std::vector<std::thread> threads;
        for (int i = 0; i < kFolders; ++i) {
            threads.emplace_back(
                [&, i] { faults[i] = KillRepeatedly(folders[i], i, kills, kept[i], cutShort[i]); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    int writesCutShort = 0;
    for (int count : cutShort) {
        writesCutShort += count;
    }
    ::testing::Test::RecordProperty("writes_cut_short", writesCutShort);
    for (const std::vector<std::string>& folderFaults : faults) {
        for (const std::string& fault : folderFaults) {
            ADD_FAILURE() << fault;
        }
    }

    // A normal run after all that clears what the last kill left and quits with a good save.
    std::vector<fs::path> saves;
    for (int i = 0; i < kFolders; ++i) {
        ProgramRun run = RunProgram({"--headless", "--seconds", "0.5", "--data-dir", folders[i].string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(Temporaries(folders[i]).empty());
        SaveFile::ReadResult read = SaveFile::Read(folders[i] / "morvale.dat");
        ASSERT_EQ(read.status, SaveFile::Status::Loaded);
        EXPECT_EQ(read.data.userId, Player(i).userId);
        EXPECT_GT(read.data.appStarts, 1);
        if (Autoplay(i)) {
            ::testing::Test::RecordProperty("wave_reached_" + std::to_string(i), read.data.wave);
        }
        saves.push_back(folders[i] / "morvale.dat");
        saves.insert(saves.end(), kept[i].begin(), kept[i].end());
    }
    if (!DotNet::Ready()) {
        GTEST_SKIP() << "without mono the saves are checked by our own reader only";
    }
    const std::vector<std::string> verdicts = DotNet::Check(saves);
    for (size_t i = 0; i < saves.size(); ++i) {
        EXPECT_EQ(verdicts[i], "") << saves[i];
    }
}

}  // namespace
}  // namespace morvale
