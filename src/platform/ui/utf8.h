#pragma once

#include <cstddef>
#include <string_view>

namespace morvale::platform::ui {

// Decodes the code point at `offset` and advances `offset` past it. A broken sequence gives
// U+FFFD and advances one byte, so every offset it stops at is a character boundary of a
// well-formed text.
char32_t NextCodePoint(std::string_view text, size_t& offset);

}  // namespace morvale::platform::ui
