# Turns every SVG under ART_DIR into one C++ source: the table EmbeddedArtFiles() of
# (sprite id, file text), the id being the file's path under ART_DIR without ".svg".
file(GLOB_RECURSE files RELATIVE ${ART_DIR} ${ART_DIR}/*.svg)
list(SORT files)
set(arrays "")
set(entries "")
set(index 0)
foreach(relative ${files})
  file(READ ${ART_DIR}/${relative} content HEX)
  string(LENGTH "${content}" hexlen)
  math(EXPR size "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
  string(REGEX REPLACE "\\.svg$" "" id "${relative}")
  string(APPEND arrays "const unsigned char kFile${index}[] = {\n${bytes}0x00};\n")
  string(APPEND entries "    {\"${id}\", std::string_view(reinterpret_cast<const char*>(kFile${index}), ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Generated from the SVG files of ${ART_DIR}; do not edit.
#include \"render/embedded_art.h\"

namespace morvale::render {
namespace {
${arrays}
const EmbeddedArt kArt[] = {
${entries}    {\"\", \"\"}};
}  // namespace

std::span<const EmbeddedArt> EmbeddedArtFiles() {
    return std::span<const EmbeddedArt>(kArt, ${index});
}
}  // namespace morvale::render
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
