#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace morvale {

// Finds the save record of a definition's level: the first record with the same id and building
// (-1 for the shared entry). When there is none, a level-0 record is appended to the save game's
// list, to be written with the next save. Upgrades and special abilities bind alike.
template <class Record>
std::shared_ptr<Record> BindLevelRecord(std::vector<std::shared_ptr<Record>>& records, const std::string& id,
                                        int32_t building) {
    for (const auto& record : records) {
        if (record && record->id == id && record->building == building) {
            return record;
        }
    }
    records.push_back(std::make_shared<Record>(Record{id, 0, building}));
    return records.back();
}

}  // namespace morvale
