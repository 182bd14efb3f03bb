#include "data/nrbf_save_format.h"

#include <bit>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "nrbf/nrbf_graph.h"
#include "nrbf/nrbf_names.h"
#include "nrbf/nrbf_reader.h"
#include "nrbf/nrbf_types.h"
#include "nrbf/nrbf_writer.h"

namespace morvale {
namespace {

constexpr std::string_view GameLibraryName = "Morvale";
constexpr std::string_view SystemLibraryName = "mscorlib";
constexpr std::string_view Int32Element =
    "System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
constexpr std::string_view ListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view ListSuffix = "]]";

// The .NET formatter numbers objects as it meets them; the game library comes right after the root.
constexpr int32_t RootId = 1;
constexpr int32_t GameLibraryId = 2;

std::string ListName(std::string_view element) {
    return std::string(ListPrefix) + std::string(element) + std::string(ListSuffix);
}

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
NrbfMemberType EnumType(std::string_view name) {
    return NrbfMemberType::Class(std::string(name), GameLibraryId);
}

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

NrbfClassInfo ListClass(std::string name, NrbfMemberType items) {
    NrbfClassInfo info;
    info.name = std::move(name);
    info.memberNames = {"_items", "_size", "_version"};
    info.memberTypes = {std::move(items), Int32Type(), Int32Type()};
    return info;
}

NrbfClassInfo RecordListClass(std::string_view record) {
    return ListClass(RecordListName(record),
                     NrbfMemberType::Class(std::string(record) + "[]", GameLibraryId));
}

// Every class of the save game as the .NET formatter describes it.
struct Schema {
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
    NrbfClassInfo buildingState = GameClass("BuildingState", {{"value__", Int32Type()}});
    NrbfClassInfo buildingType = GameClass("BuildingType", {{"value__", Int32Type()}});
    NrbfClassInfo towerTypes = GameClass("TowerTypes", {{"value__", Int32Type()}});
    NrbfClassInfo intList =
        ListClass(ListName(Int32Element), NrbfMemberType::ArrayOf(NrbfPrimitiveType::Int32));

    const NrbfClassInfo& Record(std::string_view name) const {
        for (const NrbfClassInfo* info :
             {&worker, &building, &upgrade, &specialAbility, &quest, &questCounter}) {
            if (info->name == name) {
                return *info;
            }
        }
        return worker;
    }
};

const Schema& Classes() {
    static const Schema schema;
    return schema;
}

template <typename T>
struct RecordTraits;
template <>
struct RecordTraits<WorkerSaveData> {
    static constexpr std::string_view name = "WorkerSaveData";
};
template <>
struct RecordTraits<BuildingSaveData> {
    static constexpr std::string_view name = "BuildingSaveData";
};
template <>
struct RecordTraits<UpgradeSaveData> {
    static constexpr std::string_view name = "UpgradeSaveData";
};
template <>
struct RecordTraits<SpecialAbilitySaveData> {
    static constexpr std::string_view name = "SpecialAbilitySaveData";
};
template <>
struct RecordTraits<QuestSaveData> {
    static constexpr std::string_view name = "QuestSaveData";
};
template <>
struct RecordTraits<QuestCounterSaveData> {
    static constexpr std::string_view name = "QuestCounterSaveData";
};

// ---- Writing ----

// The capacity that a list filled by appends has: the .NET list starts at four and doubles.
int32_t Capacity(size_t count) {
    if (count == 0) {
        return 0;
    }
    size_t capacity = 4;
    while (capacity < count) {
        capacity *= 2;
    }
    return static_cast<int32_t>(capacity);
}

class Encoder {
  public:
    std::vector<uint8_t> Run(const SaveData& data) {
        const Schema& classes = Classes();
        _writer.Reserve(4096);
        int32_t root = _counter++;
        _writer.Header(root);
        _writer.Library(_counter++, NrbfSaveFormat::GameLibrary);
        _writer.Class(root, classes.saveData);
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
        while (!_queue.empty()) {
            auto [id, write] = std::move(_queue.front());
            _queue.pop_front();
            write(id);
        }
        _writer.MessageEnd();
        return _writer.Take();
    }

