#include "nrbf/nrbf_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "nrbf/nrbf_names.h"
#include "nrbf/utf8.h"

namespace morvale {
namespace {

using Value = NrbfGraph::Value;
using Object = NrbfGraph::Object;

// The number of bytes of a primitive of fixed size; 0 for the variable ones and for invalid types.
size_t FixedSize(NrbfPrimitiveType type) {
    switch (type) {
        case NrbfPrimitiveType::Boolean:
        case NrbfPrimitiveType::Byte:
        case NrbfPrimitiveType::SByte:
            return 1;
        case NrbfPrimitiveType::Int16:
        case NrbfPrimitiveType::UInt16:
            return 2;
        case NrbfPrimitiveType::Int32:
        case NrbfPrimitiveType::UInt32:
        case NrbfPrimitiveType::Single:
            return 4;
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::UInt64:
        case NrbfPrimitiveType::Double:
        case NrbfPrimitiveType::TimeSpan:
        case NrbfPrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

bool IsValuePrimitive(NrbfPrimitiveType type) {
    return FixedSize(type) != 0 || type == NrbfPrimitiveType::Char || type == NrbfPrimitiveType::Decimal;
}

bool IsObjectRecord(NrbfRecordType type) {
    switch (type) {
        case NrbfRecordType::ClassWithId:
        case NrbfRecordType::SystemClassWithMembers:
        case NrbfRecordType::ClassWithMembers:
        case NrbfRecordType::SystemClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithMembersAndTypes:
        case NrbfRecordType::BinaryObjectString:
        case NrbfRecordType::BinaryArray:
        case NrbfRecordType::ArraySinglePrimitive:
        case NrbfRecordType::ArraySingleObject:
        case NrbfRecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}

class Parser {
  public:
    Parser(std::span<const uint8_t> bytes, const NrbfReader::MemberTypeLookup& lookup)
        : _bytes(bytes), _lookup(lookup) {}

    bool Run() {
        // The graph's tables are indexed with 32 bits; no save comes near.
        if (_bytes.size() >= UINT32_MAX || !Header()) {
            return false;
        }
        // A game's save averages about twenty bytes an object and two member values; past a few
        // thousand the graph grows as it goes, so a large hostile file reserves nothing out of
        // proportion.
        const size_t objects = std::min<size_t>(_bytes.size() / 20, 4096);
        _graph.Reserve(objects, 2 * objects, objects * 2);
        _references.reserve(objects);
        for (;;) {
            uint8_t type = 0;
            if (!Byte(type)) {
                return false;
            }
            auto record = static_cast<NrbfRecordType>(type);
            if (record == NrbfRecordType::MessageEnd) {
                break;
            }
            if (record == NrbfRecordType::BinaryLibrary) {
                if (!Library()) {
                    return false;
                }
                continue;
            }
            uint32_t index = 0;
            if (!IsObjectRecord(record) || !ObjectRecord(record, 0, index)) {
                return false;
            }
        }
        if (!_graph.Seal()) {
            return false;
        }
        for (int32_t id : _references) {
            if (_graph.Find(id) == nullptr) {
                return false;
            }
        }
        return _graph.Find(_graph.rootId) != nullptr;
    }

    NrbfGraph Take() { return std::move(_graph); }

  private:
    size_t Remaining() const { return _bytes.size() - _pos; }

    bool Byte(uint8_t& value) {
        if (Remaining() < 1) {
            return false;
        }
        value = _bytes[_pos++];
        return true;
    }

    bool Bits(size_t size, uint64_t& value) {
        if (Remaining() < size) {
            return false;
        }
        const uint8_t* at = _bytes.data() + _pos;
        if constexpr (std::endian::native == std::endian::little) {
            // Copies of a known size, which the compiler turns into single loads.
            switch (size) {
                case 1:
                    value = *at;
                    break;
                case 2: {
                    uint16_t bits = 0;
                    std::memcpy(&bits, at, 2);
                    value = bits;
                    break;
                }
                case 4: {
                    uint32_t bits = 0;
                    std::memcpy(&bits, at, 4);
                    value = bits;
                    break;
                }
                default:
                    std::memcpy(&value, at, 8);
                    break;
            }
        } else {
            value = 0;
            for (size_t i = 0; i < size; ++i) {
                value |= static_cast<uint64_t>(at[i]) << (8 * i);
            }
        }
        _pos += size;
        return true;
    }

    bool Int32(int32_t& value) {
        uint64_t bits = 0;
        if (!Bits(4, bits)) {
            return false;
        }
        value = static_cast<int32_t>(static_cast<uint32_t>(bits));
        return true;
    }

    // A count or length: never negative, and never more than the remaining bytes can hold when
    // each entry takes at least minBytes.
    bool Count(int32_t& value, size_t minBytes) {
        return Int32(value) && value >= 0 && static_cast<size_t>(value) <= Remaining() / minBytes;
    }

    bool Skip(size_t size) {
        if (Remaining() < size) {
            return false;
        }
        _pos += size;
        return true;
    }

    bool Length(size_t& length) {
        // Seven bits per byte, at most five bytes, at most 2^31 - 1.
        uint32_t value = 0;
        for (int i = 0; i < 5; ++i) {
            uint8_t part = 0;
            if (!Byte(part)) {
                return false;
            }
            if (i == 4 && part > 0x07) {
                return false;
            }
            value |= static_cast<uint32_t>(part & 0x7F) << (7 * i);
            if ((part & 0x80) == 0) {
                length = value;
                return true;
            }
        }
        return false;
    }

    // A string in place in the input: valid until the input goes.
    bool String(std::string_view& text) {
        size_t length = 0;
        if (!Length(length) || length > Remaining()) {
            return false;
        }
        text = std::string_view(reinterpret_cast<const char*>(_bytes.data() + _pos), length);
        _pos += length;
        // .NET refuses a file with a string that is not UTF-8; so does this reader, so that no
        // such text is ever carried into a file written back.
        return IsValidUtf8(text);
    }

    bool Name(std::string_view& text) { return String(text) && text.size() <= NrbfReader::MaxNameLength; }

    bool Name(std::string& text) {
        std::string_view name;
        if (!Name(name)) {
            return false;
        }
        text = name;
        return true;
    }

    // The text of a string object, into the graph's bytes.
    bool Text(Object& object) {
        std::string_view text;
        if (!String(text)) {
            return false;
        }
        object.first = static_cast<uint32_t>(_graph.bytes.size());
        object.count = static_cast<uint32_t>(text.size());
        _graph.bytes.insert(_graph.bytes.end(), text.begin(), text.end());
        return true;
    }

    // A name of a type as IsNrbfTypeName checks it. A file names one class in its member types
    // and again in its own record: each name that passed is remembered (a few dozen at most are
    // kept, for a file that names ever new ones), where it stands in the input.
    bool TypeName(std::string& text) {
        std::string_view name;
        if (!Name(name)) {
            return false;
        }
        if (std::find(_typeNames.begin(), _typeNames.end(), name) == _typeNames.end()) {
            if (!IsNrbfTypeName(name, _assemblyNames)) {
                return false;
            }
            if (_typeNames.size() < 64) {
                _typeNames.push_back(name);
            }
        }
        text = name;
        return true;
    }

    bool Header() {
        uint8_t type = 0;
        int32_t headerId = 0;
        int32_t major = 0;
        int32_t minor = 0;
        return Byte(type) && type == static_cast<uint8_t>(NrbfRecordType::SerializedStreamHeader) &&
               Int32(_graph.rootId) && Int32(headerId) && Int32(major) && Int32(minor) && major == 1 &&
               minor == 0;
    }

    bool Library() {
        int32_t id = 0;
        std::string name;
        // 0 stands for the system library, which never has a record.
        return Int32(id) && id != 0 && Name(name) && IsNrbfAssemblyName(name) &&
               _graph.libraries.emplace(id, std::move(name)).second;
    }

    // A primitive value written in place. Char is one UTF-8 character, Decimal a string.
    bool Primitive(NrbfPrimitiveType type, Value& value) {
        value.kind = Value::Kind::Primitive;
        value.primitive = type;
        if (size_t size = FixedSize(type); size != 0) {
            return Bits(size, value.bits);
        }
        if (type == NrbfPrimitiveType::Char) {
            uint8_t lead = 0;
            if (!Byte(lead)) {
                return false;
            }
            // One UTF-16 unit: a valid sequence of up to three bytes.
            size_t more = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : 3;
            if (more == 3 || Remaining() < more) {
                return false;
            }
            const std::string_view character(reinterpret_cast<const char*>(_bytes.data() + _pos - 1),
                                             more + 1);
            return ValidUtf8SequenceLength(character) == more + 1 && Skip(more);
        }
        if (type == NrbfPrimitiveType::Decimal) {
            std::string_view text;
            return String(text);
        }
        return false;
    }

    bool MemberTypeInfo(NrbfMemberType& type) {
        switch (type.binaryType) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray: {
                uint8_t primitive = 0;
                if (!Byte(primitive) || !IsValuePrimitive(static_cast<NrbfPrimitiveType>(primitive))) {
                    return false;
                }
                type.primitive = static_cast<NrbfPrimitiveType>(primitive);
                return true;
            }
            case NrbfBinaryType::SystemClass:
                return TypeName(type.className);
            case NrbfBinaryType::Class:
                return TypeName(type.className) && Int32(type.libraryId);
            case NrbfBinaryType::String:
            case NrbfBinaryType::Object:
            case NrbfBinaryType::ObjectArray:
            case NrbfBinaryType::StringArray:
                return true;
        }
        return false;
    }

    bool BinaryTypeByte(NrbfMemberType& type) {
        uint8_t binaryType = 0;
        if (!Byte(binaryType) || binaryType > static_cast<uint8_t>(NrbfBinaryType::PrimitiveArray)) {
            return false;
        }
        type.binaryType = static_cast<NrbfBinaryType>(binaryType);
        return true;
    }

    static bool HasTwice(const std::vector<std::string>& names) {
        // A few names are compared pair by pair; more are sorted.
        if (names.size() <= 16) {
            for (size_t i = 0; i < names.size(); ++i) {
                for (size_t j = i + 1; j < names.size(); ++j) {
                    if (names[i] == names[j]) {
                        return true;
                    }
                }
            }
            return false;
        }
        std::vector<std::string_view> sorted(names.begin(), names.end());
        std::sort(sorted.begin(), sorted.end());
        return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
    }

    bool ClassInfo(bool withTypes, bool withLibrary, int32_t& id, uint32_t& classIndex) {
        NrbfClassInfo info;
        int32_t count = 0;
        if (!Int32(id) || !TypeName(info.name) || !Count(count, 1) || count > NrbfReader::MaxMembers) {
            return false;
        }
        info.memberNames.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            std::string name;
            if (!Name(name)) {
                return false;
            }
            info.memberNames.push_back(std::move(name));
        }
        // A class never has two members of one name (.NET prefixes a hidden base member with its
        // class); refusing them also keeps a reader from doing one member's work many times over.
        if (HasTwice(info.memberNames)) {
            return false;
        }
        if (withTypes) {
            if (static_cast<size_t>(count) > Remaining()) {
                return false;
            }
            info.memberTypes.resize(static_cast<size_t>(count));
            for (NrbfMemberType& type : info.memberTypes) {
                if (!BinaryTypeByte(type)) {
                    return false;
                }
            }
            for (NrbfMemberType& type : info.memberTypes) {
                if (!MemberTypeInfo(type)) {
                    return false;
                }
            }
        } else {
            // Without types every member that is not a primitive is a record of its own, so only the
            // primitive members need their types from outside.
            for (const std::string& name : info.memberNames) {
                std::optional<NrbfMemberType> type;
                if (_lookup) {
                    type = _lookup(info.name, name);
                }
                if (!type) {
                    return false;
                }
                info.memberTypes.push_back(*type);
            }
        }
        if (withLibrary) {
            if (!Int32(info.libraryId) || info.libraryId == 0 || !_graph.libraries.contains(info.libraryId)) {
                return false;
            }
        }
        // What each member's value is read as: a primitive of its type in place, or None for
        // a record of its own. A primitive member of no value type (only a lookup can give one)
        // could never be read.
        _layoutStart.push_back(static_cast<uint32_t>(_layout.size()));
        for (const NrbfMemberType& type : info.memberTypes) {
            const bool primitive = type.binaryType == NrbfBinaryType::Primitive;
            if (primitive && !IsValuePrimitive(type.primitive)) {
                return false;
            }
            _layout.push_back(primitive ? type.primitive : NrbfPrimitiveType::None);
        }
        classIndex = static_cast<uint32_t>(_graph.classes.size());
        _graph.classes.push_back(std::move(info));
        return _metadata.emplace(id, classIndex).second;
    }

    // The class that a ClassWithId record names. A few classes take turns (a record and the
    // enums in it), so the classes last found are kept by the low bits of their ids.
    bool MetadataClass(int32_t metadataId, uint32_t& classIndex) {
        Recent& recent = _recentMetadata[static_cast<uint32_t>(metadataId) % _recentMetadata.size()];
        if (recent.known && recent.id == metadataId) {
            classIndex = recent.classIndex;
            return true;
        }
        auto found = _metadata.find(metadataId);
        if (found == _metadata.end()) {
            return false;
        }
        recent = {true, metadataId, found->second};
        classIndex = found->second;
        return true;
    }

    bool Members(Object& object, int depth) {
        // The object's run is taken before its members are read, so that objects written in
        // place inside it put their runs after it.
        const uint32_t count = static_cast<uint32_t>(_graph.classes[object.classIndex].memberTypes.size());
        const uint32_t layout = _layoutStart[object.classIndex];
        object.first = static_cast<uint32_t>(_graph.memberValues.size());
        object.count = count;
        for (uint32_t i = 0; i < count; ++i) {
            _graph.memberValues.emplace_back();
        }
        for (uint32_t i = 0; i < count; ++i) {
            const NrbfPrimitiveType primitive = _layout[layout + i];
            if (primitive != NrbfPrimitiveType::None) {
                // Nothing is added to the tables while a primitive is read: it goes to its place.
                if (!Primitive(primitive, _graph.memberValues[object.first + i])) {
                    return false;
                }
                continue;
            }
            Value value;
            int64_t run = 0;
            if (!ValueRecord(value, depth, false, run)) {
                return false;
            }
            _graph.memberValues[object.first + i] = value;
        }
        return true;
    }

    // A record where a value stands: in a member, or in an array when runs of nulls are allowed.
    bool ValueRecord(Value& value, int depth, bool inArray, int64_t& nullRun) {
        uint8_t type = 0;
        for (;;) {
            if (!Byte(type)) {
                return false;
            }
            if (type != static_cast<uint8_t>(NrbfRecordType::BinaryLibrary)) {
                break;
            }
            if (!Library()) {
                return false;
            }
        }
        nullRun = 0;
        auto record = static_cast<NrbfRecordType>(type);
        switch (record) {
            case NrbfRecordType::MemberReference:
                value.kind = Value::Kind::Reference;
                if (!Int32(value.id)) {
                    return false;
                }
                _references.push_back(value.id);
                return true;
            case NrbfRecordType::ObjectNull:
                value.kind = Value::Kind::Null;
                nullRun = 1;
                return true;
            case NrbfRecordType::ObjectNullMultiple256: {
                uint8_t count = 0;
                if (!inArray || !Byte(count)) {
                    return false;
                }
                value.kind = Value::Kind::Null;
                nullRun = count;
                return true;
            }
            case NrbfRecordType::ObjectNullMultiple: {
                int32_t count = 0;
                if (!inArray || !Int32(count) || count < 0) {
                    return false;
                }
                value.kind = Value::Kind::Null;
                nullRun = count;
                return true;
            }
            case NrbfRecordType::MemberPrimitiveTyped: {
                uint8_t primitive = 0;
                return Byte(primitive) && IsValuePrimitive(static_cast<NrbfPrimitiveType>(primitive)) &&
                       Primitive(static_cast<NrbfPrimitiveType>(primitive), value);
            }
            default:
                if (!IsObjectRecord(record)) {
                    return false;
                }
                value.kind = Value::Kind::Object;
                return ObjectRecord(record, depth + 1, value.object);
        }
    }

    bool ObjectRecord(NrbfRecordType record, int depth, uint32_t& index) {
        if (depth > NrbfReader::MaxDepth) {
            return false;
        }
        Object object;
        switch (record) {
            case NrbfRecordType::ClassWithId: {
                int32_t metadataId = 0;
                if (!Int32(object.id) || !Int32(metadataId)) {
                    return false;
                }
                if (!MetadataClass(metadataId, object.classIndex) || !Members(object, depth)) {
                    return false;
                }
                break;
            }
            case NrbfRecordType::SystemClassWithMembers:
            case NrbfRecordType::ClassWithMembers:
            case NrbfRecordType::SystemClassWithMembersAndTypes:
            case NrbfRecordType::ClassWithMembersAndTypes: {
                bool withTypes = record == NrbfRecordType::SystemClassWithMembersAndTypes ||
                                 record == NrbfRecordType::ClassWithMembersAndTypes;
                bool withLibrary = record == NrbfRecordType::ClassWithMembers ||
                                   record == NrbfRecordType::ClassWithMembersAndTypes;
                if (!ClassInfo(withTypes, withLibrary, object.id, object.classIndex) ||
                    !Members(object, depth)) {
                    return false;
                }
                break;
            }
            case NrbfRecordType::BinaryObjectString:
                object.kind = Object::Kind::String;
                if (!Int32(object.id) || !Text(object)) {
                    return false;
                }
                break;
            case NrbfRecordType::ArraySinglePrimitive: {
                uint8_t primitive = 0;
                int32_t length = 0;
                if (!Int32(object.id) || !Count(length, 1) || !Byte(primitive) ||
                    !IsValuePrimitive(static_cast<NrbfPrimitiveType>(primitive))) {
                    return false;
                }
                object.length = length;
                if (!PrimitiveElements(object, static_cast<NrbfPrimitiveType>(primitive))) {
                    return false;
                }
                break;
            }
            case NrbfRecordType::ArraySingleObject:
            case NrbfRecordType::ArraySingleString: {
                int32_t length = 0;
                if (!Int32(object.id) || !Int32(length) || length < 0) {
                    return false;
                }
                object.kind = Object::Kind::Array;
                object.length = length;
                if (!Entries(object, depth)) {
                    return false;
                }
                break;
            }
            case NrbfRecordType::BinaryArray:
                if (!BinaryArray(object, depth)) {
                    return false;
                }
                break;
            default:
                return false;
        }
        // 0 is no id a writer gives, and a reference to it could never be told from a missing one.
        if (object.id == 0) {
            return false;
        }
        index = _graph.Add(object);
        return true;
    }

    bool PrimitiveElements(Object& object, NrbfPrimitiveType type) {
        object.kind = Object::Kind::PrimitiveArray;
        object.elementType = type;
        if (size_t size = FixedSize(type); size != 0) {
            if (static_cast<uint64_t>(object.length) > Remaining() / size) {
                return false;
            }
            auto bytes = static_cast<size_t>(object.length) * size;
            object.first = static_cast<uint32_t>(_graph.bytes.size());
            object.count = static_cast<uint32_t>(bytes);
            _graph.bytes.insert(_graph.bytes.end(), _bytes.begin() + static_cast<ptrdiff_t>(_pos),
                                _bytes.begin() + static_cast<ptrdiff_t>(_pos + bytes));
            _pos += bytes;
            return true;
        }
        // Characters and decimals take at least a byte each; their values are only passed over.
        if (static_cast<uint64_t>(object.length) > Remaining()) {
            return false;
        }
        for (int64_t i = 0; i < object.length; ++i) {
            Value ignored;
            if (!Primitive(type, ignored)) {
                return false;
            }
        }
        return true;
    }

    // The entries of an array of objects. Runs of nulls are counted, not stored, so a short run
    // record cannot make the array take memory.
    bool Entries(Object& object, int depth) {
        const size_t mark = _entries.size();
        int64_t position = 0;
        while (position < object.length) {
            Value value;
            int64_t run = 0;
            if (!ValueRecord(value, depth, true, run)) {
                return false;
            }
            if (value.kind == Value::Kind::Null) {
                if (run <= 0 || run > object.length - position) {
                    return false;
                }
                position += run;
                continue;
            }
            _entries.emplace_back(position, value);
            ++position;
        }
        object.first = static_cast<uint32_t>(_graph.entryValues.size());
        object.count = static_cast<uint32_t>(_entries.size() - mark);
        _graph.entryValues.insert(_graph.entryValues.end(), _entries.begin() + static_cast<ptrdiff_t>(mark),
                                  _entries.end());
        _entries.resize(mark);
        return true;
    }

    bool BinaryArray(Object& object, int depth) {
        uint8_t arrayType = 0;
        int32_t rank = 0;
        if (!Int32(object.id) || !Byte(arrayType) ||
            arrayType > static_cast<uint8_t>(NrbfArrayType::RectangularOffset) || !Count(rank, 4) ||
            rank < 1) {
            return false;
        }
        auto kind = static_cast<NrbfArrayType>(arrayType);
        if ((kind == NrbfArrayType::Single || kind == NrbfArrayType::Jagged ||
             kind == NrbfArrayType::SingleOffset || kind == NrbfArrayType::JaggedOffset) &&
            rank != 1) {
            return false;
        }
        int64_t total = 1;
        for (int32_t i = 0; i < rank; ++i) {
            int32_t length = 0;
            if (!Int32(length) || length < 0) {
                return false;
            }
            total *= length;
            if (total > INT32_MAX) {
                return false;
            }
        }
        bool offset = kind == NrbfArrayType::SingleOffset || kind == NrbfArrayType::JaggedOffset ||
                      kind == NrbfArrayType::RectangularOffset;
        if (offset && !Skip(4 * static_cast<size_t>(rank))) {
            return false;
        }
        NrbfMemberType elementType;
        if (!BinaryTypeByte(elementType) || !MemberTypeInfo(elementType)) {
            return false;
        }
        object.length = total;
        if (elementType.binaryType == NrbfBinaryType::Primitive) {
            return PrimitiveElements(object, elementType.primitive);
        }
        object.kind = Object::Kind::Array;
        return Entries(object, depth);
    }

    std::span<const uint8_t> _bytes;
    size_t _pos = 0;
    const NrbfReader::MemberTypeLookup& _lookup;
    NrbfGraph _graph;
    // Object id of a class record -> the class it describes, for ClassWithId.
    std::map<int32_t, uint32_t> _metadata;
    struct Recent {
        bool known = false;
        int32_t id = 0;
        uint32_t classIndex = 0;
    };
    std::array<Recent, 16> _recentMetadata{};
    // Each class's member layout (see ClassInfo), one run per class: where it starts.
    std::vector<NrbfPrimitiveType> _layout;
    std::vector<uint32_t> _layoutStart;
    std::vector<int32_t> _references;
    // Names that passed, as they stand in the input (see TypeName).
    std::vector<std::string_view> _typeNames;
    std::vector<std::string_view> _assemblyNames;
    // The entries of the arrays being read, innermost last.
    std::vector<std::pair<int64_t, Value>> _entries;
};

}  // namespace

std::optional<NrbfGraph> NrbfReader::Read(std::span<const uint8_t> bytes, const MemberTypeLookup& lookup) {
    try {
        Parser parser(bytes, lookup);
        if (!parser.Run()) {
            return std::nullopt;
        }
        return parser.Take();
    } catch (const std::exception&) {
        // Every size is checked against the input, so this is only a failed allocation.
        return std::nullopt;
    }
}

}  // namespace morvale
