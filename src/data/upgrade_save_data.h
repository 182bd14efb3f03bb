#pragma once

#include <cstdint>
#include <string>

namespace morvale {

struct UpgradeSaveData {
    std::string id;
    int32_t level = 0;
    // -1 for the shared upgrade.
    int32_t building = 0;

    bool operator==(const UpgradeSaveData&) const = default;
};

}  // namespace morvale
