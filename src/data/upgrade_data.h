#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace morvale {

struct UpgradeSaveData;

// An upgrade of the document: its value grows by `step` per level from `start` up to `max`, and
// each level costs entries of the price tables picked by the start/step indices.
//
// `_upgrade` is the save record this definition is bound to. A copy is made for a building
// (which then sets `_building`) and must keep its own level, so copying leaves `_upgrade`
// unbound: the copy binds to its own record on first use. Moving keeps the binding.
struct UpgradeData {
    std::string id;
    std::string category;  // "library", "towers" or "troops"
    std::string icon;
    std::string title;     // text key
    std::string currency;  // unit shown after the value
    int32_t boltStart = 0;
    int32_t boltStep = 0;
    int32_t dropsStart = 0;
    int32_t dropsStep = 0;
    int32_t badgesStart = 0;
    int32_t badgesStep = 0;
    float start = 0;  // value at level 0
    float step = 0;   // added per level
    float max = 0;    // value at the highest level

    int32_t _building = -1;  // -1 for the shared entry of the document
    std::shared_ptr<UpgradeSaveData> _upgrade;

    UpgradeData() = default;
    UpgradeData(const UpgradeData& other);
    UpgradeData& operator=(const UpgradeData& other);
    UpgradeData(UpgradeData&&) noexcept = default;
    UpgradeData& operator=(UpgradeData&&) noexcept = default;
    ~UpgradeData() = default;
};

}  // namespace morvale
