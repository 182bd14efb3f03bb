// Damaged save games in real runs of the program: whatever the file holds, the game starts, a
// file it cannot use is kept byte for byte beside the new save, and every save it writes is one
// that .NET's BinaryFormatter reads.
//
// MORVALE_DAMAGED_SAVES=N makes N damaged files of each kind of save (default 60, four kinds);
// MORVALE_SAVE_CORPUS=DIR runs every file in DIR as well.

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/nrbf_save_format.h"
#include "data/save_bounds.h"
#include "data/save_file.h"
#include "data/wallet_manager.h"
#include "dot_net_fixture.h"
#include "platform/file_io.h"
#include "program_fixture.h"

namespace morvale {
namespace {

namespace fs = std::filesystem;
using platform::FileIo;
using testing_support::DataFolder;
using testing_support::DotNet;
using testing_support::FixturePath;
using testing_support::ProgramRun;
using testing_support::RunProgram;
using testing_support::Temporaries;
using Bytes = std::vector<uint8_t>;

// Programs running at once: they mostly wait for their frames and files, not for the processor.
constexpr size_t kRunsAtOnce = 6;

size_t FromEnvironment(const char* name, size_t fallback) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return fallback;
    }
    return static_cast<size_t>(std::strtoul(value, nullptr, 10));
}

Bytes Fixture(const std::string& name) {
    return FileIo::ReadAllBytes(FixturePath(name)).value_or(Bytes{});
}

// A save of our own writer with texts of several scripts, levels, quests and a battlefield.
Bytes OwnSave() {
    SaveData save;
    save.userId = "OWN-WRITER-0001";
    save.currentLanguage = "de";
    save.bolts = 321.5f;
    save.wave = 4;
    save.appStarts = 2;
    save.destroyedSpots = {4, 7};
    save.upgradeSaveData = {std::make_shared<UpgradeSaveData>(UpgradeSaveData{"tower_damage", 3, -1}),
                            std::make_shared<UpgradeSaveData>(UpgradeSaveData{"hut_capacity", 1, 2})};
    save.questCounterSaveData = {std::make_shared<QuestCounterSaveData>(
        QuestCounterSaveData{"z\xc3\xa4hler_\xe6\x97\xa5\xe6\x9c\xac", 12})};
    save.buildingSaveData = {std::make_shared<BuildingSaveData>(BuildingSaveData{
                                 0, BuildingState::Active, BuildingType::Tower, TowerTypes::Gunner, 1}),
                             std::make_shared<BuildingSaveData>(BuildingSaveData{
                                 2, BuildingState::Active, BuildingType::Hut, TowerTypes::Normal, 0})};
    save.workerSaveData = {std::make_shared<WorkerSaveData>(WorkerSaveData{0, 0.5f, -6.0f})};
    DataFolder folder("own-save");
    SaveFile::Write(folder / "morvale.dat", save);
    return FileIo::ReadAllBytes(folder / "morvale.dat").value_or(Bytes{});
}

// Where the file holds a length-prefixed text of at least two printable bytes: the offset of its
// length byte.
std::vector<size_t> Texts(const Bytes& bytes) {
    std::vector<size_t> texts;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        const size_t length = bytes[i];
        if (length < 2 || length > 127 || i + 1 + length > bytes.size()) {
            continue;
        }
        if (std::all_of(bytes.begin() + static_cast<long>(i) + 1,
                        bytes.begin() + static_cast<long>(i + 1 + length),
                        [](uint8_t b) { return b >= 0x20 && b < 0x7f; })) {
            texts.push_back(i);
        }
    }
    return texts;
}

