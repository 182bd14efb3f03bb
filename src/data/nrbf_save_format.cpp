/*
 * Turns a SaveData into the binary stream of the .NET formatter and turns such a stream back into
 * a SaveData. The Encoder writes the root's members in one fixed order, hands out object ids from
 * one running counter and queues the lists, arrays and records it meets, writing them after the
 * object that first referred to them. The Decoder works on a graph already parsed from the bytes:
 * it first gives each class of the file a role and maps its members to fields by name, then
 * follows the references from the root. Both sides rest on the same class and member names, so a
 * change to a saved field has to be made in the Schema, the Encoder's write order and the
 * Decoder's field table alike. Reading is strict about types, and a refusal anywhere within the
 * reading gives no save at all.
 */
#include "data/nrbf_save_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "nrbf/nrbf_graph.h"
#include "nrbf/nrbf_names.h"
#include "nrbf/nrbf_reader.h"
#include "nrbf/nrbf_types.h"
#include "nrbf/nrbf_writer.h"

namespace morvale {
namespace {

// Compared with the bare name that NamePart leaves, so a file whose library has another version
// number is still recognised.
constexpr std::string_view GameLibraryName = "Morvale";
constexpr std::string_view SystemLibraryName = "mscorlib";
// The full name goes into the list's class name on writing. The reader compares only
// "System.Int32" and the library's name part, in RoleOf.
constexpr std::string_view Int32Element =
    "System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// The outer bracket opens the list of type arguments, the inner one the argument's own name with
// its library, whose commas would otherwise part arguments. A list of upgrades begins
// "System.Collections.Generic.List`1[[UpgradeSaveData, ".
constexpr std::string_view ListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view ListSuffix = "]]";

// The .NET formatter numbers objects as it meets them; the game library comes right after the root.
constexpr int32_t RootId = 1;
// The schema stores this number in its class records before anything is written, while
// Encoder::Run draws the library's id from its counter. They agree only because the library is the
// second id drawn; drawing another one earlier would leave the game classes pointing at the wrong
// id.
constexpr int32_t GameLibraryId = 2;

std::string ListName(std::string_view element) {
    return std::string(ListPrefix) + std::string(element) + std::string(ListSuffix);
}

// The record's library is part of the element name here, although the list class itself belongs to
// the system library.
std::string RecordListName(std::string_view record) {
    return ListName(std::string(record) + ", " + std::string(NrbfSaveFormat::GameLibrary));
}

NrbfMemberType Int32Type() {
    return NrbfMemberType::Of(NrbfPrimitiveType::Int32);
}
NrbfMemberType SingleType() {
    return NrbfMemberType::Of(NrbfPrimitiveType::Single);
}
NrbfMemberType BooleanType() {
    return NrbfMemberType::Of(NrbfPrimitiveType::Boolean);
}
NrbfMemberType DateTimeType() {
    return NrbfMemberType::Of(NrbfPrimitiveType::DateTime);
}
// An enum is described as a class of the game library rather than as a primitive, so its value is
// written as a small object (see Encoder::Enum).
NrbfMemberType EnumType(std::string_view name) {
    return NrbfMemberType::Class(std::string(name), GameLibraryId);
}

// Builds the two parallel lists, in which name i and type i describe one member. The members are
// taken by value so that their strings can be moved out.
NrbfClassInfo GameClass(std::string name, std::vector<std::pair<std::string, NrbfMemberType>> members) {
    NrbfClassInfo info;
    info.name = std::move(name);
    info.libraryId = GameLibraryId;
    for (auto& [member, type] : members) {
        info.memberNames.push_back(std::move(member));
        info.memberTypes.push_back(std::move(type));
    }
    return info;
}

// Sets no library id, unlike GameClass, because the generic list is a system class. The three
// members are in the order in which the list writers of the Encoder give their values: array,
// count, version.
NrbfClassInfo ListClass(std::string name, NrbfMemberType items) {
    NrbfClassInfo info;
    info.name = std::move(name);
    info.memberNames = {"_items", "_size", "_version"};
    info.memberTypes = {std::move(items), Int32Type(), Int32Type()};
    return info;
}

// The list is a system class but its array is of a game type: for "QuestSaveData" the _items
// member is declared as "QuestSaveData[]" of the game library.
NrbfClassInfo RecordListClass(std::string_view record) {
    return ListClass(RecordListName(record),
                     NrbfMemberType::Class(std::string(record) + "[]", GameLibraryId));
}

// Every class of the save game as the .NET formatter describes it.
struct Schema {
    // The values in the stream carry no names of their own; they are matched to this list by
    // position. Encoder::Run must therefore write exactly these members in exactly this order and
    // with these types. Swapping two of the same type here without doing so there would exchange
    // their values silently.
    NrbfClassInfo saveData = GameClass(
        "SaveData",
        {
            {"userId", NrbfMemberType::String()},
            {"bolts", SingleType()},
            {"drops", SingleType()},
            {"badges", SingleType()},
            {"exp", SingleType()},
            {"expLevel", Int32Type()},
            {"wave", Int32Type()},
            {"segmentSpawned", Int32Type()},
            {"segmentUnlocked", Int32Type()},
            {"userInited", BooleanType()},
            {"appStarts", Int32Type()},
            {"timeTotal", SingleType()},
            {"wallsRemaining", Int32Type()},
            {"performance", Int32Type()},
            {"allowMusic", BooleanType()},
            {"allowSound", BooleanType()},
            {"showRange", BooleanType()},
            {"currentLanguage", NrbfMemberType::String()},
            {"claimedFreeBoost", BooleanType()},
            {"rateShowedAt", Int32Type()},
            {"ratePositive", BooleanType()},
            {"workerReward", DateTimeType()},
            {"libraryReward", DateTimeType()},
            {"speedBoost", Int32Type()},
            {"timerSpeed", Int32Type()},
            {"dailyRewardsClaimed", NrbfMemberType::SystemClass(ListName(Int32Element))},
            {"finishedTutorial", NrbfMemberType::SystemClass(ListName(Int32Element))},
            {"destroyedSpots", NrbfMemberType::SystemClass(ListName(Int32Element))},
            {"lastDailyRewardClaimed", DateTimeType()},
            {"upgradeSaveData", NrbfMemberType::SystemClass(RecordListName("UpgradeSaveData"))},
            {"specialAbilitySaveData", NrbfMemberType::SystemClass(RecordListName("SpecialAbilitySaveData"))},
            {"questSaveData", NrbfMemberType::SystemClass(RecordListName("QuestSaveData"))},
            {"questCounterSaveData", NrbfMemberType::SystemClass(RecordListName("QuestCounterSaveData"))},
            {"buildingSaveData", NrbfMemberType::SystemClass(RecordListName("BuildingSaveData"))},
            {"workerSaveData", NrbfMemberType::SystemClass(RecordListName("WorkerSaveData"))},
        });
    NrbfClassInfo worker = GameClass(
        "WorkerSaveData", {{"hut", Int32Type()}, {"position_x", SingleType()}, {"position_y", SingleType()}});
    // The three enum members lie in the middle of the record, and Encoder::Record writes each as a
    // nested object at that very place.
    NrbfClassInfo building = GameClass("BuildingSaveData", {
                                                               {"buildingSlot", Int32Type()},
                                                               {"buildingState", EnumType("BuildingState")},
                                                               {"buildingType", EnumType("BuildingType")},
                                                               {"towerType", EnumType("TowerTypes")},
                                                               {"workers", Int32Type()},
                                                           });
    NrbfClassInfo upgrade =
        GameClass("UpgradeSaveData",
                  {{"id", NrbfMemberType::String()}, {"level", Int32Type()}, {"building", Int32Type()}});
    NrbfClassInfo specialAbility =
        GameClass("SpecialAbilitySaveData",
                  {{"id", NrbfMemberType::String()}, {"level", Int32Type()}, {"building", Int32Type()}});
    NrbfClassInfo quest =
        GameClass("QuestSaveData",
                  {{"id", NrbfMemberType::String()}, {"step", Int32Type()}, {"claimed", BooleanType()}});
    NrbfClassInfo questCounter =
        GameClass("QuestCounterSaveData", {{"id", NrbfMemberType::String()}, {"current", SingleType()}});
    // The formatter stores an enum as an object with the single member "value__", which holds the
    // underlying number.
    NrbfClassInfo buildingState = GameClass("BuildingState", {{"value__", Int32Type()}});
    NrbfClassInfo buildingType = GameClass("BuildingType", {{"value__", Int32Type()}});
    NrbfClassInfo towerTypes = GameClass("TowerTypes", {{"value__", Int32Type()}});
    // The integers lie directly in a primitive array, while the record lists below hold arrays of
    // references.
    NrbfClassInfo intList =
        ListClass(ListName(Int32Element), NrbfMemberType::ArrayOf(NrbfPrimitiveType::Int32));

