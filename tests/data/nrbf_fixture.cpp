/*
 * Builds two fixed save games, renders a save game as text that can be compared as a whole, and
 * supplies tests with fixture files and scratch folders. The text goes through small helpers that
 * spell strings, floats, dates and lists without rounding, so a difference in a single bit of a
 * printed float shows up. A test can encode one of the save games, have another reader print the
 * result and compare that with PrintSaveData. Fixture files are found through a source path fixed
 * at build time, while scratch folders live in the build tree and vanish with their object.
 */
#include "nrbf_fixture.h"

#include <unistd.h>

#include <atomic>
#include <bit>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace morvale::nrbf_testing {
namespace {

using platform::DateTime;
using platform::DateTimeKind;

// Writes the bytes as hex between quotes, so the text de becomes "6465" and a line break or a byte
// that is not UTF-8 cannot disturb the line format. A missing text gives a bare null, which stays
// distinct from an empty one, printed as two quotes.
std::string Text(const std::optional<std::string>& text) {
    if (!text) {
        return "null";
    }
    std::string out = "\"";
    char hex[3];
    // The loop variable is unsigned because a signed char holding 0xc3 would widen to a negative
    // int and format as ffffffc3, which the three-byte buffer cuts to ff.
    for (unsigned char c : *text) {
        std::snprintf(hex, sizeof hex, "%02x", c);
        out += hex;
    }
    return out + "\"";
}

// Prints the bit pattern in eight digits, 1.5f as 3fc00000. This keeps -0 (80000000) apart from 0
// and spares two runtimes from having to agree on decimal rounding.
std::string F(float value) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", std::bit_cast<uint32_t>(value));
    return hex;
}

// The kind is part of the text, so dates with equal ticks but different kinds compare as
// different.
std::string D(const DateTime& value) {
    return std::to_string(value.Ticks()) + "/" + std::to_string(static_cast<int>(value.Kind()));
}

std::string L(const std::vector<int32_t>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        out += (i == 0 ? "" : ",") + std::to_string(list[i]);
    }
    return out;
}

// Entries keep their list order, and show runs just for the non-null ones; a null entry prints as
// null without parentheses. A record listed twice prints twice, so the text does not reveal
// whether two entries share one object.
template <typename T, typename Show>
std::string R(const std::vector<std::shared_ptr<T>>& list, Show show) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        out += (i == 0 ? "" : ",") + (list[i] ? "(" + show(*list[i]) + ")" : std::string("null"));
    }
    return out;
}

}  // namespace

SaveData BasicSaveData() {
    SaveData s;
    s.userId = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";
    s.bolts = 1234.5f;
    s.drops = 77.25f;
    s.badges = 3;
    s.exp = 0.1f;
    s.expLevel = 7;
    s.wave = 42;
    s.segmentSpawned = 13;
    s.segmentUnlocked = 11;
    s.userInited = true;
    s.appStarts = 99;
    s.timeTotal = 86399.5f;
    s.wallsRemaining = 4;
    s.performance = 60;
    s.allowMusic = false;
    s.allowSound = true;
    s.showRange = false;
    s.currentLanguage = "de";
    s.claimedFreeBoost = true;
    s.rateShowedAt = 5;
    s.ratePositive = true;
    // In ticks of 100 ns the last seven digits, 5351234, are a fraction of a second, so a date
    // rounded to milliseconds on the way would no longer match.
    s.workerReward = DateTime(639091349665351234, DateTimeKind::Local);
    s.libraryReward = DateTime(639021978000000000, DateTimeKind::Local);
    s.speedBoost = 2;
    s.timerSpeed = 1800;
    s.dailyRewardsClaimed = {0, 1, 2, 3, 4};
    s.finishedTutorial = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    s.lastDailyRewardClaimed = DateTime(639336096000000000, DateTimeKind::Local);
    s.upgradeSaveData = {Make<UpgradeSaveData>("tower_damage", 3, -1),
                         Make<UpgradeSaveData>("tower_rof", 2, 4), Make<UpgradeSaveData>("workers", 5, -1),
                         Make<UpgradeSaveData>("wall_hp", 1, -1),
                         Make<UpgradeSaveData>("hut_capacity", 2, 9)};
    s.specialAbilitySaveData = {Make<SpecialAbilitySaveData>("sniper_rof", 2, 4)};
    s.questSaveData = {Make<QuestSaveData>("build_huts", 1, true),
                       Make<QuestSaveData>("kill_enemies", 0, false)};
    // The second id has 9 characters in 14 UTF-8 bytes, so a length counted in characters would
    // cut it short. The numbers need their f suffix because Make fills the record with braces,
    // which reject narrowing from double.
    s.questCounterSaveData = {Make<QuestCounterSaveData>("enemies_killed", 1523.0f),
                              Make<QuestCounterSaveData>("z\xc3\xa4hler_\xe6\x97\xa5\xe6\x9c\xac", -0.5f),
                              Make<QuestCounterSaveData>("", 3.25e10f)};
    s.buildingSaveData = {
        Make<BuildingSaveData>(0, BuildingState::Active, BuildingType::Tower, TowerTypes::Sniper, 2),
        Make<BuildingSaveData>(1, BuildingState::Active, BuildingType::Hut, TowerTypes::Normal, 0),
        Make<BuildingSaveData>(5, BuildingState::Deserted, BuildingType::Tower, TowerTypes::Bomber, 0),
        Make<BuildingSaveData>(7, BuildingState::Building, BuildingType::Wall, TowerTypes::Normal, 0),
        Make<BuildingSaveData>(9, BuildingState::Destroyed, BuildingType::Tower, TowerTypes::Gunner, 1),
    };
    s.workerSaveData = {Make<WorkerSaveData>(0, 1.5f, -2.25f), Make<WorkerSaveData>(-1, 0.333f, 10.0f)};
    return s;
}