// Damaged copies of a good save: cut short, bits flipped, bytes overwritten, texts made invalid
// UTF-8 (stray continuation bytes, overlong forms, an encoded surrogate, a sequence cut short),
// text lengths broken, bytes inserted and removed.
std::vector<Bytes> Damage(const Bytes& good, size_t count, std::mt19937& random) {
    std::vector<Bytes> damaged;
    const std::vector<size_t> texts = Texts(good);
    auto below = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    const uint8_t invalid[] = {0xff, 0xfe, 0xc0, 0xc1, 0x80, 0xbf, 0xf8};
    while (damaged.size() < count) {
        Bytes bytes = good;
        const size_t kind = damaged.size() % 10;
        if (kind == 0 || kind == 5) {
            bytes.resize(below(good.size()));
        } else if (kind == 1 || kind == 6 || kind == 8) {
            bytes[below(bytes.size())] ^= static_cast<uint8_t>(1u << below(8));
        } else if (kind == 2) {
            bytes[below(bytes.size())] = static_cast<uint8_t>(below(3) == 0   ? 0
                                                              : below(3) == 0 ? 0xff
                                                                              : below(256));
        } else if ((kind == 3 || kind == 7) && !texts.empty()) {
            const size_t at = texts[below(texts.size())];
            const size_t length = bytes[at];
            const size_t inside = at + 1 + below(length);
            switch (below(4)) {
                case 0:
                    bytes[inside] = invalid[below(sizeof invalid)];
                    break;
                case 1:  // an encoded surrogate
                    bytes[at + 1] = 0xed;
                    bytes[at + 2] = 0xa0;
                    if (length > 2) {
                        bytes[at + 3] = 0x80;
                    }
                    break;
                case 2:  // a sequence cut short by the end of the text
                    bytes[at + length] = 0xe6;
                    break;
                default:  // an overlong "/"
                    bytes[at + 1] = 0xc0;
                    bytes[at + 2] = 0xaf;
                    break;
            }
        } else if (kind == 4 && !texts.empty()) {
            const size_t at = texts[below(texts.size())];
            const uint8_t lengths[] = {0x00, 0x7f, 0x80, 0xff};
            bytes[at] = lengths[below(sizeof lengths)];
        } else {
            const size_t at = below(bytes.size());
            if (below(2) == 0) {
                Bytes extra(1 + below(16));
                for (uint8_t& b : extra) {
                    b = static_cast<uint8_t>(below(256));
                }
                bytes.insert(bytes.begin() + static_cast<long>(at), extra.begin(), extra.end());
            } else {
                bytes.erase(bytes.begin() + static_cast<long>(at),
                            bytes.begin() + static_cast<long>(std::min(bytes.size(), at + 1 + below(32))));
            }
        }
        if (bytes != good) {
            damaged.push_back(std::move(bytes));
        }
    }
    return damaged;
}

struct Saves {
    std::vector<Bytes> files;
    // The first ones, made here; the rest come from the corpus folder.
    size_t generated = 0;
};

