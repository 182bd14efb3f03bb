#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "data/game_statistics.h"
#include "data/statistics_file.h"
#include "platform/file_io.h"

namespace morvale {
namespace {

// A wave with the given number whose every measure is `amount`, fought by `towers` towers.
GameStatistics::Wave WaveOf(int32_t number, float amount, int towers = 1) {
    GameStatistics::Wave wave;
    wave.wave = number;
    wave.kills = {amount, amount, 0, 0, 0};
    for (int i = 0; i < towers; ++i) {
        wave.towers.push_back({i, i / 7 + 1, i % 4, amount});
    }
    wave.damageTaken = amount;
    wave.lootBolts = amount;
    wave.lootDrops = 1;
    wave.boltsEarned = amount;
    wave.boltsSpent = amount / 2;
    wave.seconds = 30;
    return wave;
}

class StatisticsFileTest : public ::testing::Test {
  protected:
    StatisticsFileTest() {
        folder = std::filesystem::temp_directory_path() /
                 ("morvale-statistics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        path = folder / StatisticsFile::kFileName;
    }
    ~StatisticsFileTest() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::filesystem::path path;
};

// However long the player plays, the file keeps the last 200 waves of the run in detail and the
// last 100 runs, while the totals still count everything; what is written reads back the same.
TEST_F(StatisticsFileTest, TheFileStaysBoundedAndTheTotalsCountEverything) {
    GameStatistics statistics;
    for (int run = 0; run < 120; ++run) {
        statistics.CloseWave(WaveOf(1, 2));
        statistics.EndRun();
    }
    for (int32_t n = 1; n <= 250; ++n) {
        statistics.CloseWave(WaveOf(n, 10, GameStatistics::kMaxTowersPerWave));
    }
    EXPECT_EQ(statistics.runs.size(), GameStatistics::kMaxRuns);
    EXPECT_EQ(statistics.runs.front().number, 21) << "the oldest runs went first";
    EXPECT_EQ(statistics.current.number, 121);
    ASSERT_EQ(statistics.current.waves.size(), GameStatistics::kMaxWaves);
    EXPECT_EQ(statistics.current.waves.front().wave, 51);
    EXPECT_EQ(statistics.current.waves.back().wave, 250);
    EXPECT_EQ(statistics.current.totals.waves, 250);
    EXPECT_FLOAT_EQ(statistics.current.totals.Kills(), 250 * 20.0f);
    EXPECT_FLOAT_EQ(statistics.current.totals.Damage(), 250 * 10.0f * GameStatistics::kMaxTowersPerWave);
    EXPECT_EQ(statistics.allTime.waves, 370);
    EXPECT_EQ(statistics.allTime.highestWave, 250);
    EXPECT_FLOAT_EQ(statistics.allTime.Kills(), 120 * 4.0f + 250 * 20.0f);

    // A wave's towers have a bound of their own.
    GameStatistics::Wave crowded;
    for (int32_t slot = 0; slot < 100; ++slot) {
        crowded.Tower(slot, 1, 0);
    }
    EXPECT_EQ(crowded.towers.size(), GameStatistics::kMaxTowersPerWave);
    EXPECT_EQ(crowded.Tower(99, 1, 0), nullptr);

    ASSERT_TRUE(StatisticsFile::Write(path, statistics));
    EXPECT_LT(std::filesystem::file_size(path), StatisticsFile::kMaxFileSize / 2);
    const StatisticsFile::ReadResult read = StatisticsFile::Read(path);
    ASSERT_EQ(read.status, StatisticsFile::Status::Loaded);
    EXPECT_EQ(StatisticsFile::Encode(read.statistics), StatisticsFile::Encode(statistics));
}

// The text is the one games before this one wrote and read (keys in order, numbers as a float
// widened to a double), and a number that is not finite cannot spoil the file: it is written as
// the 0 a reader would make of it, and the file still reads.
TEST_F(StatisticsFileTest, TheTextStaysAsItWasAndNoNumberSpoilsIt) {
    GameStatistics statistics;
    GameStatistics::Wave wave;
    wave.wave = 1;
    wave.kills = {2, 0, 0, 0, 1};
    wave.towers.push_back({3, 1, 0, 12.5f});
    wave.damageTaken = 0.1f;
    wave.lootBolts = 40;
    wave.seconds = 31.25f;
    wave.lost = true;
    statistics.CloseWave(wave);
    const std::string totals =
        R"({"boltsEarned":0.0,"boltsSpent":0.0,"damage":[12.5,0.0,0.0,0.0],"damageTaken":0.10000000149011612,)"
        R"("highestWave":1,"kills":[2.0,0.0,0.0,0.0,1.0],"lootBolts":40.0,"lootDrops":0.0,"seconds":31.25,)"
        R"("waves":1})";
    EXPECT_EQ(
        StatisticsFile::Encode(statistics),
        R"({"allTime":)" + totals + R"(,"run":{"ended":false,"number":1,"totals":)" + totals +
            R"(,"waves":[{"boltsEarned":0.0,"boltsSpent":0.0,"damageTaken":0.10000000149011612,)"
            R"("kills":[2.0,0.0,0.0,0.0,1.0],"lootBolts":40.0,"lootDrops":0.0,"lost":true,"seconds":31.25,)"
            R"("towers":[{"damage":12.5,"row":1,"slot":3,"type":0}],"wave":1}]},"runs":[],"version":1})");

    statistics.current.waves[0].towers[0].damage = std::numeric_limits<float>::quiet_NaN();
    statistics.allTime.seconds = std::numeric_limits<float>::infinity();
    ASSERT_TRUE(StatisticsFile::Write(path, statistics));
    const StatisticsFile::ReadResult read = StatisticsFile::Read(path);
    ASSERT_EQ(read.status, StatisticsFile::Status::Loaded);
    EXPECT_EQ(read.statistics.current.waves[0].towers[0].damage, 0.0f);
    EXPECT_EQ(read.statistics.allTime.seconds, 0.0f);
    EXPECT_EQ(read.statistics.current.waves[0].lootBolts, 40.0f);
}

// A damaged file is set aside as it was and the statistics start afresh; the save beside it is
// not touched. No file at all is simply a first start.
TEST_F(StatisticsFileTest, ADamagedFileIsSetAsideAndTheStatisticsStartAfresh) {
    GameStatistics played;
    played.CloseWave(WaveOf(1, 5));
    const std::string good = StatisticsFile::Encode(played);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not JSON", "statistics!"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"a list", "[1, 2, 3]"},
        {"another version", R"({"version": 7, "run": {"number": 3}})"},
        {"a word for a number", R"({"version": 1, "run": {"waves": [{"wave": 1, "kills": "many"}]}})"},
        {"kills of three kinds", R"({"version": 1, "allTime": {"kills": [1, 2, 3]}})"},
        {"a tower without its fields", R"({"version": 1, "run": {"waves": [{"towers": [7]}]}})"},
    };
    const std::filesystem::path save = folder / "morvale.dat";
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        std::ofstream(save, std::ios::binary) << "the save game";
        std::ofstream(path, std::ios::binary) << text;
        const StatisticsFile::ReadResult read = StatisticsFile::Read(path);
        EXPECT_EQ(read.status, StatisticsFile::Status::Damaged);
        EXPECT_EQ(StatisticsFile::Encode(read.statistics), StatisticsFile::Encode(GameStatistics{}));
        EXPECT_FALSE(std::filesystem::exists(path));
        std::filesystem::path aside = path;
        aside += ".damaged";
        EXPECT_EQ(platform::FileIo::ReadAllText(aside).value_or("(none)"), text);
        EXPECT_EQ(platform::FileIo::ReadAllText(save).value_or(""), "the save game");
    }
    std::filesystem::remove(path);
    EXPECT_EQ(StatisticsFile::Read(path).status, StatisticsFile::Status::Missing);