SaveData ExtremeSaveData() {
    SaveData s;
    s.userId = "";
    // That is 100001 characters in 100003 bytes. NRBF length prefixes carry seven bits per byte,
    // so this one takes three bytes.
    s.currentLanguage = std::string(100000, 'x') + "\xe4\xb8\xad";
    s.bolts = std::numeric_limits<float>::infinity();
    s.drops = -std::numeric_limits<float>::infinity();
    // -0.0f compares equal to 0, so a lost sign shows in the bits that F prints and not in a float
    // comparison.
    s.badges = -0.0f;
    s.exp = std::numeric_limits<float>::denorm_min();
    s.timeTotal = std::numeric_limits<float>::max();
    s.expLevel = INT32_MIN;
    s.wave = INT32_MAX;
    s.performance = 0;
    s.allowMusic = s.allowSound = s.showRange = false;
    // The .NET format packs kind and ticks into one 64-bit value; the largest tick count beside a
    // kind shows whether the two stay apart.
    s.workerReward = DateTime(DateTime::MaxTicks, DateTimeKind::Utc);
    s.libraryReward = DateTime(1, DateTimeKind::Unspecified);
    s.lastDailyRewardClaimed = DateTime(DateTime::MaxTicks, DateTimeKind::Local);
    // The values run from -500000 to 7411081, so both signs occur and the int32_t arithmetic does
    // not overflow.
    for (int32_t i = 0; i < 1000; ++i) {
        s.destroyedSpots.push_back(i * 7919 - 500000);
    }
    // A .NET List that grows by adding doubles its array from 4, so 1025 entries sit in 2048 slots
    // and leave 1023 nulls, more than a one-byte null count can hold. The 300 counters below sit
    // in 512 slots and leave 212, which fit in one byte.
    for (int32_t i = 0; i < 1025; ++i) {
        s.workerSaveData.push_back(
            Make<WorkerSaveData>(i, static_cast<float>(i) / 3, -static_cast<float>(i)));
    }
    for (int32_t i = 0; i < 300; ++i) {
        s.questCounterSaveData.push_back(
            Make<QuestCounterSaveData>("counter_" + std::to_string(i), 0.5f * i));
    }
    s.buildingSaveData = {
        Make<BuildingSaveData>(-1, static_cast<BuildingState>(77), static_cast<BuildingType>(-3),
                               static_cast<TowerTypes>(INT32_MAX), INT32_MIN),
    };
    return s;
}

