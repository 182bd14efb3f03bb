// Feeds arbitrary text to the game-data reader and to the checker behind --check-data, as a
// hostile data server or a damaged cache could. Neither may crash, hang or leak; a document the
// reader refuses must have at least one problem in the checker's list. How to build and run it: README.md, "Fuzzing".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_data_checker.h"
#include "data/game_data_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    morvale::GameDataReadResult read = morvale::ReadGameData(text);
    std::vector<std::string> problems = morvale::CheckGameData(text);
    if (!read.data && problems.empty()) {
        __builtin_trap();
    }
    return 0;
}
