#pragma once

#include <cstdint>
#include <string_view>

namespace morvale {

// The place that offered the advertisement being shown; each pays its own reward.
enum class AdType : int32_t { Basic = 0, Daily = 1, Library = 2, Troops = 3, Tower = 4, Time = 5 };

// What the advertisement service last reported.
enum class AdState : int32_t {
    None = 0,
    Loaded = 1,
    Watched = 2,
    Closed = 3,
    FailedToLoad = 4,
    FailedToShow = 5
};

constexpr std::string_view AdStateName(AdState state) {
    switch (state) {
        case AdState::Loaded:
            return "Loaded";
        case AdState::Watched:
            return "Watched";
        case AdState::Closed:
            return "Closed";
        case AdState::FailedToLoad:
            return "FailedToLoad";
        case AdState::FailedToShow:
            return "FailedToShow";
        case AdState::None:
            break;
    }
    return "None";
}

}  // namespace morvale
