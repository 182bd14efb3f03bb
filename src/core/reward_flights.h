#pragma once

#include <array>
#include <cstddef>

#include "platform/vector.h"

namespace morvale {

// Where rewards were just earned on the battlefield (a kill's bolts, a worker's delivered
// bag), so that the head-up display can fly a coin or a drop from there to its counter. A
// small ring of the latest ones: when nobody takes them, the oldest are overwritten. Looks
// only.
class RewardFlights {
  public:
    enum class Kind { Bolts, Drops };
    struct Flight {
        platform::Vector3 from;
        Kind kind;
    };
    static constexpr size_t kCapacity = 16;

    static void Push(platform::Vector3 from, Kind kind);
    // Hands the waiting flights, oldest first, to `take` and forgets them.
    template <class Take>
    static void Drain(Take&& take) {
        while (_count > 0) {
            const Flight flight = _ring[(_next + kCapacity - _count) % kCapacity];
            --_count;
            take(flight);
        }
    }
    static size_t waiting() { return _count; }
    static void Clear() { _count = 0; }

  private:
    static inline std::array<Flight, kCapacity> _ring{};
    static inline size_t _next = 0;
    static inline size_t _count = 0;
};

}  // namespace morvale
