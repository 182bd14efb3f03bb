#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/save_data.h"
#include "data/save_file.h"
#include "local_data_server.h"
#include "program_fixture.h"

namespace morvale {
namespace {

namespace fs = std::filesystem;
using testing_support::ProgramRun;
using testing_support::RunProgram;

TEST(Program, HelpListsEveryFlagAndVersionNamesTheBuild) {
    ProgramRun help = RunProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* flag : {"--headless", "--data-dir", "--server", "--seconds", "--seed", "--record",
                             "--replay", "--help", "--version"}) {
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    }
    ProgramRun version = RunProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("morvale ") + MORVALE_VERSION + "\n");
}

TEST(Program, ABadCommandLineIsRefusedOnStderrWithAFailureStatus) {
    const std::vector<std::vector<std::string>> refused{
        {"--bogus"},
        {"--headless", "--seed"},
        {"--seconds", "soon"},
        {"--seed", "12x"},
        {"--seconds", "-1"},
        {"--headless=yes"},
        {"--data-dir", ""},
        {"stray"},
        // Nothing is drawn headless, so there is no picture to take.
        {"--screenshot", "S.png", "--headless"},
        {"--headless", "--gallery", "pictures"},
        // A replay plays its own seed, folder and inputs.
        {"--headless", "--replay", "R.replay", "--autoplay"},
        {"--headless", "--replay", "R.replay", "--seed", "3"},
        {"--headless", "--replay", "R.replay", "--data-dir", "D"},
        {"--headless", "--replay", "R.replay", "--record", "S.replay"},
        {"--record"},
    };
    for (const auto& arguments : refused) {
        ProgramRun run = RunProgram(arguments);
        EXPECT_NE(run.status, 0) << arguments.front();
        EXPECT_FALSE(run.err.empty()) << arguments.front();
        EXPECT_TRUE(run.out.empty()) << arguments.front();
    }
}

int CountWith(const std::vector<std::string>& requests, const std::string& part) {
    int count = 0;
    for (const std::string& request : requests) {
        count += request.find(part) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Ten minutes of (simulated) real time leave what such a run must: ten minutes more of play
// time in the save written at quit, a statistics report every minute and the quit report.
TEST(Program, AHeadlessRunOfTenMinutesQuitsNormallyAndLeavesItsTrace) {
    testing_support::LocalDataServer server;
    fs::path data = fs::path(::testing::TempDir()) / ("morvale-data-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    SaveData player;
    player.userId = "TEN-MINUTES";
    player.timeTotal = 1000;
    player.appStarts = 3;
    ASSERT_TRUE(SaveFile::Write(data / "morvale.dat", player));

    ProgramRun run = RunProgram({"--headless", "--seconds", "600", "--data-dir", data.string(), "--seed", "5",
                                 "--server", server.Base("ten")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");

    SaveFile::ReadResult saved = SaveFile::Read(data / "morvale.dat");
    ASSERT_EQ(saved.status, SaveFile::Status::Loaded);
    EXPECT_EQ(saved.data.userId, "TEN-MINUTES");
    EXPECT_EQ(saved.data.appStarts, 4);
    // One second is counted after each second of real time: 599 or 600 of them in 600 s.
    EXPECT_GE(saved.data.timeTotal, 1599);
    EXPECT_LE(saved.data.timeTotal, 1600);

    std::vector<std::string> reports = server.StatsRequests();
    int invoked = CountWith(reports, "&type=invoke");
    EXPECT_GE(invoked, 9);
    EXPECT_LE(invoked, 10);
    EXPECT_EQ(CountWith(reports, "&type=quit"), 1);
    EXPECT_EQ(CountWith(reports, "user_id=TEN-MINUTES"), static_cast<int>(reports.size()));
    EXPECT_EQ(server.SettingsRequests().size(), 1u);
    fs::remove_all(data);
}

TEST(Program, AWindowedRunOnTheDummyVideoDriverQuitsNormally) {
    testing_support::DataFolder data("window");
    ProgramRun run = RunProgram({"--seconds", "0.3", "--data-dir", data.String()}, {"SDL_VIDEODRIVER=dummy"});
    if (run.err.find("this build has no window") != std::string::npos) {
        GTEST_SKIP() << "built without the window";
    }
    EXPECT_EQ(run.status, 0) << run.err;
}

// With no display and no driver named, SDL would fall back to one that shows nothing and the
// game would play on unseen: one line, a failure status, and the save is neither read nor written.
TEST(Program, AWindowedStartWithNoDisplaySaysSoInOneLineAndFails) {
    testing_support::DataFolder data("no-display");
    ProgramRun run = RunProgram({"--seconds", "0.3", "--data-dir", data.String()},
                                {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
    if (run.err.find("this build has no window") != std::string::npos) {
        GTEST_SKIP() << "built without the window";
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "morvale: no display: set DISPLAY, or use --headless\n");
    EXPECT_FALSE(fs::exists(data / "morvale.dat"));
}

}  // namespace
}  // namespace morvale