Saves DamagedSaves() {
    const size_t perKind = FromEnvironment("MORVALE_DAMAGED_SAVES", 60);
    std::mt19937 random(20261224);
    Saves all;
    std::vector<Bytes>& saves = all.files;
    for (const Bytes& good : {Fixture("mono_basic.dat"), Fixture("mono_untyped.dat"),
                              Fixture("mono_battlefield.dat"), OwnSave()}) {
        EXPECT_FALSE(good.empty());
        if (good.empty()) {
            continue;
        }
        for (Bytes& bytes : Damage(good, perKind, random)) {
            saves.push_back(std::move(bytes));
        }
    }
    all.generated = saves.size();
    if (const char* corpus = std::getenv("MORVALE_SAVE_CORPUS"); corpus != nullptr && *corpus != '\0') {
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            saves.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return all;
}

bool SameFloat(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Every line on stderr is one of the game's own messages.
bool OnlyOurMessages(const std::string& err) {
    for (size_t start = 0; start < err.size();) {
        if (err.compare(start, 9, "morvale: ") != 0) {
            return false;
        }
        const size_t end = err.find('\n', start);
        start = end == std::string::npos ? err.size() : end + 1;
    }
    return true;
}

TEST(DamagedSaves, TheGameStartsOnEachKeepsWhatItRejectsAndWritesOnlySavesDotNetReads) {
    const Saves all = DamagedSaves();
    const std::vector<Bytes>& saves = all.files;
    DataFolder root("damaged-saves", DataFolder::Place::Memory);
    std::vector<std::vector<std::string>> commandLines;
    for (size_t i = 0; i < saves.size(); ++i) {
        const fs::path folder = root / std::to_string(i);
        fs::create_directories(folder);
        ASSERT_TRUE(FileIo::WriteAllBytes(folder / "morvale.dat", saves[i]));
        commandLines.push_back(
            {"--headless", "--seconds", "0.1", "--seed", "1", "--data-dir", folder.string()});
    }

    const std::vector<ProgramRun> runs = testing_support::RunPrograms(commandLines, kRunsAtOnce);

    std::vector<fs::path> written;
    size_t rejected = 0;
    for (size_t i = 0; i < saves.size(); ++i) {
        SCOPED_TRACE("damaged save " + std::to_string(i) + " (" + std::to_string(saves[i].size()) +
                     " bytes)");
        const fs::path folder = root / std::to_string(i);
        const fs::path save = folder / "morvale.dat";
        const ProgramRun& run = runs[i];
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(Temporaries(folder).empty());
        const std::vector<fs::path> rescued = SaveFile::RescuedCopies(save);
        if (run.status == DataManager::kSaveUnusableStatus) {
            // Refused to play: the file stays exactly as it was, and nothing is written.
            EXPECT_EQ(FileIo::ReadAllBytes(save), saves[i]);
            EXPECT_TRUE(rescued.empty());
            EXPECT_NE(run.err, "");
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.err;
        if (rescued.empty()) {
            EXPECT_EQ(run.err, "") << "the save was used as it was";
        } else {
            rejected += i < all.generated ? 1 : 0;
            ASSERT_EQ(rescued.size(), 1u);
            EXPECT_EQ(FileIo::ReadAllBytes(rescued[0]), saves[i])
                << "the rejected file is kept byte for byte";
            EXPECT_NE(run.err.find("could not be read"), std::string::npos) << run.err;
            EXPECT_TRUE(OnlyOurMessages(run.err)) << run.err;
        }
        SaveFile::ReadResult read = SaveFile::Read(save);
        EXPECT_EQ(read.status, SaveFile::Status::Loaded);
        if (!rescued.empty()) {
            EXPECT_EQ(read.data.appStarts, 1) << "a new game began";
        } else if (std::optional<SaveData> used = NrbfSaveFormat::Decode(saves[i]);
                   used && used->userInited) {
            // What the player had is still there (the run was far too short to earn or spend).
            EXPECT_EQ(read.data.wave, used->wave);
            EXPECT_EQ(read.data.appStarts, used->appStarts + 1);
            EXPECT_TRUE(SameFloat(read.data.drops, used->drops)) << read.data.drops << " " << used->drops;
            EXPECT_TRUE(SameFloat(read.data.bolts, used->bolts)) << read.data.bolts << " " << used->bolts;
        }
        written.push_back(save);
    }
    ::testing::Test::RecordProperty("rejected", static_cast<int>(rejected));
    ::testing::Test::RecordProperty("used", static_cast<int>(all.generated - rejected));
    // Damage of every kind is found; some of it (flipped bits in a float, say) is harmless.
    if (all.generated >= 40) {
        EXPECT_GT(rejected, all.generated / 10);
        EXPECT_LT(rejected, all.generated);
    }

    if (!DotNet::Ready()) {
        GTEST_SKIP() << "without mono the written saves are checked by our own reader only";
    }
    const std::vector<std::string> verdicts = DotNet::Check(written);
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(verdicts[i], "") << written[i];
    }
}

// Saves that read well but hold numbers no game reaches (a .NET program reads them as they
// stand): each game plays on them, through waves, and every number it saves is one the game
// can play. The sanitizer build stops at the first overflow they used to cause.
TEST(DamagedSaves, HostileNumbersArePlayedWithinBoundsAndSavedSo) {
    constexpr int32_t kHuge = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        std::function<void(SaveData&)> damage;
    };
    const Case cases[] = {
        {"wave far too high", [](SaveData& s) { s.wave = kHuge; }},
        {"wave below zero", [](SaveData& s) { s.wave = -5; }},
        {"level far too high", [](SaveData& s) { s.expLevel = kHuge; }},
        {"wall stock far too high", [](SaveData& s) { s.wallsRemaining = kHuge; }},
        {"wall stock below zero", [](SaveData& s) { s.wallsRemaining = -3; }},
        {"experience no number", [](SaveData& s) { s.exp = std::numeric_limits<float>::quiet_NaN(); }},
        {"boost far too long",
         [](SaveData& s) {
             s.timerSpeed = kHuge;
             s.speedBoost = 2;
         }},
        {"upgrade and ability levels far too high",
         [](SaveData& s) {
             s.upgradeSaveData.push_back(
                 std::make_shared<UpgradeSaveData>(UpgradeSaveData{"tower_damage", kHuge, -1}));
             s.specialAbilitySaveData.push_back(
                 std::make_shared<SpecialAbilitySaveData>(SpecialAbilitySaveData{"sniper_rof", kHuge, 1}));
         }},
    };
    DataFolder root("hostile-numbers", DataFolder::Place::Memory);
    std::vector<std::vector<std::string>> commandLines;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SaveData save;
        save.userId = "HOSTILE-NUMBERS-0001";
        save.userInited = true;
        save.appStarts = 3;
        save.bolts = 500;
        save.finishedTutorial = {1, 2, 3, 4, 5, 6, 7};
        save.buildingSaveData = {std::make_shared<BuildingSaveData>(BuildingSaveData{
                                     1, BuildingState::Active, BuildingType::Tower, TowerTypes::Sniper, 2}),
                                 std::make_shared<BuildingSaveData>(BuildingSaveData{
                                     3, BuildingState::Active, BuildingType::Hut, TowerTypes::Normal, 0})};
        cases[i].damage(save);
        const fs::path folder = root / std::to_string(i);
        fs::create_directories(folder);
        ASSERT_TRUE(SaveFile::Write(folder / "morvale.dat", save));
        commandLines.push_back({"--headless", "--autoplay", "passive", "--seconds", "120", "--seed", "1",
                                "--data-dir", folder.string()});
    }
    const std::vector<ProgramRun> runs = testing_support::RunPrograms(commandLines, kRunsAtOnce);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(runs[i].status, 0) << runs[i].err;
        SaveFile::ReadResult read = SaveFile::Read(root / std::to_string(i) / "morvale.dat");
        ASSERT_EQ(read.status, SaveFile::Status::Loaded);
        const SaveData& saved = read.data;
        EXPECT_TRUE(SaveFile::RescuedCopies(root / std::to_string(i) / "morvale.dat").empty())
            << "the save was usable";
        // A few waves and levels at most were played on top of the bound.
        for (const int32_t count : {saved.wave, saved.expLevel, saved.wallsRemaining, saved.timerSpeed}) {
            EXPECT_GE(count, 0);
            EXPECT_LE(count, SaveBounds::kMaxCount + 100);
        }
        EXPECT_TRUE(std::isfinite(saved.exp) && saved.exp >= 0) << saved.exp;
        EXPECT_LT(saved.bolts, WalletManager::kMaxBalance) << "the wallet did not run to its cap";
        for (const auto& upgrade : saved.upgradeSaveData) {
            EXPECT_LE(upgrade->level, 100) << upgrade->id;
        }
        for (const auto& ability : saved.specialAbilitySaveData) {
            EXPECT_LE(ability->level, 1) << ability->id;
        }
    }
}

