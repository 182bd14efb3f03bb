#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "data/save_data.h"

namespace morvale {

// The save game as a .NET binary object graph rooted at SaveData: written byte for byte as the
// .NET formatter writes these classes, and read from any graph of them that follows the format.
class NrbfSaveFormat {
  public:
    // The library that the game's record classes belong to in the file.
    static constexpr std::string_view GameLibrary =
        "Morvale, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    static std::vector<uint8_t> Encode(const SaveData& data);
    // No value when the bytes are not a save game of these classes. Records that the graph shares
    // come back as one shared record; null entries of a record list are dropped, a null list or a
    // null record id reads as empty.
    static std::optional<SaveData> Decode(std::span<const uint8_t> bytes);
};

}  // namespace morvale
