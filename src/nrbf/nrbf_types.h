#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The building blocks of the .NET binary object-graph format shared by its writer and reader.
namespace morvale {

enum class NrbfRecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class NrbfBinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfPrimitiveType : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class NrbfArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// The declared type of a class member or of array elements.
struct NrbfMemberType {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    // For Primitive and PrimitiveArray.
    NrbfPrimitiveType primitive = NrbfPrimitiveType::None;
    // For SystemClass and Class.
    std::string className;
    // For Class: the library the class belongs to.
    int32_t libraryId = 0;

    static NrbfMemberType Of(NrbfPrimitiveType type) { return {NrbfBinaryType::Primitive, type, {}, 0}; }
    static NrbfMemberType String() { return {NrbfBinaryType::String, NrbfPrimitiveType::None, {}, 0}; }
    static NrbfMemberType SystemClass(std::string name) {
        return {NrbfBinaryType::SystemClass, NrbfPrimitiveType::None, std::move(name), 0};
    }
    static NrbfMemberType Class(std::string name, int32_t library) {
        return {NrbfBinaryType::Class, NrbfPrimitiveType::None, std::move(name), library};
    }
    static NrbfMemberType ArrayOf(NrbfPrimitiveType type) {
        return {NrbfBinaryType::PrimitiveArray, type, {}, 0};
    }
};

// A class as a class record describes it: its name and its members in file order.
struct NrbfClassInfo {
    std::string name;
    std::vector<std::string> memberNames;
    std::vector<NrbfMemberType> memberTypes;
    // 0 for the system library, which has no library record.
    int32_t libraryId = 0;
};

// DateTime keeps its kind in the top two bits of the 64-bit value.
inline constexpr uint64_t NrbfDateTimeTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
inline constexpr int NrbfDateTimeKindShift = 62;

}  // namespace morvale
