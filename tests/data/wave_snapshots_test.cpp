#include "data/wave_snapshots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "nrbf_fixture.h"
#include "platform/file_io.h"

namespace morvale {
namespace {

namespace fs = std::filesystem;
using nrbf_testing::TempFolder;
using platform::DateTime;
using platform::FileIo;
using Kind = WaveSnapshot::Kind;

SaveData Game(int32_t wave, float bolts) {
    SaveData save;
    save.userId = "PLAYER";
    save.wave = wave;
    save.bolts = bolts;
    save.buildingSaveData = {std::make_shared<BuildingSaveData>(
        BuildingSaveData{wave % 7, BuildingState::Active, BuildingType::Tower, TowerTypes::Sniper, 2})};
    return save;
}

DateTime At(int minute) {
    return DateTime(DateTime::UnixEpochTicks + int64_t{minute} * 60 * DateTime::TicksPerSecond);
}

// A plain write, not synced: the cut write below runs thousands of times.
void Put(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

size_t FilesIn(const fs::path& folder) {
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        count += entry.is_regular_file() ? 1 : 0;
    }
    return count;
}

std::vector<int32_t> Waves(const std::vector<WaveSnapshot>& snapshots, Kind kind) {
    std::vector<int32_t> waves;
    for (const WaveSnapshot& snapshot : snapshots) {
        if (snapshot.kind == kind) {
            waves.push_back(snapshot.data.wave);
        }
    }
    return waves;
}

// A long game with a few trips back: the last ten waves' starts and the last two games left by
// going back stay, newest first, each read back as it was kept; the folder never holds more.
TEST(WaveSnapshots, KeepTheLastTenWaveStartsAndTwoGamesLeftBehindNewestFirst) {
    TempFolder temp;
    const WaveSnapshots store(temp / "snapshots");
    for (int32_t wave = 0; wave < 25; ++wave) {
        ASSERT_TRUE(store.Keep(Kind::WaveStart, Game(wave, 100.0f + wave), At(wave)));
        if (wave % 6 == 5) {
            ASSERT_TRUE(store.Keep(Kind::BeforeRewind, Game(1000 + wave, 1.0f), At(wave)));
        }
        EXPECT_LE(FilesIn(store.folder()), WaveSnapshots::kMaxFiles) << "after wave " << wave;
    }
    const std::vector<WaveSnapshot> listed = store.List();
    EXPECT_EQ(Waves(listed, Kind::WaveStart), (std::vector<int32_t>{24, 23, 22, 21, 20, 19, 18, 17, 16, 15}));
    EXPECT_EQ(Waves(listed, Kind::BeforeRewind), (std::vector<int32_t>{1023, 1017}));
    for (size_t i = 1; i < listed.size(); ++i) {
        EXPECT_GT(listed[i - 1].number, listed[i].number);
    }
    EXPECT_EQ(listed.front().data, Game(24, 124.0f));
    EXPECT_EQ(listed.front().taken, At(24));
}

// A wave played again (after a game over, or after going back) keeps only its newest start.
TEST(WaveSnapshots, AWavePlayedAgainKeepsOnlyItsNewestStart) {
    TempFolder temp;
    const WaveSnapshots store(temp / "snapshots");
    ASSERT_TRUE(store.Keep(Kind::WaveStart, Game(3, 10), At(1)));
    ASSERT_TRUE(store.Keep(Kind::WaveStart, Game(4, 20), At(2)));
    ASSERT_TRUE(store.Keep(Kind::WaveStart, Game(3, 30), At(3)));
    const std::vector<WaveSnapshot> listed = store.List();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].data, Game(3, 30));
    EXPECT_EQ(listed[1].data, Game(4, 20));
}