    // A file that cannot be opened at all (a link round in a circle fails even for root) may be
    // good: it stays where it is.
    std::filesystem::create_symlink(folder / "other.json", path);
    std::filesystem::create_symlink(path, folder / "other.json");
    EXPECT_EQ(StatisticsFile::Read(path).status, StatisticsFile::Status::Inaccessible);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
}

// Numbers a hand-edited file should not hold are brought back to what the game can show.
TEST_F(StatisticsFileTest, OutOfRangeNumbersAreCleanedOnReading) {
    std::ofstream(path) << R"({"version": 1,
        "run": {"number": -4, "totals": {"kills": [-5, 1, 2, 3, 1e39], "waves": -2},
                "waves": [{"wave": 3, "seconds": -9, "towers": [{"slot": 2, "row": -1, "type": 42, "damage": -3}]}]},
        "runs": [{"number": 1, "totals": {"seconds": 12}, "waves": [{"wave": 1}]}],
        "allTime": {"boltsSpent": -1}})";
    const StatisticsFile::ReadResult read = StatisticsFile::Read(path);
    ASSERT_EQ(read.status, StatisticsFile::Status::Loaded);
    const GameStatistics& statistics = read.statistics;
    EXPECT_EQ(statistics.current.number, 1);
    EXPECT_EQ(statistics.current.totals.kills, (std::array<float, 5>{0, 1, 2, 3, 0}));
    EXPECT_EQ(statistics.current.totals.waves, 0);
    ASSERT_EQ(statistics.current.waves.size(), 1u);
    EXPECT_EQ(statistics.current.waves[0].seconds, 0);
    ASSERT_EQ(statistics.current.waves[0].towers.size(), 1u);
    const GameStatistics::TowerDamage tower = statistics.current.waves[0].towers[0];
    EXPECT_EQ(tower.row, 0);
    EXPECT_EQ(tower.type, 3);
    EXPECT_EQ(tower.damage, 0);
    ASSERT_EQ(statistics.runs.size(), 1u);
    EXPECT_TRUE(statistics.runs[0].waves.empty()) << "a past run keeps its totals only";
    EXPECT_EQ(statistics.runs[0].totals.seconds, 12);
    EXPECT_EQ(statistics.allTime.boltsSpent, 0);
}

}  // namespace
}  // namespace morvale
