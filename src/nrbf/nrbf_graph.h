#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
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
        // Class: the index into classes and one value per member, in the class record's order.
        size_t classIndex = 0;
        std::vector<Value> members;
        // String.
        std::string text;
        // Array and PrimitiveArray: the number of entries.
        int64_t length = 0;
        // Array: the entries that are not null, with their positions, in rising order.
        std::vector<std::pair<int64_t, Value>> entries;
        // PrimitiveArray: the element type and the raw little-endian elements.
        NrbfPrimitiveType elementType = NrbfPrimitiveType::None;
        std::vector<uint8_t> data;
    };

    int32_t rootId = 0;
    // A deque, so that a class stays in place while the records that use it are read.
    std::deque<NrbfClassInfo> classes;
    std::vector<Object> objects;
    std::map<int32_t, std::string> libraries;

    // Adds an object; false when its id is already taken.
    bool Add(Object object, size_t& index);
    const Object* Find(int32_t id) const;
    // The object a value stands for: the one it refers to or the one written in its place.
    const Object* Resolve(const Value& value) const;
    const NrbfClassInfo* ClassOf(const Object& object) const;
    // The library name of a class; the system library has none.
    std::string_view LibraryOf(const NrbfClassInfo& info) const;
    // The value of a named member of a class object, or nullptr when it has none.
    const Value* Member(const Object& object, std::string_view name,
                        const NrbfMemberType** type = nullptr) const;

  private:
    // Ordered, not hashed: ids come from the file, and chosen ids must not make lookups slow.
    std::map<int32_t, size_t> _ids;
};

}  // namespace morvale
