/*
 * Checks the bytes that NrbfWriter puts out, written by hand in the tables, so that a mistake
 * shared by writer and reader can't hide. Each test makes a fresh writer, calls one of its methods
 * and reads the result through Data.
 */
#include "nrbf/nrbf_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace morvale {
namespace {

using platform::DateTime;
using platform::DateTimeKind;

TEST(NrbfWriter, RepeatedClassesAndEnumsUseClassWithId) {
    NrbfWriter writer;
    NrbfClassInfo info{"E", {"value__"}, {NrbfMemberType::Of(NrbfPrimitiveType::Int32)}, 2};
    writer.Class(-5, info);
    writer.Class(-6, info);
    const std::span<const uint8_t> data = writer.Data();
    // The second call with the same class writes nine bytes: record type 1, the new object's id -6
    // and the id -5 of the object that already described the class, both little-endian.
    std::vector<uint8_t> tail(data.end() - 9, data.end());
    EXPECT_EQ(tail, (std::vector<uint8_t>{1, 0xFA, 0xFF, 0xFF, 0xFF, 0xFB, 0xFF, 0xFF, 0xFF}));
}

TEST(NrbfWriter, NullRunsTakeTheShortestRecord) {
    struct Case {
        int32_t count;
        std::vector<uint8_t> bytes;
    };
    // No nulls write nothing and one takes a single byte. Up to 255 the count fits one byte after
    // record type 13; from 256 on, type 14 has a four-byte count: 70000 is 0x11170, so 70 11 01
    // 00.
    const Case cases[] = {
        {0, {}},
        {1, {10}},
        {2, {13, 2}},
        {255, {13, 255}},
        {256, {14, 0, 1, 0, 0}},
        {70000, {14, 0x70, 0x11, 0x01, 0}},
    };
    for (const Case& c : cases) {
        NrbfWriter writer;
        writer.Nulls(c.count);
        EXPECT_EQ(std::vector<uint8_t>(writer.Data().begin(), writer.Data().end()), c.bytes) << c.count;
    }
}

TEST(NrbfWriter, StringLengthsUseSevenBitsPerByte) {
    struct Case {
        size_t length;
        std::vector<uint8_t> prefix;
    };
    // The lowest seven bits come first, and the top bit says that more follow: 300 is 2 * 128 +
    // 44, so 0x2C | 0x80 = 0xAC, then 2.
    const Case cases[] = {
        {0, {0}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {300, {0xAC, 0x02}}, {16384, {0x80, 0x80, 0x01}},
    };
    for (const Case& c : cases) {
        NrbfWriter writer;
        writer.LengthPrefixedString(std::string(c.length, 'x'));
        std::vector<uint8_t> prefix(writer.Data().begin(), writer.Data().begin() + c.prefix.size());
        EXPECT_EQ(prefix, c.prefix) << c.length;
        EXPECT_EQ(writer.Data().size(), c.prefix.size() + c.length);
    }
}

TEST(NrbfWriter, DateTimeKeepsItsKindInTheTopTwoBits) {
    struct Case {
        DateTime value;
        uint64_t bits;
    };
    // Utc is 1 and Local is 2 in the top two bits, Unspecified is 0. The ticks have the 62 bits
    // below.
    const Case cases[] = {
        {DateTime(), 0},
        {DateTime(1, DateTimeKind::Utc), 0x4000'0000'0000'0001ull},
        {DateTime(DateTime::MaxTicks, DateTimeKind::Local), 0x8000'0000'0000'0000ull | DateTime::MaxTicks},
        {DateTime(DateTime::MaxTicks, DateTimeKind::Unspecified), static_cast<uint64_t>(DateTime::MaxTicks)},
    };
    for (const Case& c : cases) {
        NrbfWriter writer;
        writer.DateTime(c.value);
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) {
            // The cast comes before the shift because a byte promotes to int, which can't be
            // shifted by 32 or more.
            bits |= static_cast<uint64_t>(writer.Data()[i]) << (8 * i);
        }
        EXPECT_EQ(bits, c.bits);
    }
}

}  // namespace
}  // namespace morvale
