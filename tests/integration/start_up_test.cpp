#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/save_file.h"
#include "local_data_server.h"
#include "platform/file_io.h"
#include "program_fixture.h"

namespace morvale {
namespace {

namespace fs = std::filesystem;
using platform::FileIo;
using testing_support::DataFolder;
using testing_support::LocalDataServer;
using testing_support::ProgramRun;
using testing_support::RunProgram;

int CountEnding(const std::vector<std::string>& requests, const std::string& end) {
    int count = 0;
    for (const std::string& request : requests) {
        count += request.ends_with(end) ? 1 : 0;
    }
    return count;
}

TEST(CheckData, ReportsOnADocumentAndExitsWithoutPlaying) {
    DataFolder folder("check");
    ASSERT_TRUE(FileIo::WriteAllText(folder / "old.json", "{\"version\": 3}"));
    ASSERT_TRUE(FileIo::WriteAllText(folder / "broken.json", "{\"version\": "));
    struct Case {
        std::string file;
        int status;
        bool reportsProblems;
    };
    const Case cases[] = {
        {std::string(MORVALE_SOURCE_DIR) + "/assets/data.json", 0, false},
        {(folder / "old.json").string(), 1, true},
        {(folder / "broken.json").string(), 1, true},
        {(folder / "missing.json").string(), 2, true},
    };
    for (const Case& c : cases) {
        ProgramRun run = RunProgram({"--check-data", c.file});
        EXPECT_EQ(run.status, c.status) << c.file << "\n" << run.err;
        EXPECT_EQ(run.err.empty(), !c.reportsProblems) << c.file;
        EXPECT_EQ(run.out.starts_with("ok: "), !c.reportsProblems) << c.file;
    }
    EXPECT_TRUE(FileIo::ReadAllText(folder / "old.json") == "{\"version\": 3}");
}

// A short run against a data server: the game data comes from it and is cached, and the quit
// report still reaches it after the frames have stopped.
TEST(StartUpRun, UsesTheServersDataSavesAtQuitAndTheQuitReportArrives) {
    LocalDataServer server;
    std::string served(BuiltInGameData());
    served.replace(served.find("\"version\": 11"), 13, "\"version\": 12");
    server.documents["live"] = served;
    DataFolder folder("server");

    ProgramRun run = RunProgram({"--headless", "--seconds", "2", "--data-dir", folder.Path().string(),
                                 "--server", server.Base("live")});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(server.SettingsRequests().size(), 1u);
    EXPECT_EQ(CountEnding(server.StatsRequests(), "&type=quit"), 1);
    EXPECT_TRUE(FileIo::ReadAllText(folder / "data.json") == served);
    SaveFile::ReadResult saved = SaveFile::Read(folder / "morvale.dat");
    ASSERT_EQ(saved.status, SaveFile::Status::Loaded);
    EXPECT_EQ(saved.data.appStarts, 1);
    EXPECT_TRUE(saved.data.userInited);
}

// Two damaged saves in a row: the game starts on each, and each is kept beside the new save.
TEST(StartUpRun, DamagedSavesAreEachKeptAndANewSaveWritten) {
    DataFolder folder("damaged");
    const std::vector<std::string> garbage{"this was never a save game", "nor was this"};
    for (const std::string& text : garbage) {
        ASSERT_TRUE(FileIo::WriteAllText(folder / "morvale.dat", text));
        ProgramRun run = RunProgram({"--headless", "--seconds", "1", "--data-dir", folder.Path().string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("could not be read"), std::string::npos) << run.err;
        SaveFile::ReadResult saved = SaveFile::Read(folder / "morvale.dat");
        ASSERT_EQ(saved.status, SaveFile::Status::Loaded);
        EXPECT_EQ(saved.data.appStarts, 1);
    }
    std::vector<fs::path> rescued = SaveFile::RescuedCopies(folder / "morvale.dat");
    ASSERT_EQ(rescued.size(), 2u);
    EXPECT_TRUE(FileIo::ReadAllText(rescued[0]) == garbage[0]);
    EXPECT_TRUE(FileIo::ReadAllText(rescued[1]) == garbage[1]);
}

// A quit signal in the first moment of the run (here: waiting for the program before it has
// started) takes the normal quit path: exit 0 and, as the save game was not read yet, the
// player's file stays exactly as it was.
TEST(StartUpRun, AQuitSignalDuringStartUpQuitsNormallyAndLeavesTheSave) {
    DataFolder folder("signal");
    SaveData player;
    player.userId = "PLAYER";
    player.bolts = 1234;
    ASSERT_TRUE(SaveFile::Write(folder / "morvale.dat", player));
    std::vector<uint8_t> before = *FileIo::ReadAllBytes(folder / "morvale.dat");

    ProgramRun run = RunProgram({"--headless", "--seconds", "600", "--data-dir", folder.Path().string()}, {},
                                /*quitSignalAtStart=*/true);

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(FileIo::ReadAllBytes(folder / "morvale.dat"), before);
}

// A save the program may not read is no broken save: it says so, starts no game, writes nothing.
TEST(StartUpRun, ASaveThatCannotBeReadStopsTheRunAndStaysAsItWas) {
    DataFolder folder("inaccessible");
    fs::create_symlink(folder / "elsewhere.dat", folder / "morvale.dat");
    fs::create_symlink(folder / "morvale.dat", folder / "elsewhere.dat");

    ProgramRun run = RunProgram({"--headless", "--seconds", "5", "--data-dir", folder.Path().string()});

    EXPECT_EQ(run.status, DataManager::kSaveUnusableStatus);
    EXPECT_NE(run.err.find("cannot read the save game"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::is_symlink(folder / "morvale.dat"));
    EXPECT_EQ(fs::read_symlink(folder / "morvale.dat"), folder / "elsewhere.dat");
    EXPECT_TRUE(SaveFile::RescuedCopies(folder / "morvale.dat").empty());
    EXPECT_FALSE(FileIo::Exists(folder / "data.json"));
}

}  // namespace
}  // namespace morvale