    // The lists of records, each class described once for all the lists that use it.
    NrbfClassInfo upgradeList = RecordListClass("UpgradeSaveData");
    NrbfClassInfo specialAbilityList = RecordListClass("SpecialAbilitySaveData");
    NrbfClassInfo questList = RecordListClass("QuestSaveData");
    NrbfClassInfo questCounterList = RecordListClass("QuestCounterSaveData");
    NrbfClassInfo buildingList = RecordListClass("BuildingSaveData");
    NrbfClassInfo workerList = RecordListClass("WorkerSaveData");
};

// Built on first use and kept until the program ends. The addresses of its class records therefore
// stay fixed, which Encoder::Class relies on to recognise a class it has already described.
const Schema& Classes() {
    static const Schema schema;
    return schema;
}

// What a class of a file is to the game: one of its classes, a list of them, or none of its own.
enum class ClassRole : uint8_t {
    // Also the answer for objects that are not class instances at all, such as strings and arrays
    // (see Decoder::Role).
    Other,
    SaveData,
    Worker,
    Building,
    Upgrade,
    SpecialAbility,
    Quest,
    QuestCounter,
    BuildingState,
    BuildingType,
    TowerTypes,
    // From here on the roles are lists. The Decoder's constructor handles them in its default
    // branch, so a new role that is not a list needs a case of its own there.
    IntList,
    WorkerList,
    BuildingList,
    UpgradeList,
    SpecialAbilityList,
    QuestList,
    QuestCounterList,
};
// Follows the last enumerator, so a role added after QuestCounterList must take its place in this
// line; _emptyRecordArrays is sized by the result.
constexpr size_t ClassRoleCount = static_cast<size_t>(ClassRole::QuestCounterList) + 1;

// Each record class: its name, its role and its list's, and the schema's class records of both.
template <typename T>
struct RecordTraits;
template <>
struct RecordTraits<WorkerSaveData> {
    static constexpr std::string_view name = "WorkerSaveData";
    static constexpr ClassRole role = ClassRole::Worker;
    static constexpr ClassRole listRole = ClassRole::WorkerList;
    static constexpr NrbfClassInfo Schema::*info = &Schema::worker;
    // A pointer to a member of Schema, so that the one template RecordListObject can pick the
    // class record of whichever list it is writing.
    static constexpr NrbfClassInfo Schema::*list = &Schema::workerList;
};
template <>
struct RecordTraits<BuildingSaveData> {
    static constexpr std::string_view name = "BuildingSaveData";
    static constexpr ClassRole role = ClassRole::Building;
    static constexpr ClassRole listRole = ClassRole::BuildingList;
    static constexpr NrbfClassInfo Schema::*info = &Schema::building;
    static constexpr NrbfClassInfo Schema::*list = &Schema::buildingList;
};
template <>
struct RecordTraits<UpgradeSaveData> {
    static constexpr std::string_view name = "UpgradeSaveData";
    static constexpr ClassRole role = ClassRole::Upgrade;
    static constexpr ClassRole listRole = ClassRole::UpgradeList;
    static constexpr NrbfClassInfo Schema::*info = &Schema::upgrade;
    static constexpr NrbfClassInfo Schema::*list = &Schema::upgradeList;
};
template <>
struct RecordTraits<SpecialAbilitySaveData> {
    static constexpr std::string_view name = "SpecialAbilitySaveData";
    static constexpr ClassRole role = ClassRole::SpecialAbility;
    static constexpr ClassRole listRole = ClassRole::SpecialAbilityList;
    static constexpr NrbfClassInfo Schema::*info = &Schema::specialAbility;
    static constexpr NrbfClassInfo Schema::*list = &Schema::specialAbilityList;
};
template <>
struct RecordTraits<QuestSaveData> {
    static constexpr std::string_view name = "QuestSaveData";
    static constexpr ClassRole role = ClassRole::Quest;
    static constexpr ClassRole listRole = ClassRole::QuestList;
    static constexpr NrbfClassInfo Schema::*info = &Schema::quest;
    static constexpr NrbfClassInfo Schema::*list = &Schema::questList;
};
template <>
struct RecordTraits<QuestCounterSaveData> {
    static constexpr std::string_view name = "QuestCounterSaveData";
    static constexpr ClassRole role = ClassRole::QuestCounter;
    static constexpr ClassRole listRole = ClassRole::QuestCounterList;
    static constexpr NrbfClassInfo Schema::*info = &Schema::questCounter;
    static constexpr NrbfClassInfo Schema::*list = &Schema::questCounterList;
};

// The role that an enum's object must have when it is read. An object of class TowerTypes found in
// the member buildingType is refused rather than taken for its number.
template <typename E>
struct EnumTraits;
template <>
struct EnumTraits<BuildingState> {
    static constexpr ClassRole role = ClassRole::BuildingState;
};
template <>
struct EnumTraits<BuildingType> {
    static constexpr ClassRole role = ClassRole::BuildingType;
};
template <>
struct EnumTraits<TowerTypes> {
    static constexpr ClassRole role = ClassRole::TowerTypes;
};

// ---- Writing ----

// The capacity that a list filled by appends has: the .NET list starts at four and doubles.
int32_t Capacity(size_t count) {
    // An empty list has an array of length 0, not 4: the .NET list allocates only when the first
    // entry is added.
    if (count == 0) {
        return 0;
    }
    // Five entries, for example, go from 4 to 8 and leave three spare places; exactly four entries
    // stay at 4.
    size_t capacity = 4;
    while (capacity < count) {
        capacity *= 2;
    }
    return static_cast<int32_t>(capacity);
}

// Record -> the id it was written under, so that a record a list holds twice is written once.
// The keys are records of the game's own memory, not of a file: hashed, in a table of open
// addressing kept at most half full.
class RecordIds {
  public:
    // Takes the smallest power of two from 16 up that is at least twice the expected number: 20
    // records need 40 places and get 64. It must be a power of two because positions are cut to
    // the table with the mask size - 1.
    explicit RecordIds(size_t records) {
        size_t size = 16;
        while (size < 2 * records) {
            size *= 2;
        }
        _slots.assign(size, {nullptr, 0});
    }

