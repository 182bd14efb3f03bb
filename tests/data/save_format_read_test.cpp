#include "data/nrbf_save_format.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "nrbf/nrbf_writer.h"
#include "nrbf_fixture.h"

namespace morvale {
namespace {

using nrbf_testing::BasicSaveData;
using nrbf_testing::PrintSaveData;
using nrbf_testing::ReadFixture;
using platform::DateTime;
using platform::DateTimeKind;

// Files the real .NET formatter wrote (tests/data/fixtures/morvale_fixtures.cs): the usual layout
// with member types, and the "types when needed" layout whose primitives carry no types.
TEST(SaveFormatRead, ReadsWhatTheDotNetFormatterWrites) {
    for (const char* fixture : {"mono_basic.dat", "mono_untyped.dat"}) {
        std::optional<SaveData> data = NrbfSaveFormat::Decode(ReadFixture(fixture));
        ASSERT_TRUE(data) << fixture;
        EXPECT_EQ(PrintSaveData(*data), PrintSaveData(BasicSaveData())) << fixture;
    }
}

// Shared strings and records, a list shared by two members, nulls inside and after the count,
// capacities far above the counts, every date-time kind, a null record id.
TEST(SaveFormatRead, ReadsSharedObjectsNullRunsAndEveryDateTimeKind) {
    std::optional<SaveData> data = NrbfSaveFormat::Decode(ReadFixture("mono_shared.dat"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->userId, "shared-text");
    EXPECT_EQ(data->currentLanguage, "shared-text");
    EXPECT_EQ(data->bolts, 5.0f);
    EXPECT_EQ(data->drops, 20.0f);
    EXPECT_EQ(data->workerReward.Ticks(), 638000000000000000);
    EXPECT_EQ(data->workerReward.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(data->libraryReward.Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(data->libraryReward.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(data->lastDailyRewardClaimed.Ticks(), 637000000000000001);
    EXPECT_EQ(data->lastDailyRewardClaimed.Kind(), DateTimeKind::Local);
    EXPECT_EQ(data->dailyRewardsClaimed, (std::vector<int32_t>{6, 2, 4}));
    EXPECT_EQ(data->finishedTutorial, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(data->destroyedSpots, (std::vector<int32_t>{3, 4}));

    // [record, null, the same record, another]: the null is dropped, the shared record stays one.
    ASSERT_EQ(data->upgradeSaveData.size(), 3u);
    EXPECT_EQ(data->upgradeSaveData[0].get(), data->upgradeSaveData[1].get());
    EXPECT_EQ(*data->upgradeSaveData[0], (UpgradeSaveData{"tower_range", 4, -1}));
    EXPECT_EQ(*data->upgradeSaveData[2], (UpgradeSaveData{"tower_range", 1, 3}));
    ASSERT_EQ(data->specialAbilitySaveData.size(), 1u);
    EXPECT_EQ(*data->specialAbilitySaveData[0], (SpecialAbilitySaveData{"tower_range", 2, 3}));
    ASSERT_EQ(data->questSaveData.size(), 1u);
    EXPECT_EQ(*data->questSaveData[0], (QuestSaveData{"", 2, true}));
    EXPECT_TRUE(data->questCounterSaveData.empty());
    ASSERT_EQ(data->buildingSaveData.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(*data->buildingSaveData[i],
                  (BuildingSaveData{10 + i, BuildingState::Active, BuildingType::Tower,
                                    static_cast<TowerTypes>(i), i}));
    }
    ASSERT_EQ(data->workerSaveData.size(), 2u);
    EXPECT_EQ(*data->workerSaveData[1], (WorkerSaveData{3, -2.0f, 2.0f}));
}

const std::string GameLibrary = "Morvale, Version=2.3.4.5, Culture=neutral, PublicKeyToken=null";
const std::string IntList =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
const std::string BuildingList =
    "System.Collections.Generic.List`1[[BuildingSaveData, Morvale, Version=2.3.4.5, Culture=neutral, "
    "PublicKeyToken=null]]";

NrbfMemberType Int32Type() {
    return NrbfMemberType::Of(NrbfPrimitiveType::Int32);
}

// Another writer's layout: objects before the root and after it, members in another order,
// unknown members of every sort, missing members, full class records where .NET would use
// ClassWithId, a multi-dimensional primitive array for an int list, an enum by reference.
std::vector<uint8_t> AnotherWritersLayout() {
    NrbfWriter w;
    w.Header(1);
    w.ObjectString(20, "late-user");
    w.Library(5, GameLibrary);
    // An int list as a one-entry-per-slot BinaryArray of Int32 instead of ArraySinglePrimitive.
    w.Byte(7);
    w.Int32(30);
    w.Byte(0);
    w.Int32(1);
    w.Int32(5);
    w.Byte(0);
    w.Byte(8);
    for (int32_t value : {9, 8, 7, 0, 0}) {
        w.Int32(value);
    }
    w.ClassWithMembersAndTypes(31,
                               {IntList,
                                {"_version", "_size", "_items"},
                                {Int32Type(), Int32Type(), NrbfMemberType::ArrayOf(NrbfPrimitiveType::Int32)},
                                0});
    w.Int32(17);
    w.Int32(3);
    w.MemberReference(30);

    // The root, with a few members in another order and some this game never had.
    w.ClassWithMembersAndTypes(
        1, {"SaveData",
            {"buildingSaveData", "unknownDouble", "bolts", "dailyRewardsClaimed", "userId", "unknownObject",
             "workerReward", "unknownText", "finishedTutorial"},
            {NrbfMemberType::SystemClass(BuildingList), NrbfMemberType::Of(NrbfPrimitiveType::Double),
             NrbfMemberType::Of(NrbfPrimitiveType::Single), NrbfMemberType::SystemClass(IntList),
             NrbfMemberType::String(), NrbfMemberType::Class("Mystery", 5),
             NrbfMemberType::Of(NrbfPrimitiveType::DateTime), NrbfMemberType::String(),
             NrbfMemberType::SystemClass(IntList)},
            5});
    w.MemberReference(42);
    w.Int64(0x400921FB54442D18);
    w.Single(321.0f);
    w.MemberReference(31);
    w.MemberReference(20);
    w.MemberReference(60);
    // Kind 3: a local time in the repeated hour of a change from summer time.
    w.Int64(static_cast<int64_t>(0xC000'0000'0000'0000ull | 636000000000000000ull));
    w.ObjectString(21, "never read");
    // The same list object as dailyRewardsClaimed.
    w.MemberReference(31);

    w.ClassWithMembersAndTypes(42,
                               {BuildingList,
                                {"_items", "_size", "_version"},
                                {NrbfMemberType::Class("BuildingSaveData[]", 5), Int32Type(), Int32Type()},
                                0});
    w.MemberReference(43);
    w.Int32(2);
    w.Int32(2);
    w.ClassArray(43, 6, "BuildingSaveData", 5);
    w.ObjectNull();
    w.MemberReference(44);
    w.Nulls(4);

    // A building with an extra member of every kind of value and one member missing (workers).
    w.ClassWithMembersAndTypes(
        44, {"BuildingSaveData",
             {"odd", "towerType", "buildingState", "buildingSlot", "letter", "money", "list", "buildingType"},
             {NrbfMemberType::Of(NrbfPrimitiveType::Int16), NrbfMemberType::Class("TowerTypes", 5),
              NrbfMemberType::Class("BuildingState", 5), Int32Type(),
              NrbfMemberType::Of(NrbfPrimitiveType::Char), NrbfMemberType::Of(NrbfPrimitiveType::Decimal),
              NrbfMemberType{NrbfBinaryType::ObjectArray, NrbfPrimitiveType::None, {}, 0},
              NrbfMemberType::Class("BuildingType", 5)},
             5});
    w.Byte(0x34);
    w.Byte(0x12);
    w.ClassWithMembersAndTypes(-1, {"TowerTypes", {"value__"}, {Int32Type()}, 5});
    w.Int32(3);
    w.MemberReference(50);
    w.Int32(8);
    // A three-byte character and a decimal as text.
    w.Bytes(std::vector<uint8_t>{0xE6, 0x97, 0xA5});
    w.LengthPrefixedString("79228162514264337593543950335");
    // An object array in place: a boxed Int32, a null run, a string.
    w.Byte(16);
    w.Int32(45);
    w.Int32(4);
    w.Byte(8);
    w.Byte(8);
    w.Int32(99);
    w.Nulls(2);
    w.ObjectString(46, "x");
    w.ClassWithMembersAndTypes(-2, {"BuildingType", {"value__"}, {Int32Type()}, 5});
    w.Int32(2);

    // Objects after the root: the shared enum and an unknown class with a nested value type.
    w.ClassWithMembersAndTypes(50, {"BuildingState", {"value__"}, {Int32Type()}, 5});
    w.Int32(2);
    w.ClassWithMembersAndTypes(60, {"Mystery", {"inner"}, {NrbfMemberType::Class("Inner", 5)}, 5});
    w.ClassWithMembersAndTypes(-3, {"Inner", {"n"}, {NrbfMemberType::Of(NrbfPrimitiveType::UInt64)}, 5});
    w.Int64(-1);
    w.MessageEnd();
    return w.Take();
}

TEST(SaveFormatRead, ReadsAnotherWritersLayoutByMemberName) {
    std::optional<SaveData> data = NrbfSaveFormat::Decode(AnotherWritersLayout());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->userId, "late-user");
    EXPECT_EQ(data->bolts, 321.0f);
    EXPECT_EQ(data->dailyRewardsClaimed, (std::vector<int32_t>{9, 8, 7}));
    EXPECT_EQ(data->finishedTutorial, (std::vector<int32_t>{9, 8, 7}));
    EXPECT_EQ(data->workerReward.Ticks(), 636000000000000000);
    EXPECT_EQ(data->workerReward.Kind(), DateTimeKind::Local);
    ASSERT_EQ(data->buildingSaveData.size(), 1u);
    EXPECT_EQ(*data->buildingSaveData[0],
              (BuildingSaveData{8, BuildingState::Deserted, BuildingType::Hut, TowerTypes::Bomber, 0}));

    // Missing members keep the new player's defaults.
    SaveData fresh;
    EXPECT_EQ(data->drops, fresh.drops);
    EXPECT_EQ(data->performance, fresh.performance);
    EXPECT_EQ(data->speedBoost, fresh.speedBoost);
    EXPECT_TRUE(data->allowMusic && data->allowSound && data->showRange);
    EXPECT_FALSE(data->currentLanguage);
    EXPECT_TRUE(data->upgradeSaveData.empty());
}

// Records of the upgrade list, and in the second case the same record object again in the list
// of special abilities: a record is read as the class it is, never as another that shares its
// members.
std::vector<uint8_t> LevelLists(bool shareAcrossLists) {
    auto list = [](const std::string& record) {
        return "System.Collections.Generic.List`1[[" + record + ", " + GameLibrary + "]]";
    };
    const std::vector<NrbfMemberType> levelTypes = {NrbfMemberType::String(), Int32Type(), Int32Type()};
    NrbfWriter w;
    w.Header(1);
    w.Library(2, GameLibrary);
    w.ClassWithMembersAndTypes(1, {"SaveData",
                                   {"upgradeSaveData", "specialAbilitySaveData"},
                                   {NrbfMemberType::SystemClass(list("UpgradeSaveData")),
                                    NrbfMemberType::SystemClass(list("SpecialAbilitySaveData"))},
                                   2});
    w.MemberReference(3);
    w.MemberReference(4);
    for (const auto& [id, record, items] : {std::tuple{3, std::string("UpgradeSaveData"), 5},
                                            std::tuple{4, std::string("SpecialAbilitySaveData"), 6}}) {
        w.ClassWithMembersAndTypes(id, {list(record),
                                        {"_items", "_size", "_version"},
                                        {NrbfMemberType::Class(record + "[]", 2), Int32Type(), Int32Type()},
                                        0});
        w.MemberReference(items);
        w.Int32(2);
        w.Int32(2);
    }
    w.ClassArray(5, 4, "UpgradeSaveData", 2);
    w.MemberReference(7);
    w.MemberReference(8);
    w.Nulls(2);
    w.ClassArray(6, 4, "SpecialAbilitySaveData", 2);
    w.MemberReference(shareAcrossLists ? 7 : 9);
    w.MemberReference(9);
    w.Nulls(2);
    w.ClassWithMembersAndTypes(7, {"UpgradeSaveData", {"id", "level", "building"}, levelTypes, 2});
    w.ObjectString(10, "range");
    w.Int32(4);
    w.Int32(-1);
    w.ClassWithId(8, 7);
    w.ObjectString(11, "speed");
    w.Int32(2);
    w.Int32(-1);
    w.ClassWithMembersAndTypes(9, {"SpecialAbilitySaveData", {"id", "level", "building"}, levelTypes, 2});
    w.MemberReference(10);
    w.Int32(1);
    w.Int32(3);
    w.MessageEnd();
    return w.Take();
}

TEST(SaveFormatRead, RecordsOutliveTheSaveAndAreNeverReadAsAnotherClass) {
    std::optional<SaveData> data = NrbfSaveFormat::Decode(LevelLists(false));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->upgradeSaveData.size(), 2u);
    ASSERT_EQ(data->specialAbilitySaveData.size(), 2u);
    EXPECT_EQ(data->specialAbilitySaveData[0].get(), data->specialAbilitySaveData[1].get());
    // A record kept by the game stays whole when the save it came in is gone.
    std::shared_ptr<UpgradeSaveData> kept = data->upgradeSaveData[1];
    data.reset();
    EXPECT_EQ(*kept, (UpgradeSaveData{"speed", 2, -1}));

    EXPECT_FALSE(NrbfSaveFormat::Decode(LevelLists(true)));
}

}  // namespace
}  // namespace morvale
