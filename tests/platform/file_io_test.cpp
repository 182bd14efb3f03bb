/*
 * Exercises FileIo on a real file system: whole-file reads and writes, replacement, copying,
 * renaming, removal, folder creation and the clearing of leftover temporaries. The fixture gives
 * each test an empty folder of its own, and the tests build their paths in it with `*this / name`.
 * Results are checked through return values, by reading files back, and in several tests by
 * listing the folder, which also reveals stray files that a check of one path would miss. The only
 * state shared between tests is the counter used in folder names, so their order does not matter.
 */
#include "platform/file_io.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace morvale::platform {
namespace {

class FileIoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id separates test processes running at the same time, and the counter
        // separates tests within one process: process 4242 uses file-io-4242-0, then
        // file-io-4242-1.
        static std::atomic<int> counter{0};
        _folder = std::filesystem::path(MORVALE_BINARY_DIR) / "test-tmp" /
                  ("file-io-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a run that was killed before TearDown may have left a folder
        // of the same name.
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override {
        std::error_code error;
        // A test may leave the folder read-only, and an ordinary user cannot delete its entries
        // until the write permission is back. The overloads taking an error code keep a failed
        // cleanup from throwing.
        std::filesystem::permissions(_folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(_folder, error);
    }
    std::filesystem::path operator/(const std::string& name) const { return _folder / name; }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_folder)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no specified order, so sorting is what allows comparison with a
        // literal list. Expected lists must be in byte order, with names starting with a dot
        // before those starting with a letter.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path _folder;
};

TEST_F(FileIoTest, WritesAndReadsWholeFilesOfBytesAndText) {
    // The zeros would cut the data short if it were handled as a C string, and 10 and 13 would
    // show any newline translation.
    std::vector<uint8_t> bytes = {0, 1, 2, 0xFF, 0, 10, 13};
    EXPECT_FALSE(FileIo::Exists(*this / "a.bin"));
    ASSERT_TRUE(FileIo::WriteAllBytes(*this / "a.bin", bytes));
    EXPECT_TRUE(FileIo::Exists(*this / "a.bin"));
    EXPECT_EQ(FileIo::ReadAllBytes(*this / "a.bin"), bytes);

    ASSERT_TRUE(FileIo::WriteAllText(*this / "data.json", "{\"version\": 11}\n"));
    EXPECT_EQ(FileIo::ReadAllText(*this / "data.json"), "{\"version\": 11}\n");
    ASSERT_TRUE(FileIo::WriteAllText(*this / "empty", ""));
    // An empty file yields an empty string, which stays distinct from the nullopt of a missing
    // file.
    EXPECT_EQ(FileIo::ReadAllText(*this / "empty"), "");
    EXPECT_EQ(FileIo::ReadAllText(*this / "missing"), std::nullopt);
    EXPECT_EQ(FileIo::ReadAllBytes(_folder), std::nullopt);
}

TEST_F(FileIoTest, ReplacingKeepsPermissionsAndLeavesNoTemporaryFile) {
    // Much longer than its replacement, so old bytes left behind the new content would show up
    // when reading back "b".
    ASSERT_TRUE(FileIo::WriteAllText(*this / "save", std::string(100000, 'a')));
    ::chmod((*this / "save").c_str(), 0640);
    ASSERT_TRUE(FileIo::WriteAllText(*this / "save", "b"));
    EXPECT_EQ(FileIo::ReadAllText(*this / "save"), "b");
    // A cache's write, left unflushed, replaces the file the same way.
    ASSERT_TRUE(FileIo::WriteAllText(*this / "save", "cached", FileIo::Durability::Cache));
    EXPECT_EQ(FileIo::ReadAllText(*this / "save"), "cached");
    struct stat info {};
    ASSERT_EQ(::stat((*this / "save").c_str(), &info), 0);
    // The mask drops the file type bits from st_mode. The mode set before two replacements must
    // survive both.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"save"});
}

TEST_F(FileIoTest, RefusesFilesAboveTheLimitAndThingsThatAreNotFiles) {
    ASSERT_TRUE(FileIo::WriteAllText(*this / "f", "12345"));
    // The limit is inclusive: five bytes pass with a limit of 5, while a limit of 4 gives nullopt,
    // not a shortened "1234".
    EXPECT_EQ(FileIo::ReadAllText(*this / "f", 5), "12345");
    EXPECT_EQ(FileIo::ReadAllText(*this / "f", 4), std::nullopt);
    // A pipe would block the reader forever.
    ASSERT_EQ(::mkfifo((*this / "pipe").c_str(), 0600), 0);
    EXPECT_TRUE(FileIo::Exists(*this / "pipe"));
    EXPECT_EQ(FileIo::ReadAllBytes(*this / "pipe"), std::nullopt);
    EXPECT_FALSE(FileIo::Copy(*this / "pipe", *this / "copy"));
}

TEST_F(FileIoTest, CopyRenameRemoveAndFolders) {
    ASSERT_TRUE(FileIo::WriteAllText(*this / "a", std::string(200000, 'z')));
    ASSERT_TRUE(FileIo::WriteAllText(*this / "b", "older"));
    ASSERT_TRUE(FileIo::Copy(*this / "a", *this / "b"));
    EXPECT_EQ(FileIo::ReadAllText(*this / "b"), std::string(200000, 'z'));
    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(FileIo::Copy(*this / "missing", *this / "c"));
    EXPECT_FALSE(FileIo::Exists(*this / "c"));

    ASSERT_TRUE(FileIo::Rename(*this / "a", *this / "c"));
    EXPECT_FALSE(FileIo::Exists(*this / "a"));
    EXPECT_TRUE(FileIo::Remove(*this / "c"));
    EXPECT_FALSE(FileIo::Remove(*this / "c"));

    EXPECT_TRUE(FileIo::CreateDirectories(*this / "x/y/z"));
    // Folders that already exist count as success, but a regular file in the path, as with "b"
    // below, is a failure.
    EXPECT_TRUE(FileIo::CreateDirectories(*this / "x/y/z"));
    EXPECT_FALSE(FileIo::CreateDirectories(*this / "b/inside-a-file"));
    EXPECT_FALSE(FileIo::WriteAllText(*this / "no/such/folder", "x"));
}

TEST_F(FileIoTest, ARenameWithoutReplacingKeepsWhatIsThere) {
    ASSERT_TRUE(FileIo::WriteAllText(*this / "a", "new"));
    ASSERT_TRUE(FileIo::WriteAllText(*this / "b", "kept"));
    std::error_code error;
    EXPECT_FALSE(FileIo::RenameNoReplace(*this / "a", *this / "b", &error));
    EXPECT_EQ(error, std::errc::file_exists);
    EXPECT_EQ(FileIo::ReadAllText(*this / "b"), "kept");
    // A refused rename must leave the source in place as well as the target.
    EXPECT_EQ(FileIo::ReadAllText(*this / "a"), "new");
    EXPECT_TRUE(FileIo::RenameNoReplace(*this / "a", *this / "c"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"b", "c"}));
}

