#include "data/cost.h"

#include <cmath>

namespace morvale {
namespace {

constexpr double kGrowthBeyondTable = 1.05;

int64_t PriceIndex(int32_t start, int32_t step, int32_t level) {
    return static_cast<int64_t>(start) + static_cast<int64_t>(step) * (static_cast<int64_t>(level) - 1);
}

bool IsOutsideDocument(const std::vector<float>& table, int64_t index) {
    return table.empty() || index < 0;
}

// Past the last entry the price rises by 5 % of that entry for every index beyond it. Worked in
// double so that a price such as 10 × 1.05 lands on 10.5 itself before drops are rounded.
double GrownPrice(const std::vector<float>& table, int64_t index) {
    const int64_t last = static_cast<int64_t>(table.size()) - 1;
    return static_cast<double>(index - last) * kGrowthBeyondTable * static_cast<double>(table.back());
}

bool IsInside(const std::vector<float>& table, int64_t index) {
    return index < static_cast<int64_t>(table.size());
}

}  // namespace

float BoltsPrice(const std::vector<float>& table, int32_t start, int32_t step, int32_t level) {
    const int64_t index = PriceIndex(start, step, level);
    if (IsOutsideDocument(table, index)) {
        return 0;
    }
    if (IsInside(table, index)) {
        return table[static_cast<size_t>(index)];
    }
    return static_cast<float>(GrownPrice(table, index));
}

float DropsPrice(const std::vector<float>& table, int32_t start, int32_t step, int32_t level) {
    const int64_t index = PriceIndex(start, step, level);
    if (IsOutsideDocument(table, index)) {
        return 0;
    }
    if (IsInside(table, index)) {
        return table[static_cast<size_t>(index)];
    }
    // The default rounding mode sends halves to the even neighbour.
    return static_cast<float>(std::nearbyint(GrownPrice(table, index)));
}

float BadgesPrice(const std::vector<float>& table, int32_t start, int32_t step, int32_t level) {
    const int64_t index = PriceIndex(start, step, level);
    if (IsOutsideDocument(table, index)) {
        return 0;
    }
    return IsInside(table, index) ? table[static_cast<size_t>(index)] : table.back();
}

}  // namespace morvale
