# Turns every behaviour-tree layout into one C++ source holding their bytes:
# std::vector<platform::LayoutFile> BuiltInTreeLayouts(), in file-name order.
# INPUTS is the list of files, joined with "|"; ROOT the folder their names are given from.
string(REPLACE "|" ";" inputs "${INPUTS}")
list(SORT inputs)
set(arrays "")
set(entries "")
set(index 0)
foreach(input ${inputs})
  file(READ ${input} content HEX)
  string(LENGTH "${content}" hexlen)
  math(EXPR size "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
  file(RELATIVE_PATH name ${ROOT} ${input})
  string(APPEND arrays "const unsigned char kLayout${index}[] = {\n${bytes}0x00};\n")
  string(APPEND entries "        {\"${name}\", std::string_view(reinterpret_cast<const char*>(kLayout${index}), ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Generated from the layouts in assets/trees/; do not edit.
#include \"platform/behaviour_tree/built_in_trees.h\"

#include <string_view>

namespace morvale {
namespace {
${arrays}}  // namespace

std::vector<platform::LayoutFile> BuiltInTreeLayouts() {
    return {
${entries}    };
}
}  // namespace morvale
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
