/*
 * Serializes an object graph into a growing byte buffer as .NET binary format records,
 * little-endian on every platform. Each record method writes its type byte, then its fields
 * through the primitive methods. The bytes accumulate in _data, whose size is the room available,
 * while _size counts the bytes in use. The caller supplies the record order and the ids: a class
 * record must be followed by its member values, and an array header by its elements. Take hands
 * over the finished bytes.
 */
#include "nrbf/nrbf_writer.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <string>

#include "nrbf/utf8.h"

namespace morvale {

void NrbfWriter::Header(int32_t rootId) {
    Record(NrbfRecordType::SerializedStreamHeader);
    Int32(rootId);
    // The header id of -1 and the format version 1.0 follow the root id.
    Int32(-1);
    Int32(1);
    Int32(0);
}

void NrbfWriter::Library(int32_t id, std::string_view name) {
    Record(NrbfRecordType::BinaryLibrary);
    Int32(id);
    LengthPrefixedString(name);
}

void NrbfWriter::Class(int32_t id, const NrbfClassInfo& info) {
    // The first object of a class carries the full description, and later ones point to that
    // object's id. Only library and name are compared, so infos that share both must list the same
    // members in the same order.
    for (const Described& described : _classes) {
        if (described.libraryId == info.libraryId && described.name == info.name) {
            ClassWithId(id, described.id);
            return;
        }
    }
    _classes.push_back({info.libraryId, info.name, id});
    ClassWithMembersAndTypes(id, info);
}

void NrbfWriter::ClassWithMembersAndTypes(int32_t id, const NrbfClassInfo& info) {
    assert(info.memberNames.size() == info.memberTypes.size());
    // Library id 0 selects the system record, which has no library field. The same test decides
    // below whether the id is written, so the two must agree.
    Record(info.libraryId == 0 ? NrbfRecordType::SystemClassWithMembersAndTypes
                               : NrbfRecordType::ClassWithMembersAndTypes);
    Int32(id);
    LengthPrefixedString(info.name);
    Int32(static_cast<int32_t>(info.memberNames.size()));
    for (const std::string& name : info.memberNames) {
        LengthPrefixedString(name);
    }
    MemberTypes(info);
    if (info.libraryId != 0) {
        Int32(info.libraryId);
    }
}

void NrbfWriter::ClassWithId(int32_t id, int32_t metadataId) {
    Record(NrbfRecordType::ClassWithId);
    Int32(id);
    Int32(metadataId);
}

void NrbfWriter::ObjectString(int32_t id, std::string_view text) {
    Record(NrbfRecordType::BinaryObjectString);
    Int32(id);
    LengthPrefixedString(text);
}

void NrbfWriter::MemberReference(int32_t id) {
    Record(NrbfRecordType::MemberReference);
    Int32(id);
}

void NrbfWriter::ObjectNull() {
    Record(NrbfRecordType::ObjectNull);
}

// Picks the shortest record for a run: 1 null takes one byte, 255 take two, 256 take five. Zero or
// less writes nothing.
void NrbfWriter::Nulls(int32_t count) {
    if (count <= 0) {
        return;
    }
    if (count == 1) {
        ObjectNull();
    } else if (count < 256) {
        Record(NrbfRecordType::ObjectNullMultiple256);
        Byte(static_cast<uint8_t>(count));
    } else {
        Record(NrbfRecordType::ObjectNullMultiple);
        Int32(count);
    }
}

void NrbfWriter::ArraySinglePrimitive(int32_t id, std::span<const int32_t> values) {
    ArraySinglePrimitive(id, values, static_cast<int32_t>(values.size()));
}

void NrbfWriter::ArraySinglePrimitive(int32_t id, std::span<const int32_t> values, int32_t length) {
    // A length below the number of values would make the unsigned subtraction below wrap round.
    assert(static_cast<size_t>(length) >= values.size());
    Record(NrbfRecordType::ArraySinglePrimitive);
    Int32(id);
    Int32(length);
    Byte(static_cast<uint8_t>(NrbfPrimitiveType::Int32));
    for (int32_t value : values) {
        Int32(value);
    }
    // Pads the missing elements with zeros: 3 values with length 10 leave 4 * 7 = 28 bytes.
    if (const size_t zeros = 4 * (static_cast<size_t>(length) - values.size()); zeros != 0) {
        std::memset(Extend(zeros), 0, zeros);
    }
}

void NrbfWriter::ClassArray(int32_t id, int32_t length, std::string_view className, int32_t libraryId) {
    Record(NrbfRecordType::BinaryArray);
    Int32(id);
    Byte(static_cast<uint8_t>(NrbfArrayType::Single));
    // One dimension. An array of type Single has one length and no lower bounds.
    Int32(1);
    Int32(length);
    Byte(static_cast<uint8_t>(NrbfBinaryType::Class));
    LengthPrefixedString(className);
    Int32(libraryId);
}

void NrbfWriter::MessageEnd() {
    Record(NrbfRecordType::MessageEnd);
}

void NrbfWriter::Boolean(bool value) {
    Byte(value ? 1 : 0);
}

void NrbfWriter::Int32(int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    uint8_t* at = Extend(4);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &bits, 4);
    } else {
        for (int i = 0; i < 4; ++i) {
            at[i] = static_cast<uint8_t>(bits >> (8 * i));
        }
    }
}