    // The record's id, given id when it is new.
    int32_t Find(const void* record, int32_t id, bool& isNew) {
        // Checked before the search, so that there is always a free slot to end the loop below.
        // Sixteen slots take eight records; with eight stored, the next call finds 2 * 9 > 16 and
        // doubles the table first.
        if (2 * (_count + 1) > _slots.size()) {
            Grow();
        }
        // Linear probing: starts at the hash and steps to the next slot, wrapping from the last to
        // the first through the mask, until it meets the record or a free slot.
        for (size_t at = Hash(record);; at = (at + 1) & (_slots.size() - 1)) {
            auto& [key, value] = _slots[at];
            if (key == record) {
                isNew = false;
                // The id offered by the caller is dropped here; the first one stands.
                return value;
            }
            // A null key marks a free slot, so a null record must never be passed in. RecordArray
            // sorts those out beforehand.
            if (key == nullptr) {
                key = record;
                value = id;
                ++_count;
                isNew = true;
                return id;
            }
        }
    }

  private:
    size_t Hash(const void* record) const {
        // Fibonacci hashing of the address; its low bits are alignment.
        const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(record)) >> 4;
        // The unsigned product wraps, which the method wants. Its upper half is used because those
        // bits depend on many of the address bits, and the mask then brings the result within the
        // table.
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (_slots.size() - 1);
    }

    void Grow() {
        // This is the new table, twice as large; the swap in the next line puts it in place and
        // leaves the former slots in the local variable.
        std::vector<std::pair<const void*, int32_t>> old(2 * _slots.size(), {nullptr, 0});
        old.swap(_slots);
        // Find counts each record again as it is put back, so without this reset every one would
        // be counted twice.
        _count = 0;
        for (const auto& [key, value] : old) {
            if (key != nullptr) {
                bool isNew = false;
                // The positions depend on the table's size, so the entries are searched in afresh
                // instead of copied. Each keeps the id under which the file already refers to it.
                Find(key, value, isNew);
            }
        }
    }

    std::vector<std::pair<const void*, int32_t>> _slots;
    size_t _count = 0;
};

// Counts null and repeated entries too, so it is an upper bound on the different records. A
// RecordIds table sized by it has room for all of them from the start.
size_t RecordCount(const SaveData& data) {
    return data.upgradeSaveData.size() + data.specialAbilitySaveData.size() + data.questSaveData.size() +
           data.questCounterSaveData.size() + data.buildingSaveData.size() + data.workerSaveData.size();
}

// Serves for one Run: the counter, the described classes and the queue all belong to a single
// stream. The queue holds addresses of the lists and records in the SaveData, so that must stay
// alive and unchanged until Run returns.
class Encoder {
  public:
    explicit Encoder(const SaveData& data) : _records(RecordCount(data)) {
        // About what a record takes in the file, with its texts and enums.
        _writer.Reserve(2048 + 64 * RecordCount(data));
    }

    std::vector<uint8_t> Run(const SaveData& data) {
        const Schema& classes = Classes();
        // The counter starts at RootId, so the root gets 1 and the library, two lines on, gets 2.
        int32_t root = _counter++;
        _writer.Header(root);
        _writer.Library(_counter++, NrbfSaveFormat::GameLibrary);
        Class(root, classes.saveData);
        // From here to the last RecordList the calls follow the member order of Schema::saveData
        // one by one. Numbers and flags are written in place, texts become objects of their own in
        // place, and lists leave only a reference.
        String(data.userId);
        _writer.Single(data.bolts);
        _writer.Single(data.drops);
        _writer.Single(data.badges);
        _writer.Single(data.exp);
        _writer.Int32(data.expLevel);
        _writer.Int32(data.wave);
        _writer.Int32(data.segmentSpawned);
        _writer.Int32(data.segmentUnlocked);
        _writer.Boolean(data.userInited);
        _writer.Int32(data.appStarts);
        _writer.Single(data.timeTotal);
        _writer.Int32(data.wallsRemaining);
        _writer.Int32(data.performance);
        _writer.Boolean(data.allowMusic);
        _writer.Boolean(data.allowSound);
        _writer.Boolean(data.showRange);
        String(data.currentLanguage);
        _writer.Boolean(data.claimedFreeBoost);
        _writer.Int32(data.rateShowedAt);
        _writer.Boolean(data.ratePositive);
        _writer.DateTime(data.workerReward);
        _writer.DateTime(data.libraryReward);
        _writer.Int32(data.speedBoost);
        _writer.Int32(data.timerSpeed);
        // Draws the list's id now and queues its content, so the ids follow the order in which
        // objects are met even though the objects themselves are written later.
        IntList(data.dailyRewardsClaimed);
        IntList(data.finishedTutorial);
        IntList(data.destroyedSpots);
        _writer.DateTime(data.lastDailyRewardClaimed);
        RecordList(data.upgradeSaveData);
        RecordList(data.specialAbilitySaveData);
        RecordList(data.questSaveData);
        RecordList(data.questCounterSaveData);
        RecordList(data.buildingSaveData);
        RecordList(data.workerSaveData);
        // Objects come after the object that first refers to them, breadth first, as the .NET
        // formatter queues them.
        for (size_t next = 0; next < _queue.size(); ++next) {
            // A copy, because the call below usually adds to _queue, which may move its elements.
            // For the same reason the loop goes by index and looks at the size again each time.
            const Pending pending = _queue[next];
            pending.write(*this, pending.id, pending.object);
        }
        // Only now are all the ids referred to above backed by an object in the stream.
        _writer.MessageEnd();
        return _writer.Take();
    }

  private:
    // An object to write once those queued before it are: what writes it, its id and what it is.
    struct Pending {
        // A plain function pointer over an untyped address, so that lists, arrays and records of
        // all types fit in one queue. Later supplies the function that knows the type.
        void (*write)(Encoder&, int32_t, const void*);
        int32_t id;
        const void* object;
    };

    // The .NET formatter counts every object it meets, new or not, and gives a value type the
    // count negated. Lists and the arrays with their entries belong to one member each, so
    // they are always new, but for the one empty array that every empty list of a type shares.
    int32_t NewId() { return _counter++; }
    // Uses up a number of the common count: with the counter at 40 an enum gets -40 and the next
    // object 41.
    int32_t ValueTypeId() { return -(_counter++); }
    // Draws a number even if it then returns an older one. If the first empty list of a type draws
    // 10, that is remembered; a second one that draws 14 gets 10 back with isNew false, and 14
    // appears nowhere in the file.
    int32_t ArrayId(bool empty, int32_t& emptyArrayId, bool& isNew) {
        const int32_t id = _counter++;
        // Ids start at 1, so 0 can stand for an empty array not yet written.
        isNew = !empty || emptyArrayId == 0;
        if (!empty) {
            return id;
        }
        if (isNew) {
            emptyArrayId = id;
        }
        return emptyArrayId;
    }

