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
using testing_support::LocalDataServer;
using testing_support::ProgramRun;
using testing_support::RunProgram;

class DataFolder {
  public:
    explicit DataFolder(const std::string& name)
        : _path(fs::path(::testing::TempDir()) / ("morvale-" + name + "-" + std::to_string(getpid()))) {
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    ~DataFolder() { fs::remove_all(_path); }
    const fs::path& Path() const { return _path; }
    fs::path operator/(const std::string& name) const { return _path / name; }

  private:
    fs::path _path;
};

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

TEST(StartUpRun, ADamagedSaveIsKeptAsCorruptAndANewSaveWritten) {
    DataFolder folder("damaged");
    const std::string garbage = "this was never a save game";
    ASSERT_TRUE(FileIo::WriteAllText(folder / "morvale.dat", garbage));

    ProgramRun run = RunProgram({"--headless", "--seconds", "1", "--data-dir", folder.Path().string()});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(FileIo::ReadAllText(folder / "morvale.dat.corrupt") == garbage);
    SaveFile::ReadResult saved = SaveFile::Read(folder / "morvale.dat");
    ASSERT_EQ(saved.status, SaveFile::Status::Loaded);
    EXPECT_EQ(saved.data.appStarts, 1);
}

}  // namespace
}  // namespace morvale
