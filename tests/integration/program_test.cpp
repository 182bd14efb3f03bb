#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace morvale {
namespace {

namespace fs = std::filesystem;
using testing_support::ProgramRun;
using testing_support::RunProgram;

TEST(Program, HelpListsEveryFlagAndVersionNamesTheBuild) {
    ProgramRun help = RunProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* flag :
         {"--headless", "--data-dir", "--server", "--seconds", "--seed", "--help", "--version"}) {
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    }
    ProgramRun version = RunProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("morvale ") + MORVALE_VERSION + "\n");
}

TEST(Program, ABadCommandLineIsRefusedOnStderrWithAFailureStatus) {
    const std::vector<std::vector<std::string>> refused{
        {"--bogus"},         {"--headless", "--seed"}, {"--seconds", "soon"}, {"--seed", "12x"},
        {"--seconds", "-1"}, {"--headless=yes"},       {"--data-dir", ""},    {"stray"},
    };
    for (const auto& arguments : refused) {
        ProgramRun run = RunProgram(arguments);
        EXPECT_NE(run.status, 0) << arguments.front();
        EXPECT_FALSE(run.err.empty()) << arguments.front();
        EXPECT_TRUE(run.out.empty()) << arguments.front();
    }
}

TEST(Program, AHeadlessRunOfTenMinutesQuitsNormallyAndPrintsNothing) {
    fs::path data = fs::path(::testing::TempDir()) / ("morvale-data-" + std::to_string(getpid()));
    ProgramRun run = RunProgram({"--headless", "--seconds", "600", "--data-dir", data.string(), "--seed", "5",
                                 "--server=http://127.0.0.1:9/"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    fs::remove_all(data);
}

TEST(Program, AWindowedRunOnTheDummyVideoDriverQuitsNormally) {
    fs::path data = fs::path(::testing::TempDir()) / ("morvale-window-" + std::to_string(getpid()));
    ProgramRun run = RunProgram({"--seconds", "0.3", "--data-dir", data.string()}, {"SDL_VIDEODRIVER=dummy"});
    if (run.err.find("this build has no window") != std::string::npos) {
        GTEST_SKIP() << "built without the window";
    }
    EXPECT_EQ(run.status, 0) << run.err;
    fs::remove_all(data);
}

}  // namespace
}  // namespace morvale