    // The writing method is a template argument, not a captured value; that leaves the lambda
    // without captures, and only such a lambda converts to the function pointer in Pending. Just
    // the object's address is kept, so a temporary must never be passed.
    template <typename T, void (Encoder::*Write)(int32_t, const T&)>
    void Later(int32_t id, const T& object) {
        _queue.push_back({[](Encoder& encoder, int32_t objectId, const void* what) {
                              (encoder.*Write)(objectId, *static_cast<const T*>(what));
                          },
                          id, &object});
    }

    // The first object of a class carries the full class record, later ones name it, as the
    // writer does; the schema's classes are known by where they are, looked for from the most
    // recent one, since the records of a class and its enums come together.
    void Class(int32_t id, const NrbfClassInfo& info) {
        // Compares addresses, not names, so only class records that live inside Classes() may be
        // passed; a copy would be described a second time.
        for (auto described = _described.rbegin(); described != _described.rend(); ++described) {
            if (described->first == &info) {
                _writer.ClassWithId(id, described->second);
                return;
            }
        }
        // The id may be negative, as it is for enums, and later objects of the class name it in
        // that form. The second building thus writes a short record that points to the first one's
        // id.
        _described.emplace_back(&info, id);
        _writer.ClassWithMembersAndTypes(id, info);
    }

    // std::string has no identity, so every text is an object of its own.
    void Text(std::string_view text) { _writer.ObjectString(_counter++, text); }

    // A missing text becomes a null reference and uses no id, while an empty text is a real
    // object. Reading keeps the two apart in the same way.
    void String(const std::optional<std::string>& text) {
        if (text) {
            Text(*text);
        } else {
            _writer.ObjectNull();
        }
    }

    // Written at once instead of being queued, because a value type lies inside the record that
    // holds it.
    void Enum(const NrbfClassInfo& info, int32_t value) {
        Class(ValueTypeId(), info);
        _writer.Int32(value);
    }

    void IntList(const std::vector<int32_t>& list) {
        const int32_t id = NewId();
        _writer.MemberReference(id);
        Later<std::vector<int32_t>, &Encoder::IntListObject>(id, list);
    }

    void IntListObject(int32_t id, const std::vector<int32_t>& list) {
        // The three values of ListClass follow in order: a reference to the array, the count and
        // the version.
        Class(id, Classes().intList);
        bool isNewArray = false;
        const int32_t arrayId = ArrayId(list.empty(), _emptyIntArray, isNewArray);
        _writer.MemberReference(arrayId);
        _writer.Int32(static_cast<int32_t>(list.size()));
        // The version: a .NET list raises it by one for each entry added, so a list filled by
        // appends has the same number here as its count.
        _writer.Int32(static_cast<int32_t>(list.size()));
        // A further empty list refers to the array that the first one queued; queueing it again
        // would define the same id twice.
        if (isNewArray) {
            Later<std::vector<int32_t>, &Encoder::IntArray>(arrayId, list);
        }
    }

    void IntArray(int32_t id, const std::vector<int32_t>& list) {
        // The capacity goes along with the values because the .NET array is usually longer than
        // the list's count: five values belong to an array of eight.
        _writer.ArraySinglePrimitive(id, list, Capacity(list.size()));
    }

    template <typename T>
    void RecordList(const std::vector<std::shared_ptr<T>>& list) {
        // The list gets its id here, at its place among the root's members; its array gets one
        // only when the list object itself is written.
        const int32_t id = NewId();
        _writer.MemberReference(id);
        Later<std::vector<std::shared_ptr<T>>, &Encoder::RecordListObject<T>>(id, list);
    }

    template <typename T>
    void RecordListObject(int32_t id, const std::vector<std::shared_ptr<T>>& list) {
        // Picks the list's class record out of the schema by the record type, for instance
        // workerList for WorkerSaveData.
        Class(id, Classes().*RecordTraits<T>::list);
        bool isNewArray = false;
        const int32_t arrayId =
            ArrayId(list.empty(), _emptyRecordArrays[static_cast<size_t>(RecordTraits<T>::role)], isNewArray);
        _writer.MemberReference(arrayId);
        _writer.Int32(static_cast<int32_t>(list.size()));
        _writer.Int32(static_cast<int32_t>(list.size()));
        if (isNewArray) {
            Later<std::vector<std::shared_ptr<T>>, &Encoder::RecordArray<T>>(arrayId, list);
        }
    }

    template <typename T>
    void RecordArray(int32_t id, const std::vector<std::shared_ptr<T>>& list) {
        // The array is declared with the capacity, so the references and nulls written below must
        // add up to exactly that many places.
        int32_t capacity = Capacity(list.size());
        _writer.ClassArray(id, capacity, RecordTraits<T>::name, GameLibraryId);
        // Neighbouring nulls are gathered and written as one run, just before the next real
        // record. For A, null, null, B the calls are Nulls(0), A, Nulls(2), B.
        int32_t nulls = 0;
        for (const std::shared_ptr<T>& record : list) {
            if (!record) {
                ++nulls;
                continue;
            }
            _writer.Nulls(nulls);
            nulls = 0;
            bool isNew = false;
            // NewId is called for a repeated record as well, because the formatter counts every
            // meeting. Find then returns the first id and the new number is left out.
            int32_t recordId = _records.Find(record.get(), NewId(), isNew);
            _writer.MemberReference(recordId);
            // Only the first meeting queues the record; later ones, in this list, refer to the
            // same object, so sharing survives the save.
            if (isNew) {
                Later<T, &Encoder::Record>(recordId, *record);
            }
        }
        // Nulls left over at the end join the spare places of the array. With five entries of
        // which the last is null, the capacity is 8 and this writes 1 + 8 - 5 = 4.
        _writer.Nulls(nulls + capacity - static_cast<int32_t>(list.size()));
    }

    // The Record overloads write the members in the order of their class in the Schema. Later
    // names Record with the type T, which picks the matching overload.
    void Record(int32_t id, const WorkerSaveData& record) {
        Class(id, Classes().worker);
        _writer.Int32(record.hut);
        _writer.Single(record.position_x);
        _writer.Single(record.position_y);
    }

    void Record(int32_t id, const BuildingSaveData& record) {
        const Schema& classes = Classes();
        Class(id, classes.building);
        _writer.Int32(record.buildingSlot);
        // Each of the three enums draws a negative id from the common counter, so a building uses
        // up three numbers besides its own.
        Enum(classes.buildingState, static_cast<int32_t>(record.buildingState));
        Enum(classes.buildingType, static_cast<int32_t>(record.buildingType));
        Enum(classes.towerTypes, static_cast<int32_t>(record.towerType));
        _writer.Int32(record.workers);
    }

    void Record(int32_t id, const UpgradeSaveData& record) { LevelRecord(id, Classes().upgrade, record); }
    void Record(int32_t id, const SpecialAbilitySaveData& record) {
        LevelRecord(id, Classes().specialAbility, record);
    }

    // The two record types have the same members; only the class record passed in tells them apart
    // in the file.
    template <class Level>
    void LevelRecord(int32_t id, const NrbfClassInfo& info, const Level& record) {
        Class(id, info);
        // The text is written in place and draws its id at this moment, after the ids already
        // given to all the records of the array.
        Text(record.id);
        _writer.Int32(record.level);
        _writer.Int32(record.building);
    }

    void Record(int32_t id, const QuestSaveData& record) {
        Class(id, Classes().quest);
        Text(record.id);
        _writer.Int32(record.step);
        _writer.Boolean(record.claimed);
    }

