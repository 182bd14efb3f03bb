# Turns a file into a C++ source holding its bytes: std::string_view SYMBOL().
file(READ ${INPUT} content HEX)
string(LENGTH "${content}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp
"// Generated from ${INPUT}; do not edit.
#include <string_view>

namespace morvale {
namespace {
const unsigned char kBytes[] = {
${bytes}0x00};
}  // namespace

std::string_view ${SYMBOL}() {
    return std::string_view(reinterpret_cast<const char*>(kBytes), ${size});
}
}  // namespace morvale
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