void NrbfWriter::Single(float value) {
    Int32(std::bit_cast<int32_t>(value));
}

void NrbfWriter::DateTime(const platform::DateTime& value) {
    // The kind is cut to two bits so that it fits above the 62 bits of ticks: kind 1 sets only bit
    // 62.
    auto kind = static_cast<uint64_t>(value.Kind()) & 3u;
    Int64(static_cast<int64_t>((static_cast<uint64_t>(value.Ticks()) & NrbfDateTimeTicksMask) |
                               (kind << NrbfDateTimeKindShift)));
}

void NrbfWriter::Byte(uint8_t value) {
    *Extend(1) = value;
}

void NrbfWriter::Int64(int64_t value) {
    auto bits = static_cast<uint64_t>(value);
    uint8_t* at = Extend(8);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &bits, 8);
    } else {
        for (int i = 0; i < 8; ++i) {
            at[i] = static_cast<uint8_t>(bits >> (8 * i));
        }
    }
}

void NrbfWriter::LengthPrefixedString(std::string_view text) {
    // A text that is not UTF-8 would make .NET refuse the whole file: its broken bytes go out
    // as U+FFFD.
    std::string valid;
    if (!IsValidUtf8(text)) {
        valid = ToValidUtf8(text);
        text = valid;
    }
    // The length in bytes, seven bits per byte, low bits first.
    auto length = static_cast<uint32_t>(text.size());
    // The high bit marks that another byte follows: 300 goes out as AC 02. The body runs at least
    // once, so an empty text still writes its zero length.
    do {
        uint8_t part = length & 0x7F;
        length >>= 7;
        Byte(length != 0 ? (part | 0x80) : part);
    } while (length != 0);
    if (!text.empty()) {
        std::memcpy(Extend(text.size()), text.data(), text.size());
    }
}

void NrbfWriter::Bytes(std::span<const uint8_t> bytes) {
    if (!bytes.empty()) {
        std::memcpy(Extend(bytes.size()), bytes.data(), bytes.size());
    }
}

std::vector<uint8_t> NrbfWriter::Take() {
    std::vector<uint8_t> taken = std::move(_data);
    // Cuts off the room that was allocated but never written.
    taken.resize(_size);
    _data.clear();
    _size = 0;
    return taken;
}

void NrbfWriter::Reserve(size_t bytes) {
    if (bytes > _data.size()) {
        _data.resize(bytes);
    }
}

void NrbfWriter::Grow(size_t n) {
    // Doubling keeps repeated small writes cheap, while _size + n covers a single large one: 256
    // bytes of room with 250 used and 300 wanted becomes 550. Resizing may move the buffer, so
    // earlier pointers into it must not be kept.
    _data.resize(std::max({2 * _data.size(), _size + n, size_t{256}}));
}

void NrbfWriter::Record(NrbfRecordType type) {
    Byte(static_cast<uint8_t>(type));
}

void NrbfWriter::MemberTypes(const NrbfClassInfo& info) {
    // The format wants the type bytes of the members together, then their details in the same
    // order. An Int32 member followed by a String member gives 00 01, then 08, as String has no
    // detail.
    for (const NrbfMemberType& type : info.memberTypes) {
        Byte(static_cast<uint8_t>(type.binaryType));
    }
    for (const NrbfMemberType& type : info.memberTypes) {
        switch (type.binaryType) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                Byte(static_cast<uint8_t>(type.primitive));
                break;
            case NrbfBinaryType::SystemClass:
                LengthPrefixedString(type.className);
                break;
            case NrbfBinaryType::Class:
                LengthPrefixedString(type.className);
                Int32(type.libraryId);
                break;
            default:
                break;
        }
    }
}

}  // namespace morvale
