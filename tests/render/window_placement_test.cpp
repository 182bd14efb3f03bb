/*
 * Checks how a window placement is parsed from text and kept in a file. A table of texts runs
 * through Parse, which yields a whole placement or nothing. The file tests then work in a
 * temporary folder, where Write and Read must round-trip, and a file that cannot be read is moved
 * aside under another name so that the next Write starts clean.
 */
#include "render/window_placement.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace morvale::render {
namespace {

namespace fs = std::filesystem;

struct PlacementText {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* text;
    // Empty when Parse must refuse the text.
    std::optional<WindowPlacement> read;
};

// The five keys must each appear once with a value in range. An unknown key such as zoom is
// skipped, but a line without an equals sign spoils the whole text. A number must be read to its
// end: "1e3" is refused, not taken as 1.
const PlacementText kTexts[] = {
    {"AsWritten", "x=10\ny=-20\nwidth=540\nheight=960\nfullscreen=1\n",
     WindowPlacement{10, -20, 540, 960, true}},
    {"SpacesCommentsUnknownKeysAndCarriageReturns",
     "# mine\r\n x = 1 \r\ny=2\nwidth=300\nheight=400\nfullscreen=0\nzoom=3\n",
     WindowPlacement{1, 2, 300, 400, false}},
    {"Empty", "", std::nullopt},
    {"AKeyMissing", "x=1\ny=2\nwidth=300\nfullscreen=0\n", std::nullopt},
    {"AKeyTwice", "x=1\nx=5\ny=2\nwidth=300\nheight=400\nfullscreen=0\n", std::nullopt},
    {"TooSmall", "x=1\ny=2\nwidth=10\nheight=400\nfullscreen=0\n", std::nullopt},
    {"TooLarge", "x=1\ny=2\nwidth=300\nheight=99999\nfullscreen=0\n", std::nullopt},
    {"TooFarAway", "x=2147483647\ny=2\nwidth=300\nheight=400\nfullscreen=0\n", std::nullopt},
    {"NotANumber", "x=1e3\ny=2\nwidth=300\nheight=400\nfullscreen=0\n", std::nullopt},
    {"FullscreenNotABoolean", "x=1\ny=2\nwidth=300\nheight=400\nfullscreen=yes\n", std::nullopt},
    {"ALineWithoutEquals", "x=1\ny=2\nwidth=300\nheight=400\nfullscreen=0\ngarbage\n", std::nullopt},
    {"BinaryNoise", "\x01\x02\xff\xfe=\n", std::nullopt},
};

class WindowPlacementText : public ::testing::TestWithParam<PlacementText> {};

TEST_P(WindowPlacementText, IsReadOnlyWhenWholeAndInRange) {
    EXPECT_EQ(WindowPlacement::Parse(GetParam().text), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Texts, WindowPlacementText, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<PlacementText>& info) {
                             return std::string(info.param.name);
                         });

class WindowPlacementFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folders;
        // whatever an earlier process with the same id left is removed first.
        folder = fs::path(::testing::TempDir()) / ("morvale-window-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / WindowPlacement::kFileName;
    }
    void TearDown() override { fs::remove_all(folder); }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the test reads it. Binary mode keeps them exactly as given.
    void Put(const std::string& text) const { std::ofstream(file, std::ios::binary) << text; }

    fs::path folder;
    fs::path file;
};

TEST_F(WindowPlacementFile, WhatIsWrittenIsReadBackAndNoTemporaryStays) {
    // A file that does not exist yet gives no placement.
    EXPECT_EQ(WindowPlacement::Read(file), std::nullopt);
    const WindowPlacement placement{-300, 40, 720, 1280, true};
    ASSERT_TRUE(placement.Write(file));
    EXPECT_EQ(WindowPlacement::Read(file), placement);
    // The folder must hold the placement file alone; a temporary left behind would make the count
    // 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(WindowPlacementFile, ADamagedOrOversizedFileIsPutAsideAndTheNextWriteStartsAfresh) {
    // The second text begins with a complete placement and is still refused. By then the first
    // round's corrupt file exists, so moving the damaged file aside has to replace it.
    for (const std::string& damaged :
         {std::string("width=banana\n"),
          WindowPlacement{1, 2, 300, 400, false}.Text() + std::string(2000, '#')}) {
        Put(damaged);
        EXPECT_EQ(WindowPlacement::Read(file), std::nullopt);
        EXPECT_FALSE(fs::exists(file));
        std::ifstream aside(folder / "window.ini.corrupt", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), damaged);
    }
    const WindowPlacement fresh{5, 6, 300, 400, false};
    ASSERT_TRUE(fresh.Write(file));
    EXPECT_EQ(WindowPlacement::Read(file), fresh);
}

}  // namespace
}  // namespace morvale::render
