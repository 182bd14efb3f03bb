#pragma once

#include <cstdint>
#include <vector>

namespace morvale {

// What a level of an upgrade or a special ability costs. A zero member means that the currency
// is not needed.
struct Cost {
    float bolts = 0;
    float drops = 0;
    float badges = 0;

    Cost() = default;
    Cost(float bolts, float drops, float badges) : bolts(bolts), drops(drops), badges(badges) {}

    bool operator==(const Cost&) const = default;
};

// The prices of level `level` (from 1) read from the document's price tables at the index
// start + step × (level − 1). Inside a table the entry is the price as it stands; beyond it the
// three currencies differ: bolts keep growing from the last entry, drops grow the same way but
// are rounded to whole drops (halves to the even neighbour), badges stay at the last entry.
// An empty table or a negative index is a broken document: the price is then 0.
float BoltsPrice(const std::vector<float>& table, int32_t start, int32_t step, int32_t level);
float DropsPrice(const std::vector<float>& table, int32_t start, int32_t step, int32_t level);
float BadgesPrice(const std::vector<float>& table, int32_t start, int32_t step, int32_t level);

}  // namespace morvale
