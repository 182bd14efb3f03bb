#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nrbf/nrbf_types.h"

namespace morvale {

// An object graph as read from the .NET binary format, before it is given meaning. Objects are
// kept in file order; references stay ids until a caller follows them.
//
// A save holds hundreds of small objects, so an object is a few numbers: its members, its
// entries and its bytes live in tables of the graph, and the object says where its run begins
// and how long it is. Indices are 32-bit: the reader refuses files of 4 GiB and more.
class NrbfGraph {
  public:
    struct Value {
        enum class Kind : uint8_t { Null, Primitive, Reference, Object };
        Kind kind = Kind::Null;
        // Primitive: its type and its bits (little-endian, zero-extended; none for Char and Decimal).
        NrbfPrimitiveType primitive = NrbfPrimitiveType::None;
        // Reference: the id referred to.
        int32_t id = 0;
        // Object: an object written in place; the index into objects.
        uint32_t object = 0;
        uint64_t bits = 0;
    };

    struct Object {
        enum class Kind : uint8_t { Class, String, Array, PrimitiveArray };
        Kind kind = Kind::Class;
        // PrimitiveArray: the element type.
        NrbfPrimitiveType elementType = NrbfPrimitiveType::None;
        int32_t id = 0;
        // Class: the index into classes.
        uint32_t classIndex = 0;
        // The object's run in a table of the graph. Class: one value per member, in the class
        // record's order (see Members). Array: the entries that are not null, with their
        // positions, in rising order (see Entries). String: its UTF-8 text (see Text).
        // PrimitiveArray: the raw little-endian elements (see Data).
        uint32_t first = 0;
        uint32_t count = 0;
        // Array and PrimitiveArray: the number of entries.
        int64_t length = 0;
    };

    int32_t rootId = 0;
    std::vector<NrbfClassInfo> classes;
    std::vector<Object> objects;
    std::map<int32_t, std::string> libraries;
    // The members of every class object, the entries of every array and the bytes of every
    // string and primitive array, each object's in one run: one table for all rather than a
    // list per object.
    std::vector<Value> memberValues;
    std::vector<std::pair<int64_t, Value>> entryValues;
    std::vector<uint8_t> bytes;

    std::span<const Value> Members(const Object& object) const {
        return object.kind != Object::Kind::Class
                   ? std::span<const Value>()
                   : std::span<const Value>(memberValues).subspan(object.first, object.count);
    }
    std::span<const std::pair<int64_t, Value>> Entries(const Object& object) const {
        return object.kind != Object::Kind::Array ? std::span<const std::pair<int64_t, Value>>()
                                                  : std::span<const std::pair<int64_t, Value>>(entryValues)
                                                        .subspan(object.first, object.count);
    }
    std::string_view Text(const Object& object) const {
        return object.kind != Object::Kind::String
                   ? std::string_view()
                   : std::string_view(reinterpret_cast<const char*>(bytes.data()) + object.first,
                                      object.count);
    }
    std::span<const uint8_t> Data(const Object& object) const {
        return object.kind != Object::Kind::PrimitiveArray
                   ? std::span<const uint8_t>()
                   : std::span<const uint8_t>(bytes).subspan(object.first, object.count);
    }

    // Adds an object. Ids are checked once all are in: see Seal.
    uint32_t Add(const Object& object) {
        _indexed = false;
        _lowestId = std::min(_lowestId, object.id);
        _highestId = std::max(_highestId, object.id);
        objects.push_back(object);
        return static_cast<uint32_t>(objects.size() - 1);
    }
    // After the last Add: false when two objects share an id.
    bool Seal();
    const Object* Find(int32_t id) const;
    // The object a value stands for: the one it refers to or the one written in its place.
    const Object* Resolve(const Value& value) const;
    const NrbfClassInfo* ClassOf(const Object& object) const;
    // The library name of a class; the system library has none.
    std::string_view LibraryOf(const NrbfClassInfo& info) const;
    // The value of a named member of a class object, or nullptr when it has none.
    const Value* Member(const Object& object, std::string_view name,
                        const NrbfMemberType** type = nullptr) const;

    // Room for about this many objects, member values and bytes of texts and arrays, before
    // reading them.
    void Reserve(size_t objectCount, size_t valueCount, size_t byteCount);

  private:
    // Id -> index, made once all objects are in. Writers number their objects closely (.NET
    // from 1 up, and value types down from -1), so ids usually span little more than the
    // objects: then a table by id. Otherwise a list sorted by id. Never hashed: ids come from
    // the file, and chosen ids must not make lookups slow.
    void Index() const;
    mutable std::vector<std::pair<int32_t, uint32_t>> _ids;
    mutable std::vector<uint32_t> _byId;  // index + 1 by id - _lowestId; 0 for none
    // The range of the ids added so far.
    int32_t _lowestId = INT32_MAX;
    int32_t _highestId = INT32_MIN;
    mutable bool _indexed = false;
    mutable bool _sharedIds = false;
};

}  // namespace morvale
