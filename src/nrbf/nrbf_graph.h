#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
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
class NrbfGraph {
  public:
    struct Value {
        enum class Kind : uint8_t { Null, Primitive, Reference, Object };
        Kind kind = Kind::Null;
        // Primitive: its type and its bits (little-endian, zero-extended; none for Char and Decimal).
        NrbfPrimitiveType primitive = NrbfPrimitiveType::None;
        uint64_t bits = 0;
        // Reference: the id referred to.
        int32_t id = 0;
        // Object: an object written in place; the index into objects.
        size_t object = 0;
    };

    struct Object {
        enum class Kind : uint8_t { Class, String, Array, PrimitiveArray };
        Kind kind = Kind::Class;
        int32_t id = 0;
        // Class: the index into classes and one value per member, in the class record's order
        // (see Members).
        size_t classIndex = 0;
        size_t firstMember = 0;
        size_t memberCount = 0;
        // String.
        std::string text;
        // Array and PrimitiveArray: the number of entries.
        int64_t length = 0;
        // Array: the entries that are not null, with their positions, in rising order (see
        // Entries).
        size_t firstEntry = 0;
        size_t entryCount = 0;
        // PrimitiveArray: the element type and the raw little-endian elements.
        NrbfPrimitiveType elementType = NrbfPrimitiveType::None;
        std::vector<uint8_t> data;
    };

    int32_t rootId = 0;
    // A deque, so that a class stays in place while the records that use it are read.
    std::deque<NrbfClassInfo> classes;
    std::vector<Object> objects;
    std::map<int32_t, std::string> libraries;
    // The members of every class object and the entries of every array, each object's in one
    // run: one table for all rather than a list per object.
    std::vector<Value> memberValues;
    std::vector<std::pair<int64_t, Value>> entryValues;

    std::span<const Value> Members(const Object& object) const {
        return std::span<const Value>(memberValues).subspan(object.firstMember, object.memberCount);
    }
    std::span<const std::pair<int64_t, Value>> Entries(const Object& object) const {
        return std::span<const std::pair<int64_t, Value>>(entryValues)
            .subspan(object.firstEntry, object.entryCount);
    }

    // Adds an object. Ids are checked once all are in: see Seal.
    void Add(Object object, size_t& index);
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

    // Room for about this many objects, before reading them.
    void Reserve(size_t objectCount);

  private:
    // Id -> index, made once all objects are in. Writers number their objects closely (.NET
    // from 1 up, and value types down from -1), so ids usually span little more than the
    // objects: then a table by id. Otherwise a list sorted by id. Never hashed: ids come from
    // the file, and chosen ids must not make lookups slow.
    void Index() const;
    mutable std::vector<std::pair<int32_t, size_t>> _ids;
    mutable std::vector<uint32_t> _byId;  // index + 1 by id - _lowestId; 0 for none
    mutable int32_t _lowestId = 0;
    mutable bool _indexed = false;
    mutable bool _sharedIds = false;
};

}  // namespace morvale
