#pragma once

#include <string>
#include <string_view>

namespace morvale {

// The .NET formatter writes its strings as UTF-8, and the reader on the other side refuses a
// file holding a string that is not: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);
// The text with every byte that does not start a valid sequence replaced by U+FFFD, so that
// whatever is written can be read back by .NET.
std::string ToValidUtf8(std::string_view text);
// The length of the valid sequence at the start of text, 0 when there is none.
size_t ValidUtf8SequenceLength(std::string_view text);

}  // namespace morvale