    void Record(int32_t id, const QuestCounterSaveData& record) {
        Class(id, Classes().questCounter);
        Text(record.id);
        _writer.Single(record.current);
    }

    NrbfWriter _writer;
    // The next id to hand out, shared by objects, texts, enums and the library. A changed order of
    // calls changes the numbering of all that follows.
    int32_t _counter = RootId;
    RecordIds _records;
    // The id of each type's one empty array, 0 until it is written.
    int32_t _emptyIntArray = 0;
    // Indexed by the role of the record, not by that of its list; the places of the other roles
    // stay 0.
    std::array<int32_t, ClassRoleCount> _emptyRecordArrays{};
    // The classes already described in full, each with the id of the object that carried the
    // description.
    std::vector<std::pair<const NrbfClassInfo*, int32_t>> _described;
    // Written entries stay in front and are never removed; Run's index moves past them.
    std::vector<Pending> _queue;
};
// ---- Reading ----

// "Morvale, Version=0.0.0.0, ..." -> "Morvale": a library is known by its name part.
std::string_view NamePart(std::string_view assembly) {
    // Without a comma find gives npos, and the whole string is kept.
    return TrimNrbfSpaces(assembly.substr(0, assembly.find(',')));
}

// Whether a class name is the generic list of the given element type from the given library.
bool IsListOf(std::string_view className, std::string_view element, std::string_view library) {
    // The size test keeps the length computed below from wrapping around under zero.
    if (!className.starts_with(ListPrefix) || !className.ends_with(ListSuffix) ||
        className.size() < ListPrefix.size() + ListSuffix.size()) {
        return false;
    }
    std::string_view inner =
        className.substr(ListPrefix.size(), className.size() - ListPrefix.size() - ListSuffix.size());
    size_t comma = inner.find(',');
    if (comma == std::string_view::npos) {
        return false;
    }
    return TrimNrbfSpaces(inner.substr(0, comma)) == element && NamePart(inner.substr(comma + 1)) == library;
}

// Handed to the reader by Decode as its source for the type of a member, looked up by class and
// member name alone. An unknown class or member gives no type.
std::optional<NrbfMemberType> KnownMemberType(std::string_view className, std::string_view member) {
    const Schema& classes = Classes();
    if (className.starts_with(ListPrefix)) {
        if (member == "_size" || member == "_version") {
            return Int32Type();
        }
        // The name's prefix does not say what the list holds, so _items gets the default member
        // type here. The array's real kind is checked later, when the Decoder reads the list.
        return member == "_items" ? std::optional(NrbfMemberType{}) : std::nullopt;
    }
    for (const NrbfClassInfo* info : {&classes.saveData, &classes.worker, &classes.building, &classes.upgrade,
                                      &classes.specialAbility, &classes.quest, &classes.questCounter,
                                      &classes.buildingState, &classes.buildingType, &classes.towerTypes}) {
        if (info->name != className) {
            continue;
        }
        for (size_t i = 0; i < info->memberNames.size(); ++i) {
            if (info->memberNames[i] == member) {
                return info->memberTypes[i];
            }
        }
    }
    return std::nullopt;
}

using Value = NrbfGraph::Value;
using Object = NrbfGraph::Object;

// The role of a class of the file, from its name and library.
ClassRole RoleOf(const NrbfGraph& graph, const NrbfClassInfo& info) {
    // The library decides first: a class with a familiar name from a foreign library is not taken
    // for one of the game's.
    const std::string_view library = NamePart(graph.LibraryOf(info));
    if (library == GameLibraryName) {
        static constexpr std::pair<std::string_view, ClassRole> gameClasses[] = {
            {"SaveData", ClassRole::SaveData},
            {"WorkerSaveData", ClassRole::Worker},
            {"BuildingSaveData", ClassRole::Building},
            {"UpgradeSaveData", ClassRole::Upgrade},
            {"SpecialAbilitySaveData", ClassRole::SpecialAbility},
            {"QuestSaveData", ClassRole::Quest},
            {"QuestCounterSaveData", ClassRole::QuestCounter},
            {"BuildingState", ClassRole::BuildingState},
            {"BuildingType", ClassRole::BuildingType},
            {"TowerTypes", ClassRole::TowerTypes},
        };
        for (const auto& [name, role] : gameClasses) {
            if (info.name == name) {
                return role;
            }
        }
        // Lists are not looked for here, since the generic list belongs to the system library even
        // when its elements are the game's.
        return ClassRole::Other;
    }
    // A system class may come without a library id, so 0 is let through along with a library whose
    // name part is the system's.
    if (info.libraryId != 0 && library != SystemLibraryName) {
        return ClassRole::Other;
    }
    if (IsListOf(info.name, "System.Int32", SystemLibraryName)) {
        return ClassRole::IntList;
    }
    // Uses the same names that RecordArray writes, so the two sides cannot drift apart.
    static constexpr std::pair<std::string_view, ClassRole> recordLists[] = {
        {RecordTraits<WorkerSaveData>::name, ClassRole::WorkerList},
        {RecordTraits<BuildingSaveData>::name, ClassRole::BuildingList},
        {RecordTraits<UpgradeSaveData>::name, ClassRole::UpgradeList},
        {RecordTraits<SpecialAbilitySaveData>::name, ClassRole::SpecialAbilityList},
        {RecordTraits<QuestSaveData>::name, ClassRole::QuestList},
        {RecordTraits<QuestCounterSaveData>::name, ClassRole::QuestCounterList},
    };
    for (const auto& [record, role] : recordLists) {
        if (IsListOf(info.name, record, GameLibraryName)) {
            return role;
        }
    }
    return ClassRole::Other;
}

// The class that owns a data member, from a pointer to it.
template <typename M>
struct MemberOwner;
// Takes the class out of a pointer-to-member type: for &SaveData::wave, an int32_t SaveData::*,
// Type is SaveData. Read uses it to declare its last parameter.
template <typename C, typename T>
struct MemberOwner<T C::*> {
    using Type = C;
};

// Reads one graph once. The constructor settles for each class what it is and where its members
// go; Run then starts at the root, and each field's reader calls the Get overload for its type,
// which follows references and may lead back into ReadFields for records.
class Decoder {
  public:
    // Texts are copied out of the graph, and one text can be referred to from many records: the
    // copies together may not exceed a few times the file, however the references are laid out.
    Decoder(const NrbfGraph& graph, size_t fileSize) : _graph(graph), _textBudget(4 * fileSize + 65536) {
        // Each class's role, and the field of each of its members, found once rather than for
        // every object of the class.
        _classes.reserve(graph.classes.size());
        for (const NrbfClassInfo& info : graph.classes) {
            const ClassRole role = RoleOf(graph, info);
            // Stored before the class's own entries are added, so it points at the first of them.
            // If the first class has 35 members known by a role, the next one begins at 35.
            _classes.push_back({role, static_cast<uint32_t>(_fieldOf.size())});
            switch (role) {
                case ClassRole::SaveData:
                    MapFields(info, Fields<SaveData>());
                    break;
                case ClassRole::Worker:
                    MapFields(info, Fields<WorkerSaveData>());
                    break;
                case ClassRole::Building:
                    MapFields(info, Fields<BuildingSaveData>());
                    break;
                case ClassRole::Upgrade:
                    MapFields(info, Fields<UpgradeSaveData>());
                    break;
                case ClassRole::SpecialAbility:
                    MapFields(info, Fields<SpecialAbilitySaveData>());
                    break;
                case ClassRole::Quest:
                    MapFields(info, Fields<QuestSaveData>());
                    break;
                case ClassRole::QuestCounter:
                    MapFields(info, Fields<QuestCounterSaveData>());
                    break;
                case ClassRole::BuildingState:
                case ClassRole::BuildingType:
                case ClassRole::TowerTypes:
                    MapNames(info, EnumMembers);
                    break;
                // Adds no entries, so firstField of such a class points at those of a later one.
                // Callers must check the role before they look up fields.
                case ClassRole::Other:
                    break;
                // The remaining roles are the lists, which all have the same members.
                default:
                    MapNames(info, ListMembers);
                    break;
            }
        }
    }

