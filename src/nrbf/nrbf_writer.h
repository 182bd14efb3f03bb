#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nrbf/nrbf_types.h"
#include "platform/date_time.h"

namespace morvale {

// Lays out the records of the .NET binary object-graph format, byte for byte as the .NET
// formatter writes them. It knows nothing of object graphs: the caller decides ids and order.
class NrbfWriter {
  public:
    void Header(int32_t rootId);
    void Library(int32_t id, std::string_view name);
    // The first object of a class carries the full class record; later ones of the same class
    // and library refer to it with a ClassWithId record, as the .NET formatter does.
    void Class(int32_t id, const NrbfClassInfo& info);
    // Always the full record, even for a class already written (other writers may do so).
    void ClassWithMembersAndTypes(int32_t id, const NrbfClassInfo& info);
    void ClassWithId(int32_t id, int32_t metadataId);
    void ObjectString(int32_t id, std::string_view text);
    void MemberReference(int32_t id);
    void ObjectNull();
    // A run of nulls in an array, in the shortest record for its length.
    void Nulls(int32_t count);
    void ArraySinglePrimitive(int32_t id, std::span<const int32_t> values);
    // The values, then zeros up to length: a list's array with its room to grow.
    void ArraySinglePrimitive(int32_t id, std::span<const int32_t> values, int32_t length);
    // A one-dimensional array of a class; its entries follow as references and null runs.
    void ClassArray(int32_t id, int32_t length, std::string_view className, int32_t libraryId);
    void MessageEnd();

    // Member values of primitive type, as they follow a class record.
    void Boolean(bool value);
    void Int32(int32_t value);
    void Single(float value);
    void DateTime(const platform::DateTime& value);

    // Low-level pieces, for callers that lay out unusual records.
    void Byte(uint8_t value);
    void Int64(int64_t value);
    void LengthPrefixedString(std::string_view text);
    void Bytes(std::span<const uint8_t> bytes);

    std::span<const uint8_t> Data() const { return std::span<const uint8_t>(_data).first(_size); }
    std::vector<uint8_t> Take();
    void Reserve(size_t bytes);

  private:
    void Record(NrbfRecordType type);
    void MemberTypes(const NrbfClassInfo& info);
    // The next n bytes of the buffer, to be written.
    uint8_t* Extend(size_t n) {
        if (_data.size() - _size < n) {
            Grow(n);
        }
        uint8_t* at = _data.data() + _size;
        _size += n;
        return at;
    }
    void Grow(size_t n);

    // Kept at its full size, so that a value is written with a copy rather than an append; the
    // first _size bytes are the records.
    std::vector<uint8_t> _data;
    size_t _size = 0;
    // Each class described so far: library, name, and the id of the object whose record
    // described it. A file has a few dozen classes at most: a short list, looked through.
    struct Described {
        int32_t libraryId;
        std::string name;
        int32_t id;
    };
    std::vector<Described> _classes;
};

}  // namespace morvale