// A write cut anywhere leaves a file that is passed over (a temporary, or in the worst case a
// snapshot's name on a part of it), a byte damaged anywhere is noticed, and the snapshots beside
// it are all still listed. Tidying removes the temporaries, and damaged files give way to good
// ones before the bound is passed.
TEST(WaveSnapshots, CutOrDamagedFilesArePassedOverAndTheOthersStillListed) {
    TempFolder temp;
    const WaveSnapshots store(temp / "snapshots");
    ASSERT_TRUE(store.Keep(Kind::WaveStart, Game(1, 10), At(1)));
    ASSERT_TRUE(store.Keep(Kind::WaveStart, Game(2, 20), At(2)));
    const std::vector<uint8_t> whole = WaveSnapshots::Encode(Kind::WaveStart, Game(3, 30), At(3));
    ASSERT_TRUE(WaveSnapshots::Decode(whole).has_value());

    const fs::path cut = store.folder() / "snapshot-3.dat";
    const fs::path temporary = store.folder() / ".snapshot-3.dat.tmp-AbC123";
    for (size_t length = 0; length < whole.size(); ++length) {
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(length));
        Put(cut, part);
        Put(temporary, whole);
        const std::vector<WaveSnapshot> listed = store.List();
        ASSERT_EQ(Waves(listed, Kind::WaveStart), (std::vector<int32_t>{2, 1})) << "cut at " << length;
    }
    for (size_t at = 0; at < whole.size(); ++at) {
        std::vector<uint8_t> damaged = whole;
        damaged[at] ^= 0x20;
        ASSERT_FALSE(WaveSnapshots::Decode(damaged).has_value()) << "byte " << at;
    }
    Put(store.folder() / "snapshot-4.dat", std::vector<uint8_t>(64, 0xAB));

    store.Tidy();
    EXPECT_FALSE(fs::exists(temporary));
    for (int32_t wave = 10; wave < 20; ++wave) {
        ASSERT_TRUE(store.Keep(Kind::WaveStart, Game(wave, 1), At(wave)));
    }
    // Ten good snapshots and the two damaged files fill the folder; two more good ones push the
    // damaged files out.
    EXPECT_EQ(FilesIn(store.folder()), WaveSnapshots::kMaxFiles);
    EXPECT_TRUE(fs::exists(cut));
    ASSERT_TRUE(store.Keep(Kind::BeforeRewind, Game(30, 1), At(30)));
    ASSERT_TRUE(store.Keep(Kind::BeforeRewind, Game(31, 1), At(31)));
    EXPECT_EQ(FilesIn(store.folder()), WaveSnapshots::kMaxFiles);
    EXPECT_EQ(store.List().size(), WaveSnapshots::kMaxFiles);
    EXPECT_FALSE(fs::exists(cut));
}

// Files no snapshot of ours could be: far too large, or a folder in a snapshot's place.
TEST(WaveSnapshots, WhatIsNoSnapshotIsNotRead) {
    TempFolder temp;
    const WaveSnapshots store(temp / "snapshots");
    ASSERT_TRUE(store.Keep(Kind::WaveStart, Game(1, 10), At(1)));
    std::vector<uint8_t> huge = WaveSnapshots::Encode(Kind::WaveStart, Game(2, 20), At(2));
    huge.resize(WaveSnapshots::kMaxFileSize + 1);
    ASSERT_TRUE(FileIo::WriteAllBytes(store.folder() / "snapshot-7.dat", huge));
    fs::create_directories(store.folder() / "snapshot-8.dat");
    ASSERT_TRUE(FileIo::WriteAllBytes(store.folder() / "snapshot-09.dat",
                                      WaveSnapshots::Encode(Kind::WaveStart, Game(5, 5), At(5))));
    const std::vector<WaveSnapshot> listed = store.List();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].data.wave, 1);
    // The next number goes past every name there, so no file is written over.
    ASSERT_TRUE(store.Keep(Kind::WaveStart, Game(6, 6), At(6)));
    EXPECT_EQ(store.List().front().number, 9);
}

}  // namespace
}  // namespace morvale