    bool Run(SaveData& data) {
        // Reading starts at the root alone; an object that no known member leads to is never
        // turned into game data.
        const Object* root = _graph.Find(_graph.rootId);
        return root != nullptr && Role(*root) == ClassRole::SaveData && ReadFields(*root, data);
    }

  private:
    // A member of a game class as the game reads it: its name in the file and what sets it.
    template <typename T>
    struct Field {
        std::string_view name;
        // Returns false when the value does not fit the field, which ends the whole reading.
        bool (*read)(Decoder&, const Value&, T&);
    };

    // The member is a template argument, so each field gets a function of its own with one common
    // signature that can stand in a table. The field's type picks the Get overload.
    template <auto Member>
    static bool Read(Decoder& decoder, const Value& value,
                     typename MemberOwner<decltype(Member)>::Type& owner) {
        return decoder.Get(value, owner.*Member);
    }

    // Each game class's fields, in the order the game writes them (see Schema).
    template <typename T>
    static std::span<const Field<T>> Fields() {
        // The null pointer only carries the type that chooses the overload; none of them looks at
        // it.
        return FieldsOf(static_cast<const T*>(nullptr));
    }
    static std::span<const Field<SaveData>> FieldsOf(const SaveData*);
    static std::span<const Field<WorkerSaveData>> FieldsOf(const WorkerSaveData*);
    static std::span<const Field<BuildingSaveData>> FieldsOf(const BuildingSaveData*);
    static std::span<const Field<UpgradeSaveData>> FieldsOf(const UpgradeSaveData*);
    static std::span<const Field<SpecialAbilitySaveData>> FieldsOf(const SpecialAbilitySaveData*);
    static std::span<const Field<QuestSaveData>> FieldsOf(const QuestSaveData*);
    static std::span<const Field<QuestCounterSaveData>> FieldsOf(const QuestCounterSaveData*);

    // The members of the classes that are not records; other members are passed over.
    static constexpr std::string_view EnumMembers[] = {"value__"};
    // These are positions in ListMembers below, so the two must keep the same order.
    enum ListMember : uint8_t { Items, Size };
    // "_version" is left out on purpose of the mapping: it gets NoField and its value is not
    // looked at.
    static constexpr std::string_view ListMembers[] = {"_items", "_size"};

    // Fields are numbered in one byte, so a table must have no more than 255 entries; the largest
    // here has 35.
    static constexpr uint8_t NoField = 0xFF;

    struct ClassLook {
        ClassRole role;
        // Where the class's members' fields begin in _fieldOf.
        uint32_t firstField;
    };

    template <typename T>
    void MapFields(const NrbfClassInfo& info, std::span<const Field<T>> fields) {
        MapMembers(info, fields.size(), [&](size_t field) { return fields[field].name; });
    }

    void MapNames(const NrbfClassInfo& info, std::span<const std::string_view> names) {
        MapMembers(info, names.size(), [&](size_t field) { return names[field]; });
    }

    // The field of each member, NoField for one the game does not know. Files mostly keep the
    // game's order, so the field in the member's own place is tried first.
    template <typename NameOf>
    void MapMembers(const NrbfClassInfo& info, size_t fieldCount, NameOf nameOf) {
        for (size_t i = 0; i < info.memberNames.size(); ++i) {
            const std::string& member = info.memberNames[i];
            uint8_t field = NoField;
            // Holds for files with the game's own order. If a file lacks userId, its first member
            // "bolts" fails this test against "userId" and the search below finds it at 1.
            if (i < fieldCount && member == nameOf(i)) {
                field = static_cast<uint8_t>(i);
            } else {
                for (size_t f = 0; f < fieldCount; ++f) {
                    if (member == nameOf(f)) {
                        field = static_cast<uint8_t>(f);
                        break;
                    }
                }
            }
            // An entry is added for unknown members too, so that entry i of a class always belongs
            // to member i of its objects.
            _fieldOf.push_back(field);
        }
    }

    // Strings and arrays have no role, so asking for a role also proves that the object is a class
    // instance before its fields are looked up.
    ClassRole Role(const Object& object) const {
        return object.kind == Object::Kind::Class && object.classIndex < _classes.size()
                   ? _classes[object.classIndex].role
                   : ClassRole::Other;
    }

    // Each member of a class object given to its field's reader, in the file's order.
    template <typename T>
    bool ReadFields(const Object& object, T& out) {
        const std::span<const Field<T>> fields = Fields<T>();
        const std::span<const Value> members = _graph.Members(object);
        // _fieldOf has just one entry for each member name of the class; an object with another
        // number of values would read entries that belong to a different class.
        if (members.size() != _graph.classes[object.classIndex].memberNames.size()) {
            return false;
        }
        const uint8_t* fieldOf = _fieldOf.data() + _classes[object.classIndex].firstField;
        for (size_t i = 0; i < members.size(); ++i) {
            // Unknown members are skipped, and a field that the file does not mention keeps the
            // value that out already had. A known member with a value of the wrong type fails the
            // object.
            if (fieldOf[i] != NoField && !fields[fieldOf[i]].read(*this, members[i], out)) {
                return false;
            }
        }
        return true;
    }

    // The value of a member of a list or an enum, or nullptr when the object has none.
    const Value* Member(const Object& object, uint8_t field) const {
        const std::span<const Value> members = _graph.Members(object);
        const uint8_t* fieldOf = _fieldOf.data() + _classes[object.classIndex].firstField;
        for (size_t i = 0; i < members.size(); ++i) {
            if (fieldOf[i] == field) {
                return &members[i];
            }
        }
        return nullptr;
    }

    // The types must match exactly: an Int32 in a field of type float is refused, not converted.
    static bool Primitive(const Value& value, NrbfPrimitiveType type) {
        return value.kind == Value::Kind::Primitive && value.primitive == type;
    }

    bool Get(const Value& value, float& out) {
        if (!Primitive(value, NrbfPrimitiveType::Single)) {
            return false;
        }
        // The lower 32 bits are the float's own pattern, so they are reinterpreted; a numeric
        // conversion would give another value.
        out = std::bit_cast<float>(static_cast<uint32_t>(value.bits));
        return true;
    }

    bool Get(const Value& value, int32_t& out) {
        if (!Primitive(value, NrbfPrimitiveType::Int32)) {
            return false;
        }
        // Cuts to 32 bits before the sign is applied, so the pattern 0xFFFFFFFF becomes -1.
        out = static_cast<int32_t>(static_cast<uint32_t>(value.bits));
        return true;
    }

    bool Get(const Value& value, bool& out) {
        if (!Primitive(value, NrbfPrimitiveType::Boolean)) {
            return false;
        }
        out = value.bits != 0;
        return true;
    }

