// The program killed (SIGKILL) at random moments while the bot plays waves, each wave start
// keeping a snapshot: every snapshot file left is whole and reads back, the folder stays within
// its bound, and a normal run afterwards clears what the last kill cut short.
//
// MORVALE_KILLS=N kills the program N times (default 16).

#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/save_file.h"
#include "data/wave_snapshots.h"
#include "program_fixture.h"

namespace morvale {
namespace {

namespace fs = std::filesystem;
using testing_support::DataFolder;
using testing_support::ProgramProcess;
using testing_support::ProgramRun;
using testing_support::RunProgram;

int Kills() {
    const char* value = std::getenv("MORVALE_KILLS");
    return value != nullptr && *value != '\0' ? std::atoi(value) : 16;
}

struct FolderState {
    size_t snapshots = 0;
    size_t temporaries = 0;
    std::vector<std::string> unreadable;
};

FolderState Look(const fs::path& folder) {
    FolderState state;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".snapshot-")) {
            ++state.temporaries;
        } else {
            ++state.snapshots;
            if (!WaveSnapshots::Read(entry.path())) {
                state.unreadable.push_back(name);
            }
        }
    }
    return state;
}

// Until the folder holds a snapshot, or a minute has gone by.
void WaitForASnapshot(const fs::path& folder) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < until) {
        const FolderState state = Look(folder);
        if (state.snapshots > 0) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(SnapshotKills, EverySnapshotLeftByAKillReadsAndTheFolderStaysBounded) {
    DataFolder data("snapshot-kills", DataFolder::Place::Memory);
    const fs::path snapshots = data / std::string(WaveSnapshots::kFolderName);
    std::mt19937 random(2026);
    int32_t newestWave = -1;
    for (int round = 0; round < Kills(); ++round) {
        {
            ProgramProcess program(
                {"--headless", "--autoplay", "--seed", std::to_string(round), "--data-dir", data.String()});
            ASSERT_TRUE(program.Started());
            // A slow build (the sanitizers) may reach no wave start in the random time: every
            // other round first waits for the game to have kept a snapshot, then kills it at a
            // random moment after, so there are snapshots to cut.
            if (round % 2 == 1) {
                WaitForASnapshot(snapshots);
            }
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution(20000, 250000)(random)));
            program.Signal(SIGKILL);
            program.Wait();
        }
        const FolderState state = Look(snapshots);
        EXPECT_TRUE(state.unreadable.empty()) << "kill " << round << ": " << state.unreadable.front();
        EXPECT_LE(state.snapshots, WaveSnapshots::kMaxFiles) << "kill " << round;
        EXPECT_LE(state.temporaries, 1u) << "kill " << round;
        const std::vector<WaveSnapshot> listed = WaveSnapshots(snapshots).List();
        EXPECT_EQ(listed.size(), state.snapshots);
        if (!listed.empty()) {
            newestWave = std::max(newestWave, listed.front().data.wave);
        }
    }
    // The bot played waves, so there were snapshots to cut.
    ::testing::Test::RecordProperty("newest_wave", newestWave);
    EXPECT_GE(newestWave, 0);

    ProgramRun run = RunProgram({"--headless", "--seconds", "0.5", "--data-dir", data.String()});
    EXPECT_EQ(run.status, 0) << run.err;
    const FolderState after = Look(snapshots);
    EXPECT_EQ(after.temporaries, 0u);
    EXPECT_TRUE(after.unreadable.empty());
    EXPECT_EQ(SaveFile::Read(data / "morvale.dat").status, SaveFile::Status::Loaded);
}

}  // namespace
}  // namespace morvale
