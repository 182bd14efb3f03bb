// Round trips through the real .NET BinaryFormatter (Debian's mono), when mono and mcs are installed.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "data/nrbf_save_format.h"
#include "nrbf_fixture.h"
#include "platform/file_io.h"

// POSIX leaves the declaration of environ to the program. Handing it to the child lets mono and
// mcs see the same PATH and settings as the test.
extern char** environ;

namespace morvale {
namespace {

using nrbf_testing::FixturePath;
using nrbf_testing::Make;
using nrbf_testing::PrintSaveData;
using nrbf_testing::ReadFixture;
using nrbf_testing::TempFolder;
using platform::FileIo;

// An unset PATH is treated like an empty one and finds nothing. Empty entries, which a shell would
// take as the current folder, are skipped.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path == nullptr ? "" : path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && ::access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// Runs a program with its output into a file; the exit status, or -1.
int RunProgram(const std::vector<std::string>& args, const std::filesystem::path& output) {
    // The pointers borrow the strings in args, which outlive the call. The cast is there because
    // posix_spawnp takes non-const pointers. args must hold at least the program name, since
    // argv[0] is what gets started.
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard error still goes to the test's own output. O_TRUNC matters because callers reuse a
    // file, and a shorter result would otherwise keep the tail of the longer one before it.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t child = 0;
    int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order counts: child is valid only after a successful spawn, and status only after
    // waitpid has returned that child. A program ended by a signal has no exit status and also
    // gives -1.
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Compiles the fixture program once for the suite and shares it through static members. A null
// _folder means the tools are absent, so each test skips; a folder with _compiled false means mcs
// failed, so each test fails.
class DotNetFormatter : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!OnPath("mono") || !OnPath("mcs")) {
            return;
        }
        _folder = std::make_unique<TempFolder>();
        _program = (_folder->Path() / "Morvale.exe").string();
        _compiled = RunProgram({"mcs", "-out:" + _program, FixturePath("morvale_fixtures.cs").string()},
                               _folder->Path() / "mcs.log") == 0;
    }
    // Removes the compiled program and the files of the tests while the suite ends, not during
    // static destruction.
    static void TearDownTestSuite() { _folder.reset(); }

    void SetUp() override {
        if (!_folder) {
            GTEST_SKIP() << "mono and mcs are not installed";
        }
        ASSERT_TRUE(_compiled) << "mcs could not build the fixture program";
    }

    // What the fixture program prints for a file, or the reason it could not.
    static std::string Print(const std::filesystem::path& file) {
        // Each call overwrites the same file, so the text is read back before the next call can
        // start.
        std::filesystem::path output = _folder->Path() / "print.txt";
        int status = RunProgram({"mono", _program, "print", file.string()}, output);
        if (status != 0) {
            // This text cannot equal the output of PrintSaveData, so the caller's comparison fails
            // and shows the exit status.
            return "mono exited with " + std::to_string(status);
        }
        return FileIo::ReadAllText(output).value_or("no output");
    }

    static std::unique_ptr<TempFolder> _folder;
    static std::string _program;
    static bool _compiled;
};

std::unique_ptr<TempFolder> DotNetFormatter::_folder;
std::string DotNetFormatter::_program;
bool DotNetFormatter::_compiled = false;

TEST_F(DotNetFormatter, ReadsTheFilesWeWrite) {
    SaveData shared;
    // The first and third entries are one object, so the encoder meets a record it has already
    // seen. The printed text must still list it twice.
    auto upgrade = Make<UpgradeSaveData>("tower_damage", 2, -1);
    shared.upgradeSaveData = {upgrade, Make<UpgradeSaveData>("tower_rof", 1, 3), upgrade};
    shared.destroyedSpots = {4, 8, 15, 16, 23};

    // Texts that are not UTF-8 go out as U+FFFD, which the formatter reads like any other text.
    SaveData broken;
    // Neither 0xFF nor 0xC0 can occur in UTF-8, so each becomes one U+FFFD. The bytes ED A0 80
    // below would encode a surrogate and become three.
    broken.userId = "id\xFF\xC0";
    broken.upgradeSaveData = {Make<UpgradeSaveData>("tower\xED\xA0\x80", 1, -1)};
    // The copy shares its upgrade records with broken, so the list is replaced below; editing the
    // record in place would change the input too.
    SaveData repaired = broken;
    repaired.userId = "id\uFFFD\uFFFD";
    repaired.upgradeSaveData = {Make<UpgradeSaveData>("tower\uFFFD\uFFFD\uFFFD", 1, -1)};

    const std::tuple<const char*, SaveData, SaveData> cases[] = {
        {"new player", SaveData(), SaveData()},
        {"basic", nrbf_testing::BasicSaveData(), nrbf_testing::BasicSaveData()},
        {"extremes", nrbf_testing::ExtremeSaveData(), nrbf_testing::ExtremeSaveData()},
        {"shared record", shared, shared},
        {"texts that are not UTF-8", broken, repaired},
    };
    for (const auto& [name, data, read] : cases) {
        std::filesystem::path file = _folder->Path() / "ours.dat";
        ASSERT_TRUE(FileIo::WriteAllBytes(file, NrbfSaveFormat::Encode(data)));
        EXPECT_EQ(Print(file), PrintSaveData(read)) << name;
    }
}

// The committed fixtures are what the formatter writes now, and we read what it writes.
TEST_F(DotNetFormatter, WritesTheCommittedFixturesAndWeReadThem) {
    // kind is a std::string, not a const char*, so that + joins texts and != compares their
    // contents.
    for (const std::string kind : {"basic", "shared", "untyped"}) {
        std::filesystem::path file = _folder->Path() / (kind + ".dat");
        ASSERT_EQ(
            RunProgram({"mono", _program, "write-" + kind, file.string()}, _folder->Path() / "write.log"), 0);
        std::optional<std::vector<uint8_t>> written = FileIo::ReadAllBytes(file);
        ASSERT_TRUE(written);
        // The comparison is byte for byte, so record order and object ids count as well as the
        // values.
        EXPECT_EQ(*written, ReadFixture("mono_" + kind + ".dat")) << kind;
        std::optional<SaveData> data = NrbfSaveFormat::Decode(*written);
        ASSERT_TRUE(data) << kind;
        if (kind != "shared") {
            // The shared fixture has a null entry in a list, which we drop and the formatter prints.
            EXPECT_EQ(PrintSaveData(*data), Print(file)) << kind;
        }
    }
}

}  // namespace
}  // namespace morvale