    bool Get(const Value& value, platform::DateTime& out) {
        if (!Primitive(value, NrbfPrimitiveType::DateTime)) {
            return false;
        }
        // One 64-bit word holds both parts: the mask keeps the ticks, and the shift brings down
        // the kind stored above them.
        auto ticks = static_cast<int64_t>(value.bits & NrbfDateTimeTicksMask);
        auto kind = static_cast<uint32_t>(value.bits >> NrbfDateTimeKindShift);
        // The field has room for more ticks than a date can have; such a value is refused before a
        // DateTime is made from it.
        if (ticks > platform::DateTime::MaxTicks) {
            return false;
        }
        // Kind 3 is a local time in the hour that a change from summer time repeats.
        out = platform::DateTime(ticks, kind == 0   ? platform::DateTimeKind::Unspecified
                                        : kind == 1 ? platform::DateTimeKind::Utc
                                                    : platform::DateTimeKind::Local);
        return true;
    }

    bool Get(const Value& value, std::optional<std::string>& out) {
        // Null is a valid state of its own here, the missing text that Encoder::String writes, and
        // differs from an empty one.
        if (value.kind == Value::Kind::Null) {
            out.reset();
            return true;
        }
        const Object* object = _graph.Resolve(value);
        if (object == nullptr || object->kind != Object::Kind::String) {
            return false;
        }
        const std::string_view text = _graph.Text(*object);
        // Counts the bytes of each copy, also of a text already copied for another record. A file
        // of 1000 bytes may give 4 * 1000 + 65536 = 69536 bytes of text in all.
        if (text.size() > _textBudget) {
            return false;
        }
        _textBudget -= text.size();
        out.emplace(text);
        return true;
    }

    bool Get(const Value& value, std::string& out) {
        // A plain string cannot be absent, so a null reference becomes an empty text.
        if (value.kind == Value::Kind::Null) {
            out.clear();
            return true;
        }
        const Object* object = _graph.Resolve(value);
        if (object == nullptr || object->kind != Object::Kind::String) {
            return false;
        }
        const std::string_view text = _graph.Text(*object);
        if (text.size() > _textBudget) {
            return false;
        }
        _textBudget -= text.size();
        out.assign(text);
        return true;
    }

    // Takes part only for enum types, so the overloads for numbers and flags are not affected.
    template <typename E>
    requires std::is_enum_v<E>
    bool Get(const Value& value, E& out) {
        const Object* object = _graph.Resolve(value);
        if (object == nullptr || Role(*object) != EnumTraits<E>::role) {
            return false;
        }
        // Position 0 is "value__", the one name in EnumMembers.
        const Value* underlying = Member(*object, 0);
        int32_t number = 0;
        if (underlying == nullptr || !Get(*underlying, number)) {
            return false;
        }
        out = static_cast<E>(number);
        return true;
    }

    // The list object, the array behind it and its count, checked against each other.
    bool ListParts(const Object& list, const Object*& items, int32_t& size) {
        const Value* sizeValue = Member(list, ListMember::Size);
        const Value* itemsValue = Member(list, ListMember::Items);
        if (sizeValue == nullptr || !Get(*sizeValue, size) || size < 0) {
            return false;
        }
        // A missing _items member and a reference that leads nowhere both give nullptr; the next
        // test tells them apart.
        items = itemsValue == nullptr ? nullptr : _graph.Resolve(*itemsValue);
        if (items == nullptr) {
            // A list without an array is accepted only when it is empty and its _items is absent
            // or null. A reference to an object that is not there is refused even for an empty
            // list.
            return size == 0 && (itemsValue == nullptr || itemsValue->kind == Value::Kind::Null);
        }
        // The array may be longer than the count, since it includes the spare capacity, but never
        // shorter. Its kind is left to the callers to check.
        return size <= items->length;
    }

