// Feeds arbitrary bytes to the save file reader. Whatever it accepts must write back and read
// again to the same bytes. How to build and run it: README.md, "Fuzzing".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "data/nrbf_save_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<morvale::SaveData> read = morvale::NrbfSaveFormat::Decode(std::span(data, size));
    if (!read) {
        return 0;
    }
    std::vector<uint8_t> written = morvale::NrbfSaveFormat::Encode(*read);
    std::optional<morvale::SaveData> again = morvale::NrbfSaveFormat::Decode(written);
    if (!again || morvale::NrbfSaveFormat::Encode(*again) != written) {
        __builtin_trap();
    }
    return 0;
}
