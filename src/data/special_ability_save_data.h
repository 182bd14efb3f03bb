/*
 * Holds one special ability's level in the save, keyed by id and building.
 */
#pragma once

#include <cstdint>
#include <string>

namespace morvale {

struct SpecialAbilitySaveData {
    std::string id;
    int32_t level = 0;
    int32_t building = 0;

    bool operator==(const SpecialAbilitySaveData&) const = default;
};

}  // namespace morvale
