#pragma once

#include <chrono>
#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/vector.h"

namespace morvale {

// Small helpers shared by every part of the game: the money and time texts shown to the player,
// list shuffling and scattering positions around a point.
class Misc {
  public:
    // The amount rounded (halves away from zero) and scaled to fit a label: "999 ", "2600 K",
    // "3 M". Without a suffix the text still ends in its space. With startK, thousands already
    // show as K and millions as M. Taken as a double so that boundaries such as 1e12 stay exact.
    static std::string ToMoney(double amount, bool startK);

    // A measured value as the player reads it: rounded (halves away from zero) to at most
    // `decimals` places, with no trailing zeros and no point when none is left: 14.949999 with 2
    // gives "14.95", 0.5 with 2 gives "0.5", 3.0 gives "3". Never "-0".
    static std::string ToNumber(double value, int decimals);

    // "1:15", "0:05"; with onlyminutes just the whole minutes ("10"). Negative times show as zero.
    static std::string ToTime(double timeInSeconds, bool onlyminutes);

    // In place, every order equally likely, from a fresh generator seeded from the clock (so it
    // leaves the seeded global generator and the decorations that rely on it alone).
    template <class T>
    static void Shuffle(std::vector<T>& list);

    template <class T>
    static void Swap(std::vector<T>& list, std::size_t i, std::size_t j);

    // A point at a distance in [min, max] from center in a random direction, drawn from the global
    // generator; z is kept.
    static platform::Vector3 RandomizePosition(platform::Vector3 center, float min, float max);
};

template <class T>
void Misc::Shuffle(std::vector<T>& list) {
    std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::uniform_int_distribution<std::size_t> position(i, list.size() - 1);
        Swap(list, i, position(generator));
    }
}

template <class T>
void Misc::Swap(std::vector<T>& list, std::size_t i, std::size_t j) {
    using std::swap;
    swap(list[i], list[j]);
}

}  // namespace morvale
