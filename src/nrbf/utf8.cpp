/*
 * Checks and repairs UTF-8 by measuring one sequence at a time at the front of the text. The
 * validity check stops at the first bad byte, while the repair copies good sequences and puts a
 * replacement character in place of each bad byte.
 */
#include "nrbf/utf8.h"

#include <cstdint>
#include <cstring>

namespace morvale {

size_t ValidUtf8SequenceLength(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    // The range the second byte must fall in: it rules out overlong forms, surrogates and code
    // points above U+10FFFF.
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // A continuation byte (80 to BF), C0, C1 or anything above F4 cannot start a sequence.
        return 0;
    }
    // The size test comes first, so that byte(1) and the loop below stay inside the text.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

bool IsValidUtf8(std::string_view text) {
    // Most text is plain ASCII: passed over eight bytes at a time.
    while (text.size() >= 8) {
        uint64_t block = 0;
        std::memcpy(&block, text.data(), 8);
        if ((block & 0x8080808080808080ull) != 0) {
            // The block is not consumed: the loop below starts again at its first byte.
            break;
        }
        text.remove_prefix(8);
    }
    while (!text.empty()) {
        if (static_cast<uint8_t>(text.front()) < 0x80) {
            text.remove_prefix(1);
            continue;
        }
        size_t length = ValidUtf8SequenceLength(text);
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

std::string ToValidUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    while (!text.empty()) {
        size_t length = ValidUtf8SequenceLength(text);
        if (length == 0) {
            valid += "\xEF\xBF\xBD";
            // Moving on by one byte finds a good sequence right after a bad byte. A cut-off E2 82
            // gives two replacements, six bytes from two.
            length = 1;
        } else {
            valid.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return valid;
}

}  // namespace morvale