// The member order, names and spacing are a contract with the fixture program, because tests
// compare the whole text. A member added or moved here needs the same change there.
std::string PrintSaveData(const SaveData& s) {
    std::ostringstream out;
    auto b = [](bool value) { return value ? "1" : "0"; };
    out << "userId=" << Text(s.userId) << "\n"
        << "bolts=" << F(s.bolts) << "\n"
        << "drops=" << F(s.drops) << "\n"
        << "badges=" << F(s.badges) << "\n"
        << "exp=" << F(s.exp) << "\n"
        << "expLevel=" << s.expLevel << "\n"
        << "wave=" << s.wave << "\n"
        << "segmentSpawned=" << s.segmentSpawned << "\n"
        << "segmentUnlocked=" << s.segmentUnlocked << "\n"
        << "userInited=" << b(s.userInited) << "\n"
        << "appStarts=" << s.appStarts << "\n"
        << "timeTotal=" << F(s.timeTotal) << "\n"
        << "wallsRemaining=" << s.wallsRemaining << "\n"
        << "performance=" << s.performance << "\n"
        << "allowMusic=" << b(s.allowMusic) << "\n"
        << "allowSound=" << b(s.allowSound) << "\n"
        << "showRange=" << b(s.showRange) << "\n"
        << "currentLanguage=" << Text(s.currentLanguage) << "\n"
        << "claimedFreeBoost=" << b(s.claimedFreeBoost) << "\n"
        << "rateShowedAt=" << s.rateShowedAt << "\n"
        << "ratePositive=" << b(s.ratePositive) << "\n"
        << "workerReward=" << D(s.workerReward) << "\n"
        << "libraryReward=" << D(s.libraryReward) << "\n"
        << "speedBoost=" << s.speedBoost << "\n"
        << "timerSpeed=" << s.timerSpeed << "\n"
        << "dailyRewardsClaimed=" << L(s.dailyRewardsClaimed) << "\n"
        << "finishedTutorial=" << L(s.finishedTutorial) << "\n"
        << "destroyedSpots=" << L(s.destroyedSpots) << "\n"
        << "lastDailyRewardClaimed=" << D(s.lastDailyRewardClaimed) << "\n"
        << "upgradeSaveData="
        << R(s.upgradeSaveData,
             [](const UpgradeSaveData& u) {
                 return Text(u.id) + " " + std::to_string(u.level) + " " + std::to_string(u.building);
             })
        << "\n"
        << "specialAbilitySaveData="
        << R(s.specialAbilitySaveData,
             [](const SpecialAbilitySaveData& u) {
                 return Text(u.id) + " " + std::to_string(u.level) + " " + std::to_string(u.building);
             })
        << "\n"
        << "questSaveData="
        << R(s.questSaveData,
             [&](const QuestSaveData& q) {
                 return Text(q.id) + " " + std::to_string(q.step) + " " + b(q.claimed);
             })
        << "\n"
        << "questCounterSaveData="
        << R(s.questCounterSaveData,
             [](const QuestCounterSaveData& q) { return Text(q.id) + " " + F(q.current); })
        << "\n"
        << "buildingSaveData="
        << R(s.buildingSaveData,
             [](const BuildingSaveData& r) {
                 // Enums print as numbers, so values without a name survive: the extreme record
                 // gives (-1 77 -3 2147483647 -2147483648).
                 return std::to_string(r.buildingSlot) + " " +
                        std::to_string(static_cast<int>(r.buildingState)) + " " +
                        std::to_string(static_cast<int>(r.buildingType)) + " " +
                        std::to_string(static_cast<int>(r.towerType)) + " " + std::to_string(r.workers);
             })
        << "\n"
        << "workerSaveData="
        << R(s.workerSaveData,
             [](const WorkerSaveData& w) {
                 // The worker at 1.5, -2.25 with hut 0 prints as (0 3fc00000 c0100000).
                 return std::to_string(w.hut) + " " + F(w.position_x) + " " + F(w.position_y);
             })
        << "\n";
    return out.str();
}

std::filesystem::path FixturePath(const std::string& name) {
    return std::filesystem::path(MORVALE_SOURCE_DIR) / "tests" / "data" / "fixtures" / name;
}

// A file that cannot be opened gives an empty vector and no error, so a wrong name surfaces as a
// mismatch in the caller. The stream buffer iterator copies raw bytes, including whitespace.
std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for several folders within one process.
    _path = std::filesystem::path(MORVALE_BINARY_DIR) / "test-tmp" /
            ("nrbf-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids get reused, so a folder left by a run that was killed may already have this
    // name.
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempFolder::~TempFolder() {
    // The overloads taking an error code report failure without throwing, as an exception leaving
    // a destructor would end the test program.
    std::error_code error;
    // A test may have made the folder read-only.
    std::filesystem::permissions(_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 error);
    std::filesystem::remove_all(_path, error);
}

}  // namespace morvale::nrbf_testing
