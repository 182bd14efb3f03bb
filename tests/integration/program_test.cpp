#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace morvale {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs build/morvale with the arguments (no shell) and extra environment entries.
ProgramRun RunProgram(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& extraEnvironment = {}) {
    fs::path folder = fs::path(::testing::TempDir()) / ("morvale-program-" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::path outPath = folder / "out.txt";
    fs::path errPath = folder / "err.txt";

    std::string program = std::string(MORVALE_BINARY_DIR) + "/morvale";
    std::vector<char*> argv{program.data()};
    std::vector<std::string> args = arguments;
    for (std::string& argument : args) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment = extraEnvironment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    ProgramRun run;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int waitStatus = 0;
        waitpid(pid, &waitStatus, 0);
        run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    fs::remove_all(folder);
    return run;
}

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