// Only names of the atomic write's own pattern for that file go: the same prefix with six
// characters after it.
TEST_F(FileIoTest, StaleTemporariesOfAFileAreRemovedAndNothingElse) {
    // After the prefix, "short" has five characters and "toolong1" eight, so both stay; only the
    // first two names qualify.
    for (const char* name :
         {".save.dat.tmp-Ab12Cd", ".save.dat.tmp-zzzzzz", ".save.dat.tmp-short", ".save.dat.tmp-toolong1",
          ".other.dat.tmp-Ab12Cd", "save.dat", "save.dat.tmp-Ab12Cd"}) {
        ASSERT_TRUE(FileIo::WriteAllText(*this / name, "x"));
    }
    // "folder" has six characters and so fits the pattern; it must be spared because it is a
    // directory.
    std::filesystem::create_directory(*this / ".save.dat.tmp-folder");
    EXPECT_EQ(FileIo::RemoveStaleTemporaries(*this / "save.dat"), 2);
    EXPECT_EQ(Entries(), (std::vector<std::string>{".other.dat.tmp-Ab12Cd", ".save.dat.tmp-folder",
                                                   ".save.dat.tmp-short", ".save.dat.tmp-toolong1",
                                                   "save.dat", "save.dat.tmp-Ab12Cd"}));
    EXPECT_EQ(FileIo::RemoveStaleTemporaries(*this / "missing-folder" / "save.dat"), 0);
}

TEST_F(FileIoTest, ReadsTellWhyTheyFailed) {
    ASSERT_TRUE(FileIo::WriteAllText(*this / "big", std::string(100, 'b')));
    std::filesystem::create_directory(*this / "folder");
    struct Case {
        std::string name;
        size_t limit;
        std::errc error;
    };
    const Case cases[] = {
        {"missing", FileIo::NoLimit, std::errc::no_such_file_or_directory},
        {"big", 99, std::errc::file_too_large},
        {"folder", FileIo::NoLimit, std::errc::invalid_argument},
        {"big/inside", FileIo::NoLimit, std::errc::not_a_directory},
    };
    for (const Case& c : cases) {
        std::error_code error;
        EXPECT_FALSE(FileIo::ReadAllBytes(*this / c.name, c.limit, &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST_F(FileIoTest, AWriteIntoAReadOnlyFolderFailsAndLeavesTheOldFile) {
    ASSERT_TRUE(FileIo::WriteAllText(*this / "save", "old"));
    // The file itself stays writable, so overwriting it in place would still succeed; the write
    // fails only if it needs to create an entry in the folder.
    ASSERT_EQ(::chmod(_folder.c_str(), 0555), 0);
    std::filesystem::path save = *this / "save";
    if (::geteuid() != 0) {
        EXPECT_FALSE(FileIo::WriteAllText(save, "new"));
    } else {
        // Root writes into read-only folders, so the write is tried as nobody in a child process.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group has to change first, because giving up the root user also gives up the
            // right to change groups. The child leaves through _exit so that it never returns into
            // the test framework, where TearDown would delete the folder the parent still checks.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                ::_exit(2);
            }
            ::_exit(FileIo::WriteAllText(save, "new") ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit status to read.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write succeeded, 2: could not become nobody";
    }
    EXPECT_EQ(FileIo::ReadAllText(save), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"save"});
}

}  // namespace
}  // namespace morvale::platform
