#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "data/save_data.h"
#include "data/save_file.h"
#include "program_fixture.h"

namespace morvale {
namespace {

namespace fs = std::filesystem;
using testing_support::ProgramRun;
using testing_support::RunProgram;

fs::path FreshFolder(const std::string& name) {
    fs::path data = fs::path(::testing::TempDir()) / ("morvale-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    return data;
}

bool AnyClaimed(const SaveData& save) {
    return std::any_of(save.questSaveData.begin(), save.questSaveData.end(),
                       [](const auto& record) { return record && record->claimed; });
}

class GuidedPlay : public ::testing::TestWithParam<const char*> {};

// A new player's first eight minutes with the bot, with each behaviour of the advertisements: the
// tutorial is done in order, the first daily reward and some task rewards are claimed. The next
// day (the last claim a day further back) brings the second day's reward.
TEST_P(GuidedPlay, ANewPlayersFirstMinutesAndTheNextDay) {
    const char* ads = GetParam();
    fs::path data = FreshFolder(std::string("guided-") + ads);
    const std::vector<std::string> play{"--headless", "--autoplay", "--seed",      "1",        "--ads",
                                        ads,          "--data-dir", data.string(), "--seconds"};
    std::vector<std::string> first = play;
    first.push_back("480");
    ProgramRun run = RunProgram(first);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    SaveFile::ReadResult saved = SaveFile::Read(data / "morvale.dat");
    ASSERT_EQ(saved.status, SaveFile::Status::Loaded);
    EXPECT_EQ(saved.data.finishedTutorial, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(saved.data.dailyRewardsClaimed, std::vector<int32_t>{0});
    EXPECT_TRUE(AnyClaimed(saved.data));

    saved.data.lastDailyRewardClaimed = saved.data.lastDailyRewardClaimed.AddSeconds(-86400);
    ASSERT_TRUE(SaveFile::Write(data / "morvale.dat", saved.data));
    std::vector<std::string> second = play;
    second.push_back("120");
    ASSERT_EQ(RunProgram(second).status, 0);
    SaveFile::ReadResult nextDay = SaveFile::Read(data / "morvale.dat");
    ASSERT_EQ(nextDay.status, SaveFile::Status::Loaded);
    EXPECT_EQ(nextDay.data.dailyRewardsClaimed, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(nextDay.data.finishedTutorial.size(), 7u);
    fs::remove_all(data);
}

// Named by the advertisements' mode ("no-fill" as NoFill).
INSTANTIATE_TEST_SUITE_P(Advertisements, GuidedPlay, ::testing::Values("ok", "no-fill", "fail-show"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             bool upper = true;
                             for (const char* c = info.param; *c != '\0'; ++c) {
                                 if (*c == '-') {
                                     upper = true;
                                 } else {
                                     name +=
                                         upper
                                             ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c)))
                                             : *c;
                                     upper = false;
                                 }
                             }
                             return name;
                         });

// The program quits at a moment of the tutorial (before it shows, with the first tower or the
// hut still being built, in the first wave, after it) and starts again: the bot, who does what
// each step asks, finishes it every time.
TEST(GuidedPlayQuit, AQuitAtAnyMomentOfTheTutorialResumesToOneThatEnds) {
    const std::vector<std::string> moments{"1", "5", "8", "13", "20", "26", "30", "45", "60", "65"};
    std::vector<std::vector<std::string>> firsts;
    std::vector<fs::path> folders;
    for (const std::string& seconds : moments) {
        folders.push_back(FreshFolder("guided-quit-" + seconds));
        firsts.push_back({"--headless", "--autoplay", "--seed", "1", "--data-dir", folders.back().string(),
                          "--seconds", seconds});
    }
    const std::vector<ProgramRun> quits = testing_support::RunPrograms(firsts, 4);
    std::vector<std::vector<std::string>> seconds;
    for (size_t i = 0; i < moments.size(); ++i) {
        ASSERT_EQ(quits[i].status, 0) << quits[i].err;
        seconds.push_back({"--headless", "--autoplay", "--seed", "2", "--data-dir", folders[i].string(),
                           "--seconds", "480"});
    }
    const std::vector<ProgramRun> resumed = testing_support::RunPrograms(seconds, 4);
    for (size_t i = 0; i < moments.size(); ++i) {
        SCOPED_TRACE("quit after " + moments[i] + " s");
        ASSERT_EQ(resumed[i].status, 0) << resumed[i].err;
        SaveFile::ReadResult saved = SaveFile::Read(folders[i] / "morvale.dat");
        ASSERT_EQ(saved.status, SaveFile::Status::Loaded);
        EXPECT_EQ(saved.data.finishedTutorial, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
        fs::remove_all(folders[i]);
    }
}

}  // namespace
}  // namespace morvale