    bool Get(const Value& value, std::vector<int32_t>& out) {
        // Cleared first, so a null list in the file gives an empty one and not whatever the field
        // held before.
        out.clear();
        if (value.kind == Value::Kind::Null) {
            return true;
        }
        const Object* list = _graph.Resolve(value);
        const Object* items = nullptr;
        int32_t size = 0;
        if (list == nullptr || Role(*list) != ClassRole::IntList || !ListParts(*list, items, size)) {
            return false;
        }
        if (items == nullptr) {
            return true;
        }
        if (items->kind != Object::Kind::PrimitiveArray || items->elementType != NrbfPrimitiveType::Int32) {
            return false;
        }
        // At least size elements of four bytes are there: ListParts has checked the count against
        // the array's length, and the element type is known to be Int32.
        const uint8_t* bytes = _graph.Data(*items).data();
        out.resize(static_cast<size_t>(size));
        for (size_t i = 0; i < out.size(); ++i, bytes += 4) {
            // Puts the number together from its bytes, lowest first, so the result does not depend
            // on the machine's byte order: 2C 01 00 00 gives 300.
            out[i] = static_cast<int32_t>(
                static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
        }
        return true;
    }

    template <typename T>
    bool Get(const Value& value, std::vector<std::shared_ptr<T>>& out) {
        out.clear();
        if (value.kind == Value::Kind::Null) {
            return true;
        }
        const Object* list = _graph.Resolve(value);
        const Object* items = nullptr;
        int32_t size = 0;
        if (list == nullptr || Role(*list) != RecordTraits<T>::listRole || !ListParts(*list, items, size)) {
            return false;
        }
        if (items == nullptr) {
            return true;
        }
        // The records are reached through an array of references; an array of primitives or any
        // other object is refused.
        if (items->kind != Object::Kind::Array) {
            return false;
        }
        // Each entry carries its index in the array. The partition point needs them in rising
        // order and cuts off those at or past the list's count, which lie in the spare capacity
        // and are not part of the list.
        auto entries = _graph.Entries(*items);
        entries = entries.first(static_cast<size_t>(
            std::partition_point(entries.begin(), entries.end(),
                                 [size](const auto& entry) { return entry.first < size; }) -
            entries.begin()));
        if (entries.empty()) {
            return true;
        }
        // The list's records are made in one block that they share, rather than one by one.
        std::shared_ptr<T[]> block = std::make_shared<T[]>(entries.size());
        // The number of records of the block already used. Each entry takes at most one, so it
        // cannot pass the end; repeated entries leave some unused.
        size_t made = 0;
        out.reserve(entries.size());
        // Sized at the first list that has entries, with one place for each object of the graph,
        // and then shared by the lists of all record types.
        if (_recordAt.empty()) {
            _recordAt.resize(_graph.objects.size());
        }
        for (const auto& entry : entries) {
            const Object* object = _graph.Resolve(entry.second);
            if (object == nullptr || Role(*object) != RecordTraits<T>::role) {
                return false;
            }
            // A record that the list holds more than once is made once and shared, as in the
            // game that wrote it. An object has one role, so only this list can have made it.
            uint32_t& at = _recordAt[static_cast<size_t>(object - _graph.objects.data())];
            // For a list A, B, A the first two are made and noted as 1 and 2; the third finds 1
            // and takes out[0] again.
            if (at == 0) {
                T& record = block[made++];
                if (!ReadFields(*object, record)) {
                    return false;
                }
                // Points at one record but shares the ownership of the block, so the whole block
                // stays in memory until the last of its records is let go.
                out.push_back(std::shared_ptr<T>(block, &record));
                // Taken after the push, so it is the place plus one, and 0 keeps its meaning of
                // not yet made.
                at = static_cast<uint32_t>(out.size());
            } else {
                out.push_back(out[at - 1]);
            }
        }
        return true;
    }

    // Only referred to, so the graph must outlive the Decoder.
    const NrbfGraph& _graph;
    // The bytes of text that may still be copied; it only goes down, over all records and fields
    // together.
    size_t _textBudget;
    // One entry for each class of the graph, in the same order, so an object's classIndex leads
    // straight to it.
    std::vector<ClassLook> _classes;
    // The members of all mapped classes laid end to end; ClassLook::firstField tells where each
    // class begins.
    std::vector<uint8_t> _fieldOf;
    // For each object made into a record: its place in its list + 1; 0 for the others.
    std::vector<uint32_t> _recordAt;
};

// A field missing from this table is passed over on loading without an error, even if the file
// holds it. Names decide, and the order only saves searching, but it should follow the Schema for
// that reason.
std::span<const Decoder::Field<SaveData>> Decoder::FieldsOf(const SaveData*) {
    static constexpr Field<SaveData> fields[] = {
        {"userId", &Read<&SaveData::userId>},
        {"bolts", &Read<&SaveData::bolts>},
        {"drops", &Read<&SaveData::drops>},
        {"badges", &Read<&SaveData::badges>},
        {"exp", &Read<&SaveData::exp>},
        {"expLevel", &Read<&SaveData::expLevel>},
        {"wave", &Read<&SaveData::wave>},
        {"segmentSpawned", &Read<&SaveData::segmentSpawned>},
        {"segmentUnlocked", &Read<&SaveData::segmentUnlocked>},
        {"userInited", &Read<&SaveData::userInited>},
        {"appStarts", &Read<&SaveData::appStarts>},
        {"timeTotal", &Read<&SaveData::timeTotal>},
        {"wallsRemaining", &Read<&SaveData::wallsRemaining>},
        {"performance", &Read<&SaveData::performance>},
        {"allowMusic", &Read<&SaveData::allowMusic>},
        {"allowSound", &Read<&SaveData::allowSound>},
        {"showRange", &Read<&SaveData::showRange>},
        {"currentLanguage", &Read<&SaveData::currentLanguage>},
        {"claimedFreeBoost", &Read<&SaveData::claimedFreeBoost>},
        {"rateShowedAt", &Read<&SaveData::rateShowedAt>},
        {"ratePositive", &Read<&SaveData::ratePositive>},
        {"workerReward", &Read<&SaveData::workerReward>},
        {"libraryReward", &Read<&SaveData::libraryReward>},
        {"speedBoost", &Read<&SaveData::speedBoost>},
        {"timerSpeed", &Read<&SaveData::timerSpeed>},
        {"dailyRewardsClaimed", &Read<&SaveData::dailyRewardsClaimed>},
        {"finishedTutorial", &Read<&SaveData::finishedTutorial>},
        {"destroyedSpots", &Read<&SaveData::destroyedSpots>},
        {"lastDailyRewardClaimed", &Read<&SaveData::lastDailyRewardClaimed>},
        {"upgradeSaveData", &Read<&SaveData::upgradeSaveData>},
        {"specialAbilitySaveData", &Read<&SaveData::specialAbilitySaveData>},
        {"questSaveData", &Read<&SaveData::questSaveData>},
        {"questCounterSaveData", &Read<&SaveData::questCounterSaveData>},
        {"buildingSaveData", &Read<&SaveData::buildingSaveData>},
        {"workerSaveData", &Read<&SaveData::workerSaveData>},
    };
    return fields;
}

std::span<const Decoder::Field<WorkerSaveData>> Decoder::FieldsOf(const WorkerSaveData*) {
    static constexpr Field<WorkerSaveData> fields[] = {
        {"hut", &Read<&WorkerSaveData::hut>},
        {"position_x", &Read<&WorkerSaveData::position_x>},
        {"position_y", &Read<&WorkerSaveData::position_y>},
    };
    return fields;
}

// The three enum fields take the Get overload that expects an object of the matching enum class,
// not a bare number.
std::span<const Decoder::Field<BuildingSaveData>> Decoder::FieldsOf(const BuildingSaveData*) {
    static constexpr Field<BuildingSaveData> fields[] = {
        {"buildingSlot", &Read<&BuildingSaveData::buildingSlot>},
        {"buildingState", &Read<&BuildingSaveData::buildingState>},
        {"buildingType", &Read<&BuildingSaveData::buildingType>},
        {"towerType", &Read<&BuildingSaveData::towerType>},
        {"workers", &Read<&BuildingSaveData::workers>},
    };
    return fields;
}

// Upgrades and special abilities keep their levels in records of one shape.
std::span<const Decoder::Field<UpgradeSaveData>> Decoder::FieldsOf(const UpgradeSaveData*) {
    static constexpr Field<UpgradeSaveData> fields[] = {
        {"id", &Read<&UpgradeSaveData::id>},
        {"level", &Read<&UpgradeSaveData::level>},
        {"building", &Read<&UpgradeSaveData::building>},
    };
    return fields;
}

std::span<const Decoder::Field<SpecialAbilitySaveData>> Decoder::FieldsOf(const SpecialAbilitySaveData*) {
    static constexpr Field<SpecialAbilitySaveData> fields[] = {
        {"id", &Read<&SpecialAbilitySaveData::id>},
        {"level", &Read<&SpecialAbilitySaveData::level>},
        {"building", &Read<&SpecialAbilitySaveData::building>},
    };
    return fields;
}

std::span<const Decoder::Field<QuestSaveData>> Decoder::FieldsOf(const QuestSaveData*) {
    static constexpr Field<QuestSaveData> fields[] = {
        {"id", &Read<&QuestSaveData::id>},
        {"step", &Read<&QuestSaveData::step>},
        {"claimed", &Read<&QuestSaveData::claimed>},
    };
    return fields;
}

std::span<const Decoder::Field<QuestCounterSaveData>> Decoder::FieldsOf(const QuestCounterSaveData*) {
    static constexpr Field<QuestCounterSaveData> fields[] = {
        {"id", &Read<&QuestCounterSaveData::id>},
        {"current", &Read<&QuestCounterSaveData::current>},
    };
    return fields;
}

}  // namespace

// A fresh Encoder for each call, since the ids and described classes hold for one stream only.
std::vector<uint8_t> NrbfSaveFormat::Encode(const SaveData& data) {
    return Encoder(data).Run(data);
}

std::optional<SaveData> NrbfSaveFormat::Decode(std::span<const uint8_t> bytes) {
    // Allocations during parsing and decoding can throw; a standard exception from either counts
    // as an unreadable file, so callers have just one kind of failure to handle.
    try {
        std::optional<NrbfGraph> graph = NrbfReader::Read(bytes, KnownMemberType);
        if (!graph) {
            return std::nullopt;
        }
        // Filled in a local variable: when reading stops halfway, the partly filled data is
        // dropped with it. Texts and records are copies, so the result does not depend on the
        // graph.
        SaveData data;
        // The size of the file sets the limit on the text that may be copied out of it.
        if (!Decoder(*graph, bytes.size()).Run(data)) {
            return std::nullopt;
        }
        return data;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace morvale
