/*
 * Decodes UTF-8 one code point at a time, taking the length from the lead byte. Each call moves
 * the offset by at least one byte, so a loop over broken text still ends; the offset must be below
 * the text's size on entry.
 */
#include "platform/ui/utf8.h"

namespace morvale::platform::ui {

char32_t NextCodePoint(std::string_view text, size_t& offset) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(offset);
    size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        ++offset;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        ++offset;
        return kReplacement;
    }
    if (offset + length > text.size()) {
        ++offset;
        return kReplacement;
    }
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(offset + i);
        if ((next & 0xC0) != 0x80) {
            ++offset;
            return kReplacement;
        }
        // Each following byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
        code = (code << 6) | (next & 0x3F);
    }
    offset += length;
    return code;
}

}  // namespace morvale::platform::ui