  private:
    enum class Kind { List, Array, Record };

    // The .NET formatter counts every object it meets, new or not; value types get the count negated.
    int32_t Reference(Kind kind, const void* identity, bool& isNew) {
        int32_t id = _counter++;
        auto [found, inserted] = _ids.emplace(std::make_pair(kind, identity), id);
        isNew = inserted;
        return found->second;
    }

    int32_t ValueTypeId() { return -(_counter++); }

    void Later(int32_t id, std::function<void(int32_t)> write) { _queue.emplace_back(id, std::move(write)); }

    // std::string has no identity, so every text is an object of its own.
    void Text(std::string_view text) { _writer.ObjectString(_counter++, text); }

    void String(const std::optional<std::string>& text) {
        if (text) {
            Text(*text);
        } else {
            _writer.ObjectNull();
        }
    }

    void Enum(const NrbfClassInfo& info, int32_t value) {
        _writer.Class(ValueTypeId(), info);
        _writer.Int32(value);
    }

    void IntList(const std::vector<int32_t>& list) {
        bool isNew = false;
        int32_t id = Reference(Kind::List, &list, isNew);
        _writer.MemberReference(id);
        Later(id, [this, &list](int32_t listId) {
            _writer.Class(listId, Classes().intList);
            // Every empty list of a type shares that type's one empty array, as in .NET.
            static const int emptyInts = 0;
            bool isNewArray = false;
            int32_t arrayId = Reference(
                Kind::Array, list.empty() ? static_cast<const void*>(&emptyInts) : &list, isNewArray);
            _writer.MemberReference(arrayId);
            _writer.Int32(static_cast<int32_t>(list.size()));
            _writer.Int32(static_cast<int32_t>(list.size()));
            if (isNewArray) {
                Later(arrayId, [this, &list](int32_t itemsId) {
                    std::vector<int32_t> items(list);
                    items.resize(static_cast<size_t>(Capacity(list.size())), 0);
                    _writer.ArraySinglePrimitive(itemsId, items);
                });
            }
        });
    }

    template <typename T>
    void RecordList(const std::vector<std::shared_ptr<T>>& list) {
        bool isNew = false;
        int32_t id = Reference(Kind::List, &list, isNew);
        _writer.MemberReference(id);
        Later(id, [this, &list](int32_t listId) {
            _writer.Class(listId, RecordListClass(RecordTraits<T>::name));
            static const int emptyRecords = 0;
            bool isNewArray = false;
            int32_t arrayId = Reference(
                Kind::Array, list.empty() ? static_cast<const void*>(&emptyRecords) : &list, isNewArray);
            _writer.MemberReference(arrayId);
            _writer.Int32(static_cast<int32_t>(list.size()));
            _writer.Int32(static_cast<int32_t>(list.size()));
            if (isNewArray) {
                Later(arrayId, [this, &list](int32_t itemsId) { RecordArray(itemsId, list); });
            }
        });
    }

    template <typename T>
    void RecordArray(int32_t id, const std::vector<std::shared_ptr<T>>& list) {
        int32_t capacity = Capacity(list.size());
        _writer.ClassArray(id, capacity, RecordTraits<T>::name, GameLibraryId);
        int32_t nulls = 0;
        for (const std::shared_ptr<T>& record : list) {
            if (!record) {
                ++nulls;
                continue;
            }
            _writer.Nulls(nulls);
            nulls = 0;
            bool isNew = false;
            int32_t recordId = Reference(Kind::Record, record.get(), isNew);
            _writer.MemberReference(recordId);
            if (isNew) {
                // Two plain pointers: small enough for the function to hold without allocating.
                Later(recordId, [this, raw = record.get()](int32_t objectId) { Record(objectId, *raw); });
            }
        }
        _writer.Nulls(nulls + capacity - static_cast<int32_t>(list.size()));
    }

