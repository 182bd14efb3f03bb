/*
 * Writes each flight at _next, replacing the oldest once the ring is full.
 */
#include "core/reward_flights.h"

#include <algorithm>

namespace morvale {

void RewardFlights::Push(platform::Vector3 from, Kind kind) {
    _ring[_next] = {from, kind};
    _next = (_next + 1) % kCapacity;
    _count = std::min(_count + 1, kCapacity);
}

}  // namespace morvale
