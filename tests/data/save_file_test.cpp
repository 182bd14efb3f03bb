/*
 * Tests the save file from both ends: hand-built byte graphs go through the decoder, and whole
 * files go through reading, writing and the moving aside of corrupt ones. A small valid graph is
 * the common base: most of the damaged cases change one field of it or cut its bytes, while the
 * rest are assembled from raw records or scaled up to strain the reader. Each damaged case runs
 * through one parameterized test, and a separate test shows that the unchanged graph decodes, so a
 * refusal comes from the change. The remaining tests cover round trips, kinds of read failure, the
 * numbering of rescued copies, and failed writes.
 */
#include "data/save_file.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/nrbf_save_format.h"
#include "nrbf/nrbf_writer.h"
#include "nrbf/utf8.h"
#include "nrbf_fixture.h"
#include "platform/file_io.h"

namespace morvale {
namespace {

using nrbf_testing::BasicSaveData;
using nrbf_testing::ExtremeSaveData;
using nrbf_testing::Make;
using nrbf_testing::PrintSaveData;
using nrbf_testing::ReadFixture;
using nrbf_testing::TempFolder;
using platform::DateTime;
using platform::DateTimeKind;
using platform::FileIo;

const std::string Library = "Morvale, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string IntList =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
// Built from Library, so it must stay below it: constants of one source file are initialized in
// the order they are written.
const std::string BuildingList = "System.Collections.Generic.List`1[[BuildingSaveData, " + Library + "]]";

NrbfMemberType Int32Type() {
    return NrbfMemberType::Of(NrbfPrimitiveType::Int32);
}

// The pieces of a small valid save graph that the damaged cases below change one at a time.
struct Graph {
    std::string library = Library;
    std::string userId = "u";
    // The header names the root by this id. The value 3 points it at the user id's string, and 99
    // at no object at all.
    int32_t rootId = 1;
    int32_t stringId = 3;
    int32_t listRef = 4;
    // Points the int list's _items at array 6. The value 4 makes the list its own array, and 1
    // makes the root stand in for it.
    int32_t itemsRef = 6;
    // The int list's _size, which has to lie between 0 and arrayLength. With the defaults one of
    // four slots counts, so the list reads as {7} and the zeros behind it are ignored.
    int32_t size = 1;
    int32_t arrayLength = 4;
    // The building array has four slots and the first holds a reference, so exactly three nulls
    // fill it. A run of 4 would need a fifth slot.
    int32_t nullRun = 3;
    std::string recordClass = "BuildingSaveData";
    NrbfPrimitiveType boltsType = NrbfPrimitiveType::Single;
    // The top two bits hold the kind and the other 62 the ticks. Here the kind bits are 01, which
    // reads back as Utc. The case with 0x3FFF'FFFF'FFFF'FFFF has kind 0 and 4611686018427387903
    // ticks, past the 3155378975999999999 that a .NET DateTime can hold.
    uint64_t dateBits = 0x4000'0000'0000'0000ull | 630000000000000000ull;
};

// A length-prefixed text as it stands: the writer itself never writes one that is not UTF-8.
void RawText(NrbfWriter& w, const std::string& text) {
    if (IsValidUtf8(text)) {
        w.LengthPrefixedString(text);
        return;
    }
    // The length prefix carries seven bits per byte, so a length below 128 fits in the single byte
    // written here. A fatal assertion needs a function returning void, which is why the writer
    // comes in by reference; on failure it leaves only this helper, not the caller.
    ASSERT_LT(text.size(), 128u);
    w.Byte(static_cast<uint8_t>(text.size()));
    w.Bytes(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Object ids tie the graph together: 1 is the root, 2 the library, 3 the user id, 4 the int list
// with its array 6, 5 the building list with its array 7, and 8 the one building. References may
// come before the object they name, so lists, arrays and the building follow the root. The game's
// classes name library 2, while the generic lists pass 0 because they belong to the system
// library.
std::vector<uint8_t> Write(const Graph& g) {
    NrbfWriter w;
    w.Header(g.rootId);
    w.Byte(static_cast<uint8_t>(NrbfRecordType::BinaryLibrary));
    w.Int32(2);
    RawText(w, g.library);
    w.Class(1, {"SaveData",
                {"userId", "bolts", "workerReward", "dailyRewardsClaimed", "buildingSaveData"},
                {NrbfMemberType::String(), NrbfMemberType::Of(g.boltsType),
                 NrbfMemberType::Of(NrbfPrimitiveType::DateTime), NrbfMemberType::SystemClass(IntList),
                 NrbfMemberType::SystemClass(BuildingList)},
                2});
    // From here the root's member values follow in the order in which its class record names them.
    // The string stands in place, while the two lists are only references.
    w.Byte(static_cast<uint8_t>(NrbfRecordType::BinaryObjectString));
    w.Int32(g.stringId);
    RawText(w, g.userId);
    // Both branches write four bytes, so the records behind this value stay aligned and the
    // declared type of the member is the only thing that differs.
    if (g.boltsType == NrbfPrimitiveType::Single) {
        w.Single(2.5f);
    } else {
        w.Int32(2);
    }
    w.Int64(static_cast<int64_t>(g.dateBits));
    w.MemberReference(g.listRef);
    w.MemberReference(5);
    w.Class(4, {IntList,
                {"_items", "_size", "_version"},
                {NrbfMemberType::ArrayOf(NrbfPrimitiveType::Int32), Int32Type(), Int32Type()},
                0});
    w.MemberReference(g.itemsRef);
    w.Int32(g.size);
    w.Int32(1);
    w.Class(5, {BuildingList,
                {"_items", "_size", "_version"},
                {NrbfMemberType::Class("BuildingSaveData[]", 2), Int32Type(), Int32Type()},
                0});
    w.MemberReference(7);
    w.Int32(1);
    w.Int32(1);
    // The array needs at least one slot, because the next line writes the first one.
    std::vector<int32_t> ints(static_cast<size_t>(g.arrayLength), 0);
    ints[0] = 7;
    w.ArraySinglePrimitive(6, ints);
    // The array and the building record below take the same class name, so changing recordClass
    // keeps those two in agreement and sets them against the list, which still declares
    // BuildingSaveData.
    w.ClassArray(7, 4, g.recordClass, 2);
    w.MemberReference(8);
    w.Nulls(g.nullRun);
    w.Class(8, {g.recordClass,
                {"buildingSlot", "buildingState"},
                {Int32Type(), NrbfMemberType::Class("BuildingState", 2)},
                2});
    w.Int32(1);
    // An enum is a value type: it is stored in place as a class with the single member value__,
    // under a negative id that nothing refers to. The 1 written after it reads back as
    // BuildingState::Active.
    w.Class(-9, {"BuildingState", {"value__"}, {Int32Type()}, 2});
    w.Int32(1);
    w.MessageEnd();
    return w.Take();
}

std::vector<uint8_t> Changed(const std::function<void(Graph&)>& change) {
    Graph g;
    change(g);
    return Write(g);
}

std::vector<uint8_t> Bytes(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t keep) {
    // The cap keeps resize from growing the vector, which would pad it with zero bytes instead of
    // cutting it.
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

// Puts raw bytes behind a valid header and library record, for records with counts, lengths or ids
// that contradict the data present. The header promises root 1, so a case that wants a root has to
// supply it itself.
std::vector<uint8_t> HeaderThen(std::initializer_list<uint8_t> rest) {
    NrbfWriter w;
    w.Header(1);
    w.Library(2, Library);
    std::vector<uint8_t> bytes = w.Take();
    bytes.insert(bytes.end(), rest);
    return bytes;
}

// A value type holding itself, in place, far deeper than any real class nests.
std::vector<uint8_t> DeeplyNested() {
    NrbfWriter w;
    w.Header(1);
    w.Library(2, Library);
    w.Class(1, {"SaveData", {"deep"}, {NrbfMemberType::Class("Deep", 2)}, 2});
    w.Class(-2, {"Deep", {"inner"}, {NrbfMemberType::Class("Deep", 2)}, 2});
    // Each record reuses the layout of object -2 and is the value of the inner member of the one
    // before. With -2 itself that makes 99998 levels, enough to exhaust the call stack of a reader
    // that recurses once per level without a bound. The null after the loop closes the innermost
    // one.
    for (int32_t i = 3; i < 100000; ++i) {
        w.ClassWithId(-i, -2);
    }
    w.ObjectNull();
    w.MessageEnd();
    return w.Take();
}

// Every member names the same int list; a reader working per member would copy it every time.
std::vector<uint8_t> OneMemberNameManyTimes() {
    NrbfWriter w;
    w.Header(1);
    w.Library(2, Library);
    NrbfClassInfo root{"SaveData", {}, {}, 2};
    // The name repeats on purpose, with one type entry per name, since the class record pairs the
    // two lists by position. The 20000 references below then supply one value for each member.
    for (int i = 0; i < 20000; ++i) {
        root.memberNames.push_back("dailyRewardsClaimed");
        root.memberTypes.push_back(NrbfMemberType::SystemClass(IntList));
    }
    w.Class(1, root);
    for (int i = 0; i < 20000; ++i) {
        w.MemberReference(3);
    }
    w.Class(
        3,
        {IntList, {"_items", "_size"}, {NrbfMemberType::ArrayOf(NrbfPrimitiveType::Int32), Int32Type()}, 0});
    w.MemberReference(4);
    w.Int32(100000);
    // The file holds these 100000 numbers once. Copying them for each of the 20000 members would
    // come to 2000000000 numbers, or 8 GB.
    w.ArraySinglePrimitive(4, std::vector<int32_t>(100000, 1));
    w.MessageEnd();
    return w.Take();
}

// One long text that many small records refer to: copied out for each, it would take many
// times the file's size in memory.
std::vector<uint8_t> OneTextReferredToFromEveryRecord(int32_t records = 100000) {
    NrbfWriter w;
    w.Header(1);
    w.Library(2, Library);
    w.Class(1, {"SaveData",
                {"upgradeSaveData"},
                {NrbfMemberType::SystemClass("System.Collections.Generic.List`1[[UpgradeSaveData, " +
                                             Library + "]]")},
                2});
    w.MemberReference(3);
    // The text is 1 MiB and stored once as object 4. With the default 100000 records, a copy for
    // each would need about 98 GiB; with 3 records it is only 3 MiB, which has to be accepted.
    w.ObjectString(4, std::string(1 << 20, 'x'));
    w.Class(3, {"System.Collections.Generic.List`1[[UpgradeSaveData, " + Library + "]]",
                {"_items", "_size"},
                {NrbfMemberType::Class("UpgradeSaveData[]", 2), Int32Type()},
                0});
    w.MemberReference(5);
    w.Int32(records);
    w.ClassArray(5, records, "UpgradeSaveData", 2);
    for (int32_t i = 0; i < records; ++i) {
        // Records take the ids from 10 upward, clear of ids 1 to 5 used above. The second loop
        // must number them the same way, or these slots would refer to objects that do not exist.
        w.MemberReference(10 + i);
    }
    for (int32_t i = 0; i < records; ++i) {
        w.Class(10 + i, {"UpgradeSaveData", {"id"}, {NrbfMemberType::String()}, 2});
        w.MemberReference(4);
    }
    w.MessageEnd();
    return w.Take();
}

// The bytes come from a function, so a large graph or a fixture is built only when its own test
// runs. The name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
struct DamagedCase {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
};

const DamagedCase DamagedCases[] = {
    {"EmptyFile", [] { return std::vector<uint8_t>(); }},
    {"Text", [] { return Bytes("{\"bolts\": 100}"); }},
    {"HeaderOnly", [] { return Truncated(Write(Graph()), 17); }},
    {"CutInLibraryName", [] { return Truncated(Write(Graph()), 40); }},
    {"CutInClassRecord", [] { return Truncated(Write(Graph()), 120); }},
    {"NoMessageEnd",
     [] {
         auto b = Write(Graph());
         return Truncated(b, b.size() - 1);
     }},
    {"HalfOfARealSave",
     [] {
         auto b = ReadFixture("mono_basic.dat");
         return Truncated(b, b.size() / 2);
     }},
    {"FormatVersion2",
     [] {
         auto b = Write(Graph());
         // The header is a record type byte followed by four 32-bit little-endian numbers: root
         // id, header id, major version and minor version. Byte 9 is therefore the low byte of the
         // major version.
         b[9] = 2;
         return b;
     }},
    {"NotAHeaderFirst",
     [] {
         auto b = Write(Graph());
         b[0] = 5;
         return b;
     }},
    {"AnotherLibraryName",
     [] {
         return Changed(
             [](Graph& g) { g.library = "Tavern, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"; });
     }},
    {"LibraryNameLongerThanAnyReal",
     [] {
         return Changed([](Graph& g) {
             g.library =
                 "Morvale, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null" + std::string(4096, 'x');
         });
     }},
    {"RootIsAString", [] { return Changed([](Graph& g) { g.rootId = 3; }); }},
    {"RootMissing", [] { return Changed([](Graph& g) { g.rootId = 99; }); }},
    {"DanglingReference", [] { return Changed([](Graph& g) { g.listRef = 99; }); }},
    {"DuplicateId", [] { return Changed([](Graph& g) { g.stringId = 4; }); }},
    {"ListHoldsItself", [] { return Changed([](Graph& g) { g.itemsRef = 4; }); }},
    {"ListItemsAreTheRoot", [] { return Changed([](Graph& g) { g.itemsRef = 1; }); }},
    {"CountAboveCapacity", [] { return Changed([](Graph& g) { g.size = 5; }); }},
    {"NegativeCount", [] { return Changed([](Graph& g) { g.size = -1; }); }},
    {"NullRunPastTheArray", [] { return Changed([](Graph& g) { g.nullRun = 4; }); }},
    {"RecordOfAnotherClass", [] { return Changed([](Graph& g) { g.recordClass = "WorkerSaveData"; }); }},
    {"MemberOfAnotherType", [] { return Changed([](Graph& g) { g.boltsType = NrbfPrimitiveType::Int32; }); }},
    {"DateBeyondTheLastDay", [] { return Changed([](Graph& g) { g.dateBits = 0x3FFF'FFFF'FFFF'FFFFull; }); }},
    {"HugeMemberCount",
     [] {
         return HeaderThen({5, 1, 0, 0, 0, 1, 'S', 0xFF, 0xFF, 0xFF, 0x7F, 1, 'a'});
     }},
    {"HugeStringLength",
     [] {
         // The length prefix gives seven bits per byte, lowest first. These five bytes make
         // 2147483647, the largest positive 32-bit length, with only two characters behind it.
         return HeaderThen({6, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a', 'b'});
     }},
    {"StringLengthOverflow",
     [] {
         // All of the first five length bytes have their continuation bit set, so the number would
         // run into a sixth byte, more than a 32-bit length may use.
         return HeaderThen({6, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 'a'});
     }},
    {"HugeArrayLength",
     [] {
         return HeaderThen({15, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 8, 1, 2, 3, 4});
     }},
    {"HugeArrayRank",
     [] {
         return HeaderThen({7, 3, 0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0});
     }},
    {"RectangularArrayOverflow",
     [] {
         // Three dimensions of 65535 each multiply to 281462092005375 elements. In 32-bit
         // arithmetic the product would wrap to 196607, so a wrong size could look plausible.
         return HeaderThen(
             {7, 3, 0, 0, 0, 2, 3, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0, 8});
     }},
    {"ClassWithIdOfNoClass",
     [] {
         return HeaderThen({1, 3, 0, 0, 0, 77, 0, 0, 0, 11});
     }},
    {"NullRunOutsideAnArray",
     [] {
         return HeaderThen({13, 5, 11});
     }},
    {"UnknownRecordType",
     [] {
         return HeaderThen({0x55, 11});
     }},
    // Texts that are not UTF-8, which .NET refuses: a stray continuation byte, an overlong
    // form, a surrogate, a code point past U+10FFFF, a sequence cut short, a byte never used.
    {"TextWithAStrayContinuationByte", [] { return Changed([](Graph& g) { g.userId = "a\x80"; }); }},
    {"TextWithAnOverlongForm", [] { return Changed([](Graph& g) { g.userId = "\xC0\xAF"; }); }},
    {"TextWithASurrogate", [] { return Changed([](Graph& g) { g.userId = "\xED\xA0\x80"; }); }},
    {"TextPastTheLastCodePoint", [] { return Changed([](Graph& g) { g.userId = "\xF4\x90\x80\x80"; }); }},
    {"TextWithASequenceCutShort", [] { return Changed([](Graph& g) { g.userId = "\xE2\x82"; }); }},
    {"TextWithAByteNeverUsed", [] { return Changed([](Graph& g) { g.userId = "\xFF"; }); }},
    {"LibraryNameNotUtf8",
     [] { return Changed([](Graph& g) { g.library = "Morvale\xFF, Version=0.0.0.0"; }); }},
    // Library and class names that .NET cannot parse.
    {"LibraryNameWithABadVersion",
     [] {
         return Changed(
             [](Graph& g) { g.library = "Morvale, Version=0.x.0.0, Culture=neutral, PublicKeyToken=null"; });
     }},
    {"LibraryNameWithABadToken",
     [] {
         return Changed(
             [](Graph& g) { g.library = "Morvale, Version=0.0.0.0, Culture=neutral, PublicKeyToken=xyz"; });
     }},
    {"LibraryNameWithAPartThatIsNoSetting",
     [] { return Changed([](Graph& g) { g.library = "Morvale, Version=0.0.0.0, neutral"; }); }},
    {"LibraryNameWithAnEmptyName", [] { return Changed([](Graph& g) { g.library = ", Version=0.0.0.0"; }); }},
    {"ClassNameWithAnOpenBracket",
     [] { return Changed([](Graph& g) { g.recordClass = "BuildingSaveData[["; }); }},
    {"ClassNameWithAControlCharacter",
     [] { return Changed([](Graph& g) { g.recordClass = "Building\x01SaveData"; }); }},
    {"NestedBeyondAnyClass", [] { return DeeplyNested(); }},
    {"OneMemberNameManyTimes", [] { return OneMemberNameManyTimes(); }},
    {"OneTextReferredToFromEveryRecord", [] { return OneTextReferredToFromEveryRecord(); }},
};

class DamagedSaveFile : public ::testing::TestWithParam<DamagedCase> {};

// Each damaged file reads as unreadable, is moved aside beside an older rescued copy (which
// stays as it was) and a new save game can then be written in its place.
TEST_P(DamagedSaveFile, IsUnreadableAndKeptBesideAsCorrupt) {
    TempFolder folder;
    std::filesystem::path path = folder / "morvale.dat";
    std::vector<uint8_t> damaged = GetParam().bytes();
    ASSERT_TRUE(FileIo::WriteAllBytes(path, damaged));
    // This copy already holds number 1, so the damaged file has to become number 2. A rescue that
    // started from 1 regardless would overwrite it.
    ASSERT_TRUE(FileIo::WriteAllText(folder / "morvale.dat.corrupt-1", "an older copy"));

    EXPECT_EQ(SaveFile::Read(path).status, SaveFile::Status::Unreadable);
    std::optional<std::filesystem::path> rescued = SaveFile::KeepCorrupt(path);
    ASSERT_TRUE(rescued);
    EXPECT_EQ(*rescued, folder / "morvale.dat.corrupt-2");
    EXPECT_EQ(FileIo::ReadAllBytes(*rescued), damaged);
    // The rescue is a move and not a copy, which leaves the path free for the new save written
    // next.
    EXPECT_FALSE(FileIo::Exists(path));

    ASSERT_TRUE(SaveFile::Write(path, SaveData()));
    EXPECT_EQ(SaveFile::Read(path).status, SaveFile::Status::Loaded);
    EXPECT_EQ(FileIo::ReadAllBytes(*rescued), damaged);
    EXPECT_TRUE(FileIo::ReadAllText(folder / "morvale.dat.corrupt-1") == "an older copy");
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSaveFile, ::testing::ValuesIn(DamagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The cases above change one thing of this graph, so it must read.
TEST(SaveFile, TheGraphTheDamagedCasesChangeIsReadable) {
    std::optional<SaveData> data = NrbfSaveFormat::Decode(Write(Graph()));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->userId, "u");
    EXPECT_EQ(data->bolts, 2.5f);
    EXPECT_EQ(data->workerReward.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(data->dailyRewardsClaimed, std::vector<int32_t>{7});
    ASSERT_EQ(data->buildingSaveData.size(), 1u);
    EXPECT_EQ(data->buildingSaveData[0]->buildingState, BuildingState::Active);

    // A text shared by a few records is fine.
    data = NrbfSaveFormat::Decode(OneTextReferredToFromEveryRecord(3));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->upgradeSaveData.size(), 3u);
    EXPECT_EQ(data->upgradeSaveData[2]->id.size(), 1u << 20);
}

// Every cut of real save files is unreadable, and no change of a byte makes the reader fail
// other than by saying so (the sanitizer build watches for the rest).
TEST(SaveFile, EveryTruncationIsUnreadableAndFlippedBytesNeverBreakTheReader) {
    for (const std::vector<uint8_t>& whole :
         {NrbfSaveFormat::Encode(BasicSaveData()), ReadFixture("mono_shared.dat"),
          ReadFixture("mono_untyped.dat")}) {
        ASSERT_TRUE(NrbfSaveFormat::Decode(whole));
        // The loop stops one byte short of the full length, so the longest cut lacks just the
        // final byte and must still be refused.
        for (size_t keep = 0; keep < whole.size(); ++keep) {
            ASSERT_FALSE(NrbfSaveFormat::Decode(std::span(whole.data(), keep))) << "kept " << keep;
        }
        for (size_t at = 0; at < whole.size(); ++at) {
            // The masks flip the lowest bit, the highest bit and all eight bits, which gives small
            // changes, large jumps and sign or continuation changes in turn.
            for (uint8_t mask : {0x01, 0x80, 0xFF}) {
                std::vector<uint8_t> flipped = whole;
                flipped[at] ^= mask;
                // The result is ignored because either outcome is legitimate: a flipped bit inside
                // a number or a text may still leave a readable save.
                NrbfSaveFormat::Decode(flipped);
            }
        }
    }
}

// A run of nulls costs five bytes however long it is; reading it must not cost memory.
TEST(SaveFile, AHugeRunOfNullsInAnUnknownMemberTakesNoMemory) {
    NrbfWriter w;
    w.Header(1);
    w.Library(2, Library);
    w.Class(1, {"SaveData",
                {"big", "wave"},
                {NrbfMemberType{NrbfBinaryType::ObjectArray, NrbfPrimitiveType::None, {}, 0}, Int32Type()},
                2});
    w.Byte(16);
    w.Int32(3);
    // The array claims 2147483647 slots and the null run fills exactly that many, so the counts
    // agree and the file is valid. Reserving memory from the claimed length would already cost
    // gigabytes.
    w.Int32(INT32_MAX);
    w.Nulls(INT32_MAX);
    w.Int32(12);
    w.MessageEnd();
    std::optional<SaveData> data = NrbfSaveFormat::Decode(w.Data());
    ASSERT_TRUE(data);
    // The wave value stands right behind the null run, so reading 12 shows that the unknown member
    // was skipped to its exact end.
    EXPECT_EQ(data->wave, 12);
}

struct RoundTripCase {
    const char* name;
    std::function<SaveData()> data;
};

const RoundTripCase RoundTripCases[] = {
    {"NewPlayer", [] { return SaveData(); }},
    {"Basic", [] { return BasicSaveData(); }},
    {"Extremes", [] { return ExtremeSaveData(); }},
};

class SaveFileRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(SaveFileRoundTrip, ReadGivesBackWhatWasWritten) {
    TempFolder folder;
    SaveData original = GetParam().data();
    ASSERT_TRUE(SaveFile::Write(folder / "morvale.dat", original));
    SaveFile::ReadResult read = SaveFile::Read(folder / "morvale.dat");
    ASSERT_EQ(read.status, SaveFile::Status::Loaded);
    EXPECT_TRUE(read.data == original);
    // Bits of the floats, kinds of the date-times, none against empty texts.
    EXPECT_EQ(PrintSaveData(read.data), PrintSaveData(original));
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFileRoundTrip, ::testing::ValuesIn(RoundTripCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveFile, ARecordSharedInTheListStaysShared) {
    SaveData original;
    auto upgrade = Make<UpgradeSaveData>("tower_damage", 2, -1);
    original.upgradeSaveData = {upgrade, Make<UpgradeSaveData>("tower_rof", 1, -1), upgrade};
    std::optional<SaveData> read = NrbfSaveFormat::Decode(NrbfSaveFormat::Encode(original));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->upgradeSaveData.size(), 3u);
    // Comparing addresses matters here: two separate records with equal contents would pass a
    // comparison by value. The next check makes sure that different records were not merged.
    EXPECT_EQ(read->upgradeSaveData[0].get(), read->upgradeSaveData[2].get());
    EXPECT_NE(read->upgradeSaveData[0].get(), read->upgradeSaveData[1].get());
}

// Only a file that is there and is no save game is unreadable; one that cannot be read at all may
// be a good save, and says why.
TEST(SaveFile, MissingUnreadableAndInaccessibleAreTold) {
    TempFolder folder;
    SaveFile::ReadResult missing = SaveFile::Read(folder / "morvale.dat");
    EXPECT_EQ(missing.status, SaveFile::Status::Missing);
    // A missing file still yields usable data, equal to that of a new player.
    EXPECT_TRUE(missing.data == SaveData());
    std::filesystem::create_symlink(folder / "nowhere", folder / "dangling.dat");
    EXPECT_EQ(SaveFile::Read(folder / "dangling.dat").status, SaveFile::Status::Missing);

    // This puts a directory at the path that was just tested as missing, so the check for Missing
    // has to come first.
    std::filesystem::create_directory(folder / "morvale.dat");
    EXPECT_EQ(SaveFile::Read(folder / "morvale.dat").status, SaveFile::Status::Unreadable);
    ASSERT_TRUE(FileIo::WriteAllBytes(folder / "huge.dat", std::vector<uint8_t>(SaveFile::MaxFileSize + 1)));
    EXPECT_EQ(SaveFile::Read(folder / "huge.dat").status, SaveFile::Status::Unreadable);

    // A link that leads round in a circle fails to open for everyone, even root.
    std::filesystem::create_symlink(folder / "loop-b.dat", folder / "loop-a.dat");
    std::filesystem::create_symlink(folder / "loop-a.dat", folder / "loop-b.dat");
    SaveFile::ReadResult loop = SaveFile::Read(folder / "loop-a.dat");
    EXPECT_EQ(loop.status, SaveFile::Status::Inaccessible);
    EXPECT_EQ(loop.error, std::errc::too_many_symbolic_link_levels);

    // Root is not held back by permission bits and could open the locked file, so this part runs
    // only for other users.
    if (geteuid() != 0) {
        ASSERT_TRUE(SaveFile::Write(folder / "locked.dat", BasicSaveData()));
        std::filesystem::permissions(folder / "locked.dat", std::filesystem::perms::none);
        SaveFile::ReadResult locked = SaveFile::Read(folder / "locked.dat");
        EXPECT_EQ(locked.status, SaveFile::Status::Inaccessible);
        EXPECT_EQ(locked.error, std::errc::permission_denied);
    }
}

// Unreadable saves in a row each keep their copy; past the bound only the oldest go.
TEST(SaveFile, RescuedCopiesAreNumberedAndOnlyTheOldestGoPastTheBound) {
    TempFolder folder;
    std::filesystem::path path = folder / "morvale.dat";
    // Not copies of ours, and never touched.
    ASSERT_TRUE(FileIo::WriteAllText(folder / "morvale.dat.corrupt", "from an older version"));
    ASSERT_TRUE(FileIo::WriteAllText(folder / "morvale.dat.corrupt-x", "a player's own file"));
    // Two rounds more than the bound push out exactly two copies. The numbers go on counting up
    // meanwhile, so numbers 3 to MaxRescuedCopies + 2 remain.
    const int rounds = static_cast<int>(SaveFile::MaxRescuedCopies) + 2;
    for (int i = 1; i <= rounds; ++i) {
        ASSERT_TRUE(FileIo::WriteAllText(path, "damaged " + std::to_string(i)));
        std::optional<std::filesystem::path> rescued = SaveFile::KeepCorrupt(path);
        ASSERT_TRUE(rescued);
        EXPECT_EQ(rescued->filename().string(), "morvale.dat.corrupt-" + std::to_string(i));
    }
    std::vector<std::filesystem::path> copies = SaveFile::RescuedCopies(path);
    ASSERT_EQ(copies.size(), SaveFile::MaxRescuedCopies);
    for (size_t i = 0; i < copies.size(); ++i) {
        // The copies are expected oldest first. Since rounds is the bound plus 2, this comes to 3
        // + i: index 0 is copy 3, and the last index is the copy of the final round.
        int number = rounds - static_cast<int>(SaveFile::MaxRescuedCopies) + 1 + static_cast<int>(i);
        EXPECT_EQ(copies[i].filename().string(), "morvale.dat.corrupt-" + std::to_string(number));
        EXPECT_TRUE(FileIo::ReadAllText(copies[i]) == "damaged " + std::to_string(number));
    }
    EXPECT_TRUE(FileIo::ReadAllText(folder / "morvale.dat.corrupt") == "from an older version");
    EXPECT_TRUE(FileIo::ReadAllText(folder / "morvale.dat.corrupt-x") == "a player's own file");
}

// When the rename fails (here: the rescued name would be longer than the file system allows),
// the file stays where it was, unchanged.
TEST(SaveFile, AFileThatCannotBeMovedAsideStaysAsItWas) {
    TempFolder folder;
    // The name has 250 + 4 = 254 characters, just inside the usual limit of 255 bytes. The suffix
    // ".corrupt-1" would bring it to 264.
    std::filesystem::path path = folder / (std::string(250, 's') + ".dat");
    // Written in place: even the temporary name of an atomic write would be too long.
    std::ofstream(path) << "damaged";
    std::error_code error;
    EXPECT_FALSE(SaveFile::KeepCorrupt(path, &error));
    EXPECT_EQ(error, std::errc::filename_too_long);
    EXPECT_TRUE(FileIo::ReadAllText(path) == "damaged");
    EXPECT_TRUE(SaveFile::RescuedCopies(path).empty());
}

// Whatever texts the game holds, the file holds only UTF-8: broken bytes go out as U+FFFD.
TEST(SaveFile, TextsThatAreNotUtf8AreWrittenAsReplacementCharacters) {
    SaveData data;
    data.userId = "ok\xFF\xC0\xAF-\xE2\x82";
    data.currentLanguage = "d\xC3\xA9";
    data.upgradeSaveData = {Make<UpgradeSaveData>("tower\x80", 1, -1)};
    std::optional<SaveData> read = NrbfSaveFormat::Decode(NrbfSaveFormat::Encode(data));
    ASSERT_TRUE(read);
    // Each broken byte gets a replacement character of its own: 0xFF, 0xC0 and 0xAF give the three
    // before the dash, and the two bytes of the cut sequence give the two after it.
    EXPECT_EQ(read->userId, "ok\uFFFD\uFFFD\uFFFD-\uFFFD\uFFFD");
    EXPECT_EQ(read->currentLanguage, "d\u00E9");
    EXPECT_EQ(read->upgradeSaveData[0]->id, "tower\uFFFD");
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order, so the names are sorted to make the lists
    // comparable. A temporary file left behind by a write would show up here as an extra name.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveFile, WriteReplacesAnOldFileWhole) {
    TempFolder folder;
    std::filesystem::path path = folder / "morvale.dat";
    // Starts from 1 MiB of filler. If the new save were written over it without cutting the file,
    // the old tail would remain and the comparison of the whole content would fail.
    ASSERT_TRUE(FileIo::WriteAllBytes(path, std::vector<uint8_t>(1 << 20, 0xAB)));
    ASSERT_TRUE(SaveFile::Write(path, BasicSaveData()));
    EXPECT_EQ(FileIo::ReadAllBytes(path), NrbfSaveFormat::Encode(BasicSaveData()));
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"morvale.dat"});
}

// A full disk in miniature: the file size limit makes the write of the temporary file fail.
TEST(SaveFile, AFailingWriteLeavesTheOldSaveIntact) {
    TempFolder folder;
    std::filesystem::path path = folder / "morvale.dat";
    ASSERT_TRUE(SaveFile::Write(path, SaveData()));
    std::vector<uint8_t> old = *FileIo::ReadAllBytes(path);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write returns an error instead, so this has to happen before the limit
    // is lowered.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops, to 1000 bytes. The hard limit keeps its value, which is what lets
    // an ordinary process raise the soft one again. The save written below has to encode to more
    // than 1000 bytes for the failure to occur.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = SaveFile::Write(path, ExtremeSaveData());
    // The limit and the signal handling belong to the whole process, so both are put back before
    // anything is checked, whatever the write returned. Otherwise later tests and the test output
    // itself could run into the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(FileIo::ReadAllBytes(path), old);
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"morvale.dat"});
    // A write does not create a missing folder; it reports failure.
    EXPECT_FALSE(SaveFile::Write(folder / "no-such-folder" / "morvale.dat", SaveData()));
}

}  // namespace
}  // namespace morvale