    void Record(int32_t id, const WorkerSaveData& record) {
        _writer.Class(id, Classes().worker);
        _writer.Int32(record.hut);
        _writer.Single(record.position_x);
        _writer.Single(record.position_y);
    }

    void Record(int32_t id, const BuildingSaveData& record) {
        const Schema& classes = Classes();
        _writer.Class(id, classes.building);
        _writer.Int32(record.buildingSlot);
        Enum(classes.buildingState, static_cast<int32_t>(record.buildingState));
        Enum(classes.buildingType, static_cast<int32_t>(record.buildingType));
        Enum(classes.towerTypes, static_cast<int32_t>(record.towerType));
        _writer.Int32(record.workers);
    }

    void Record(int32_t id, const UpgradeSaveData& record) { LevelRecord(id, Classes().upgrade, record); }
    void Record(int32_t id, const SpecialAbilitySaveData& record) {
        LevelRecord(id, Classes().specialAbility, record);
    }

    template <class Level>
    void LevelRecord(int32_t id, const NrbfClassInfo& info, const Level& record) {
        _writer.Class(id, info);
        Text(record.id);
        _writer.Int32(record.level);
        _writer.Int32(record.building);
    }

    void Record(int32_t id, const QuestSaveData& record) {
        _writer.Class(id, Classes().quest);
        Text(record.id);
        _writer.Int32(record.step);
        _writer.Boolean(record.claimed);
    }

    void Record(int32_t id, const QuestCounterSaveData& record) {
        _writer.Class(id, Classes().questCounter);
        Text(record.id);
        _writer.Single(record.current);
    }

