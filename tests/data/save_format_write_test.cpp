#include "data/nrbf_save_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nrbf_fixture.h"

namespace morvale {
namespace {

using platform::DateTime;
using platform::DateTimeKind;

// Reference bytes spelled out record by record.
class Bytes {
  public:
    Bytes& u8(uint8_t value) {
        _data.push_back(value);
        return *this;
    }
    Bytes& i32(int32_t value) {
        for (int i = 0; i < 4; ++i) {
            u8(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
        }
        return *this;
    }
    Bytes& raw(std::initializer_list<uint8_t> values) {
        _data.insert(_data.end(), values);
        return *this;
    }
    // Only short texts here: one length byte.
    Bytes& str(const std::string& text) {
        u8(static_cast<uint8_t>(text.size()));
        _data.insert(_data.end(), text.begin(), text.end());
        return *this;
    }
    const std::vector<uint8_t>& data() const { return _data; }

  private:
    std::vector<uint8_t> _data;
};

const std::string Library = "Morvale, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string IntList =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

std::string RecordList(const std::string& record) {
    return "System.Collections.Generic.List`1[[" + record + ", " + Library + "]]";
}

// A list record: full the first time its class is met, else ClassWithId.
void List(Bytes& b, int32_t id, const std::string& name, bool first, int32_t metadata, int32_t items,
          int32_t size, const std::string& recordArray = "") {
    if (first) {
        b.u8(4).i32(id).str(name).i32(3).str("_items").str("_size").str("_version");
        if (recordArray.empty()) {
            b.raw({7, 0, 0, 8});
        } else {
            b.raw({4, 0, 0}).str(recordArray).i32(2);
        }
        b.raw({8, 8});
    } else {
        b.u8(1).i32(id).i32(metadata);
    }
    b.u8(9).i32(items).i32(size).i32(size);
}

void EmptyRecordArray(Bytes& b, int32_t id, const std::string& record) {
    b.u8(7).i32(id).u8(0).i32(1).i32(0).u8(4).str(record).i32(2);
}

void EnumRecord(Bytes& b, int32_t id, const std::string& name, int32_t value) {
    b.u8(5).i32(id).str(name).i32(1).str("value__").raw({0, 8}).i32(2).i32(value);
}

TEST(SaveFormatWrite, SmallSaveDataMatchesHandCheckedBytes) {
    SaveData data;
    data.userId = "AB";
    data.dailyRewardsClaimed = {7};
    data.workerReward = DateTime(630822816000000000, DateTimeKind::Local);
    data.buildingSaveData = {std::make_shared<BuildingSaveData>(
        BuildingSaveData{3, BuildingState::Active, BuildingType::Tower, TowerTypes::Sniper, 2})};

    Bytes b;
    // Header: root 1, header -1, version 1.0; then the game library as id 2.
    b.u8(0).i32(1).i32(-1).i32(1).i32(0);
    b.u8(12).i32(2).str(Library);

    // SaveData: names, binary types, their extra infos, library.
    const std::vector<std::string> names = {"userId",
                                            "bolts",
                                            "drops",
                                            "badges",
                                            "exp",
                                            "expLevel",
                                            "wave",
                                            "segmentSpawned",
                                            "segmentUnlocked",
                                            "userInited",
                                            "appStarts",
                                            "timeTotal",
                                            "wallsRemaining",
                                            "performance",
                                            "allowMusic",
                                            "allowSound",
                                            "showRange",
                                            "currentLanguage",
                                            "claimedFreeBoost",
                                            "rateShowedAt",
                                            "ratePositive",
                                            "workerReward",
                                            "libraryReward",
                                            "speedBoost",
                                            "timerSpeed",
                                            "dailyRewardsClaimed",
                                            "finishedTutorial",
                                            "destroyedSpots",
                                            "lastDailyRewardClaimed",
                                            "upgradeSaveData",
                                            "specialAbilitySaveData",
                                            "questSaveData",
                                            "questCounterSaveData",
                                            "buildingSaveData",
                                            "workerSaveData"};
    b.u8(5).i32(1).str("SaveData").i32(35);
    for (const std::string& name : names) {
        b.str(name);
    }
    // String, 24 primitives, String again in between, three lists, a DateTime, six lists.
    b.raw({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
           0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 0, 3, 3, 3, 3, 3, 3});
    // Primitive types: Single x4, Int32 x4, Boolean, Int32, Single, Int32 x2, Boolean x3, (string),
    // Boolean, Int32, Boolean, DateTime x2, Int32 x2, (lists), DateTime.
    b.raw({11, 11, 11, 11, 8, 8, 8, 8, 1, 8, 11, 8, 8, 1, 1, 1, 1, 8, 1, 13, 13, 8, 8});
    b.str(IntList).str(IntList).str(IntList);
    b.u8(13);
    for (const char* record : {"UpgradeSaveData", "SpecialAbilitySaveData", "QuestSaveData",
                               "QuestCounterSaveData", "BuildingSaveData", "WorkerSaveData"}) {
        b.str(RecordList(record));
    }
    b.i32(2);

    // Values: the string in place as object 3, the primitives, null for the language.
    b.u8(6).i32(3).str("AB");
    b.raw({0, 0, 0, 0}).raw({0, 0, 0xA0, 0x41}).raw({0, 0, 0, 0}).raw({0, 0, 0, 0});  // bolts 0, drops 20
    b.i32(0).i32(0).i32(0).i32(0).u8(0).i32(0).raw({0, 0, 0, 0}).i32(0).i32(-1).u8(1).u8(1).u8(1);
    b.u8(10).u8(0).i32(0).u8(0);
    // workerReward: ticks with the local kind (2) in the top two bits; libraryReward zero.
    b.raw({0x00, 0x40, 0xE4, 0x47, 0x02, 0x22, 0xC1, 0x88}).raw({0, 0, 0, 0, 0, 0, 0, 0});
    b.i32(1).i32(0);
    // The lists are objects 4..12, referred to here and written after SaveData.
    b.u8(9).i32(4).u8(9).i32(5).u8(9).i32(6);
    b.raw({0, 0, 0, 0, 0, 0, 0, 0});
    for (int32_t id = 7; id <= 12; ++id) {
        b.u8(9).i32(id);
    }

    // The lists in order; the three empty int lists share one empty array (14), as in .NET.
    List(b, 4, IntList, true, 0, 13, 1);
    List(b, 5, IntList, false, 4, 14, 0);
    List(b, 6, IntList, false, 4, 14, 0);
    List(b, 7, RecordList("UpgradeSaveData"), true, 0, 16, 0, "UpgradeSaveData[]");
    List(b, 8, RecordList("SpecialAbilitySaveData"), true, 0, 17, 0, "SpecialAbilitySaveData[]");
    List(b, 9, RecordList("QuestSaveData"), true, 0, 18, 0, "QuestSaveData[]");
    List(b, 10, RecordList("QuestCounterSaveData"), true, 0, 19, 0, "QuestCounterSaveData[]");
    List(b, 11, RecordList("BuildingSaveData"), true, 0, 20, 1, "BuildingSaveData[]");
    List(b, 12, RecordList("WorkerSaveData"), true, 0, 21, 0, "WorkerSaveData[]");

    // The arrays: capacity 4 for one entry, the rest zero (ints) or a run of three nulls (records).
    b.u8(15).i32(13).i32(4).u8(8).i32(7).i32(0).i32(0).i32(0);
    b.u8(15).i32(14).i32(0).u8(8);
    EmptyRecordArray(b, 16, "UpgradeSaveData");
    EmptyRecordArray(b, 17, "SpecialAbilitySaveData");
    EmptyRecordArray(b, 18, "QuestSaveData");
    EmptyRecordArray(b, 19, "QuestCounterSaveData");
    b.u8(7).i32(20).u8(0).i32(1).i32(4).u8(4).str("BuildingSaveData").i32(2);
    b.u8(9).i32(22).u8(13).u8(3);
    EmptyRecordArray(b, 21, "WorkerSaveData");

    // The building, its enums in place as value types with negative ids.
    b.u8(5).i32(22).str("BuildingSaveData").i32(5);
    b.str("buildingSlot").str("buildingState").str("buildingType").str("towerType").str("workers");
    b.raw({0, 4, 4, 4, 0})
        .u8(8)
        .str("BuildingState")
        .i32(2)
        .str("BuildingType")
        .i32(2)
        .str("TowerTypes")
        .i32(2)
        .u8(8);
    b.i32(2);
    b.i32(3);
    EnumRecord(b, -23, "BuildingState", 1);
    EnumRecord(b, -24, "BuildingType", 1);
    EnumRecord(b, -25, "TowerTypes", 1);
    b.i32(2);
    b.u8(11);

    std::vector<uint8_t> written = NrbfSaveFormat::Encode(data);
    ASSERT_EQ(written.size(), b.data().size());
    for (size_t i = 0; i < written.size(); ++i) {
        ASSERT_EQ(written[i], b.data()[i]) << "at byte " << i;
    }
}

// The real formatter's file for the same values, made by tests/data/fixtures/morvale_fixtures.cs.
TEST(SaveFormatWrite, BasicSaveDataIsByteForByteWhatTheDotNetFormatterWrites) {
    std::vector<uint8_t> expected = nrbf_testing::ReadFixture("mono_basic.dat");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(NrbfSaveFormat::Encode(nrbf_testing::BasicSaveData()), expected);
}

}  // namespace
}  // namespace morvale