// Two .NET saves gone bad in a row (one cut short, one whose texts are no longer UTF-8, which
// .NET would refuse): each is kept beside the new save, and the new save is one .NET reads.
TEST(DamagedSaves, TwoUnreadableSavesInARowAreBothKept) {
    const Bytes good = Fixture("mono_battlefield.dat");
    ASSERT_FALSE(good.empty());
    Bytes cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    Bytes notUtf8 = good;
    const std::vector<size_t> texts = Texts(good);
    ASSERT_FALSE(texts.empty());
    for (size_t at : texts) {
        notUtf8[at + 1] = 0xff;
    }
    if (DotNet::Ready()) {
        DataFolder check("not-utf8");
        ASSERT_TRUE(FileIo::WriteAllBytes(check / "bad.dat", notUtf8));
        EXPECT_NE(DotNet::Check({check / "bad.dat"})[0], "") << ".NET reads the file: it is no test";
    }

    DataFolder folder("two-unreadable");
    for (const Bytes& damaged : {cut, notUtf8}) {
        ASSERT_TRUE(FileIo::WriteAllBytes(folder / "morvale.dat", damaged));
        ProgramRun run = RunProgram({"--headless", "--seconds", "1", "--data-dir", folder.String()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("could not be read"), std::string::npos) << run.err;
    }
    const std::vector<fs::path> rescued = SaveFile::RescuedCopies(folder / "morvale.dat");
    ASSERT_EQ(rescued.size(), 2u);
    EXPECT_EQ(FileIo::ReadAllBytes(rescued[0]), cut);
    EXPECT_EQ(FileIo::ReadAllBytes(rescued[1]), notUtf8);
    EXPECT_EQ(SaveFile::Read(folder / "morvale.dat").status, SaveFile::Status::Loaded);
    if (DotNet::Ready()) {
        EXPECT_EQ(DotNet::Check({folder / "morvale.dat"})[0], "");
    }
}

// An unreadable save that cannot be moved aside (here: the rescued copy's path would be longer
// than the system allows, while the save's own path is not) stays exactly as it was, and the run
// stops with the documented status instead of writing a new game over it.
TEST(DamagedSaves, AnUnreadableSaveThatCannotBeMovedAsideStaysUnchanged) {
    DataFolder root("cannot-move");
    const size_t pathMax = static_cast<size_t>(::pathconf(root.Path().c_str(), _PC_PATH_MAX));
    // The folder's path leaves room for "/morvale.dat" but not for "/morvale.dat.corrupt-1".
    const size_t folderLength = pathMax - 1 - std::string("/morvale.dat").size() - 4;
    fs::path folder = root.Path();
    while (folder.string().size() < folderLength) {
        const size_t room = folderLength - folder.string().size() - 1;
        folder /= std::string(std::min<size_t>(room, 200), 'd');
    }
    ASSERT_EQ(folder.string().size(), folderLength);
    fs::create_directories(folder);
    Bytes damaged = Fixture("mono_battlefield.dat");
    damaged.resize(600);
    // Written in place: the temporary name of an atomic write would be too long as well.
    std::ofstream(folder / "morvale.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
    ASSERT_EQ(FileIo::ReadAllBytes(folder / "morvale.dat"), damaged);

    ProgramRun run = RunProgram({"--headless", "--seconds", "1", "--data-dir", folder.string()});

    EXPECT_EQ(run.status, DataManager::kSaveUnusableStatus) << run.err;
    EXPECT_NE(run.err.find("cannot be moved aside"), std::string::npos) << run.err;
    EXPECT_EQ(FileIo::ReadAllBytes(folder / "morvale.dat"), damaged);
    EXPECT_TRUE(SaveFile::RescuedCopies(folder / "morvale.dat").empty());
    EXPECT_TRUE(Temporaries(folder).empty());
}

}  // namespace
}  // namespace morvale