    NrbfWriter _writer;
    int32_t _counter = RootId;
    std::map<std::pair<Kind, const void*>, int32_t> _ids;
    std::deque<std::pair<int32_t, std::function<void(int32_t)>>> _queue;
};

// ---- Reading ----

// "Morvale, Version=0.0.0.0, ..." -> "Morvale": a library is known by its name part.
std::string_view NamePart(std::string_view assembly) {
    return TrimNrbfSpaces(assembly.substr(0, assembly.find(',')));
}

// Whether a class name is the generic list of the given element type from the given library.
bool IsListOf(std::string_view className, std::string_view element, std::string_view library) {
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

std::optional<NrbfMemberType> KnownMemberType(std::string_view className, std::string_view member) {
    const Schema& classes = Classes();
    if (className.starts_with(ListPrefix)) {
        if (member == "_size" || member == "_version") {
            return Int32Type();
        }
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

class Decoder {
  public:
    // Texts are copied out of the graph, and one text can be referred to from many records: the
    // copies together may not exceed a few times the file, however the references are laid out.
    Decoder(const NrbfGraph& graph, size_t fileSize) : _graph(graph), _textBudget(4 * fileSize + 65536) {
        // Each class's library, looked at once rather than for every record of the class.
        _gameClasses.reserve(graph.classes.size());
        for (const NrbfClassInfo& info : graph.classes) {
            _gameClasses.push_back(NamePart(graph.LibraryOf(info)) == GameLibraryName);
        }
    }

    bool Run(SaveData& data) {
        const Object* root = _graph.Find(_graph.rootId);
        if (root == nullptr || !IsGameClass(*root, "SaveData")) {
            return false;
        }
        return EachMember(*root, [&](std::string_view name, const Value& value) {
            if (name == "userId")
                return OptionalString(value, data.userId);
            if (name == "bolts")
                return Single(value, data.bolts);
            if (name == "drops")
                return Single(value, data.drops);
            if (name == "badges")
                return Single(value, data.badges);
            if (name == "exp")
                return Single(value, data.exp);
            if (name == "expLevel")
                return Int32(value, data.expLevel);
            if (name == "wave")
                return Int32(value, data.wave);
            if (name == "segmentSpawned")
                return Int32(value, data.segmentSpawned);
            if (name == "segmentUnlocked")
                return Int32(value, data.segmentUnlocked);
            if (name == "userInited")
                return Boolean(value, data.userInited);
            if (name == "appStarts")
                return Int32(value, data.appStarts);
            if (name == "timeTotal")
                return Single(value, data.timeTotal);
            if (name == "wallsRemaining")
                return Int32(value, data.wallsRemaining);
            if (name == "performance")
                return Int32(value, data.performance);
            if (name == "allowMusic")
                return Boolean(value, data.allowMusic);
            if (name == "allowSound")
                return Boolean(value, data.allowSound);
            if (name == "showRange")
                return Boolean(value, data.showRange);
            if (name == "currentLanguage")
                return OptionalString(value, data.currentLanguage);
            if (name == "claimedFreeBoost")
                return Boolean(value, data.claimedFreeBoost);
            if (name == "rateShowedAt")
                return Int32(value, data.rateShowedAt);
            if (name == "ratePositive")
                return Boolean(value, data.ratePositive);
            if (name == "workerReward")
                return DateTime(value, data.workerReward);
            if (name == "libraryReward")
                return DateTime(value, data.libraryReward);
            if (name == "speedBoost")
                return Int32(value, data.speedBoost);
            if (name == "timerSpeed")
                return Int32(value, data.timerSpeed);
            if (name == "dailyRewardsClaimed")
                return IntList(value, data.dailyRewardsClaimed);
            if (name == "finishedTutorial")
                return IntList(value, data.finishedTutorial);
            if (name == "destroyedSpots")
                return IntList(value, data.destroyedSpots);
            if (name == "lastDailyRewardClaimed")
                return DateTime(value, data.lastDailyRewardClaimed);
            if (name == "upgradeSaveData")
                return RecordList(value, data.upgradeSaveData, _upgrades);
            if (name == "specialAbilitySaveData")
                return RecordList(value, data.specialAbilitySaveData, _specialAbilities);
            if (name == "questSaveData")
                return RecordList(value, data.questSaveData, _quests);
            if (name == "questCounterSaveData")
                return RecordList(value, data.questCounterSaveData, _questCounters);
            if (name == "buildingSaveData")
                return RecordList(value, data.buildingSaveData, _buildings);
            if (name == "workerSaveData")
                return RecordList(value, data.workerSaveData, _workers);
            // A member this game does not know: passed over.
            return true;
        });
    }

  private:
    // The records made so far, by the index of their object: a record that several lists refer
    // to is made once and shared, as in the game that wrote it.
    template <typename T>
    using Records = std::vector<std::shared_ptr<T>>;

    bool IsGameClass(const Object& object, std::string_view name) const {
        const NrbfClassInfo* info = _graph.ClassOf(object);
        return info != nullptr && info->name == name && _gameClasses[object.classIndex];
    }

    bool IsList(const Object& object, std::string_view element, std::string_view library) const {
        const NrbfClassInfo* info = _graph.ClassOf(object);
        if (info == nullptr || !IsListOf(info->name, element, library)) {
            return false;
        }
        return info->libraryId == 0 || NamePart(_graph.LibraryOf(*info)) == SystemLibraryName;
    }

    template <typename Visit>
    bool EachMember(const Object& object, Visit visit) const {
        const NrbfClassInfo* info = _graph.ClassOf(object);
        const std::span<const Value> members = _graph.Members(object);
        if (info == nullptr || info->memberNames.size() != members.size()) {
            return false;
        }
        for (size_t i = 0; i < members.size(); ++i) {
            if (!visit(std::string_view(info->memberNames[i]), members[i])) {
                return false;
            }
        }
        return true;
    }

    static bool Primitive(const Value& value, NrbfPrimitiveType type) {
        return value.kind == Value::Kind::Primitive && value.primitive == type;
    }

    static bool Single(const Value& value, float& out) {
        if (!Primitive(value, NrbfPrimitiveType::Single)) {
            return false;
        }
        out = std::bit_cast<float>(static_cast<uint32_t>(value.bits));
        return true;
    }

    static bool Int32(const Value& value, int32_t& out) {
        if (!Primitive(value, NrbfPrimitiveType::Int32)) {
            return false;
        }
        out = static_cast<int32_t>(static_cast<uint32_t>(value.bits));
        return true;
    }

    static bool Boolean(const Value& value, bool& out) {
        if (!Primitive(value, NrbfPrimitiveType::Boolean)) {
            return false;
        }
        out = value.bits != 0;
        return true;
    }

    static bool DateTime(const Value& value, platform::DateTime& out) {
        if (!Primitive(value, NrbfPrimitiveType::DateTime)) {
            return false;
        }
        auto ticks = static_cast<int64_t>(value.bits & NrbfDateTimeTicksMask);
        auto kind = static_cast<uint32_t>(value.bits >> NrbfDateTimeKindShift);
        if (ticks > platform::DateTime::MaxTicks) {
            return false;
        }
        // Kind 3 is a local time in the hour that a change from summer time repeats.
        out = platform::DateTime(ticks, kind == 0   ? platform::DateTimeKind::Unspecified
                                        : kind == 1 ? platform::DateTimeKind::Utc
                                                    : platform::DateTimeKind::Local);
        return true;
    }

    bool OptionalString(const Value& value, std::optional<std::string>& out) {
        if (value.kind == Value::Kind::Null) {
            out.reset();
            return true;
        }
        const Object* object = _graph.Resolve(value);
        if (object == nullptr || object->kind != Object::Kind::String || object->text.size() > _textBudget) {
            return false;
        }
        _textBudget -= object->text.size();
        out = object->text;
        return true;
    }

    bool String(const Value& value, std::string& out) {
        std::optional<std::string> text;
        if (!OptionalString(value, text)) {
            return false;
        }
        out = text.value_or(std::string());
        return true;
    }

    template <typename E>
    bool Enum(const Value& value, std::string_view className, E& out) const {
        const Object* object = _graph.Resolve(value);
        if (object == nullptr || !IsGameClass(*object, className)) {
            return false;
        }
        const Value* underlying = _graph.Member(*object, "value__");
        int32_t number = 0;
        if (underlying == nullptr || !Int32(*underlying, number)) {
            return false;
        }
        out = static_cast<E>(number);
        return true;
    }

    // The list object, the array behind it and its count, checked against each other.
    bool ListParts(const Object& list, const Object*& items, int32_t& size) const {
        const Value* sizeValue = _graph.Member(list, "_size");
        const Value* itemsValue = _graph.Member(list, "_items");
        if (sizeValue == nullptr || !Int32(*sizeValue, size) || size < 0) {
            return false;
        }
        items = itemsValue == nullptr ? nullptr : _graph.Resolve(*itemsValue);
        if (items == nullptr) {
            return size == 0 && (itemsValue == nullptr || itemsValue->kind == Value::Kind::Null);
        }
        return size <= items->length;
    }

    bool IntList(const Value& value, std::vector<int32_t>& out) const {
        out.clear();
        if (value.kind == Value::Kind::Null) {
            return true;
        }
        const Object* list = _graph.Resolve(value);
        const Object* items = nullptr;
        int32_t size = 0;
        if (list == nullptr || !IsList(*list, "System.Int32", SystemLibraryName) ||
            !ListParts(*list, items, size)) {
            return false;
        }
        if (items == nullptr) {
            return true;
        }
        if (items->kind != Object::Kind::PrimitiveArray || items->elementType != NrbfPrimitiveType::Int32) {
            return false;
        }
        out.reserve(static_cast<size_t>(size));
        for (size_t i = 0; i < static_cast<size_t>(size); ++i) {
            const uint8_t* bytes = items->data.data() + 4 * i;
            out.push_back(static_cast<int32_t>(
                static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24));
        }
        return true;
    }

    template <typename T>
    bool RecordList(const Value& value, std::vector<std::shared_ptr<T>>& out, Records<T>& known) {
        out.clear();
        if (value.kind == Value::Kind::Null) {
            return true;
        }
        const Object* list = _graph.Resolve(value);
        const Object* items = nullptr;
        int32_t size = 0;
        if (list == nullptr || !IsList(*list, RecordTraits<T>::name, GameLibraryName) ||
            !ListParts(*list, items, size)) {
            return false;
        }
        if (items == nullptr) {
            return true;
        }
        if (items->kind != Object::Kind::Array) {
            return false;
        }
        for (const auto& [position, entry] : _graph.Entries(*items)) {
            if (position >= size) {
                break;
            }
            const Object* object = _graph.Resolve(entry);
            if (object == nullptr) {
                return false;
            }
            if (known.empty()) {
                known.resize(_graph.objects.size());
            }
            std::shared_ptr<T>& found = known[static_cast<size_t>(object - _graph.objects.data())];
            if (!found) {
                auto record = std::make_shared<T>();
                if (!IsGameClass(*object, RecordTraits<T>::name) || !Record(*object, *record)) {
                    return false;
                }
                found = std::move(record);
            }
            out.push_back(found);
        }
        return true;
    }

    bool Record(const Object& object, WorkerSaveData& record) const {
        return EachMember(object, [&](std::string_view name, const Value& value) {
            if (name == "hut")
                return Int32(value, record.hut);
            if (name == "position_x")
                return Single(value, record.position_x);
            if (name == "position_y")
                return Single(value, record.position_y);
            return true;
        });
    }

    bool Record(const Object& object, BuildingSaveData& record) const {
        return EachMember(object, [&](std::string_view name, const Value& value) {
            if (name == "buildingSlot")
                return Int32(value, record.buildingSlot);
            if (name == "buildingState")
                return Enum(value, "BuildingState", record.buildingState);
            if (name == "buildingType")
                return Enum(value, "BuildingType", record.buildingType);
            if (name == "towerType")
                return Enum(value, "TowerTypes", record.towerType);
            if (name == "workers")
                return Int32(value, record.workers);
            return true;
        });
    }

    // Upgrades and special abilities keep their levels in records of one shape.
    bool Record(const Object& object, UpgradeSaveData& record) { return LevelRecord(object, record); }
    bool Record(const Object& object, SpecialAbilitySaveData& record) { return LevelRecord(object, record); }

    template <class Level>
    bool LevelRecord(const Object& object, Level& record) {
        return EachMember(object, [&](std::string_view name, const Value& value) {
            if (name == "id")
                return String(value, record.id);
            if (name == "level")
                return Int32(value, record.level);
            if (name == "building")
                return Int32(value, record.building);
            return true;
        });
    }

    bool Record(const Object& object, QuestSaveData& record) {
        return EachMember(object, [&](std::string_view name, const Value& value) {
            if (name == "id")
                return String(value, record.id);
            if (name == "step")
                return Int32(value, record.step);
            if (name == "claimed")
                return Boolean(value, record.claimed);
            return true;
        });
    }

    bool Record(const Object& object, QuestCounterSaveData& record) {
        return EachMember(object, [&](std::string_view name, const Value& value) {
            if (name == "id")
                return String(value, record.id);
            if (name == "current")
                return Single(value, record.current);
            return true;
        });
    }

    const NrbfGraph& _graph;
    size_t _textBudget;
    std::vector<bool> _gameClasses;
    Records<UpgradeSaveData> _upgrades;
    Records<SpecialAbilitySaveData> _specialAbilities;
    Records<QuestSaveData> _quests;
    Records<QuestCounterSaveData> _questCounters;
    Records<BuildingSaveData> _buildings;
    Records<WorkerSaveData> _workers;
};

}  // namespace

std::vector<uint8_t> NrbfSaveFormat::Encode(const SaveData& data) {
    return Encoder().Run(data);
}

std::optional<SaveData> NrbfSaveFormat::Decode(std::span<const uint8_t> bytes) {
    try {
        std::optional<NrbfGraph> graph = NrbfReader::Read(bytes, KnownMemberType);
        if (!graph) {
            return std::nullopt;
        }
        SaveData data;
        if (!Decoder(*graph, bytes.size()).Run(data)) {
            return std::nullopt;
        }
        return data;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace morvale
