/*
 * Hashes the text one byte at a time and writes the result as fixed-width lowercase hexadecimal.
 */
#include "data/game_data_digest.h"

#include <cstdint>

namespace morvale {

std::string GameDataDigest::Of(std::string_view text) {
    constexpr uint64_t kOffset = 14695981039346656037ULL;
    constexpr uint64_t kPrime = 1099511628211ULL;
    uint64_t hash = kOffset;
    for (const char c : text) {
        // The cast keeps bytes above 0x7F from being sign-extended into the upper bits.
        hash ^= static_cast<uint8_t>(c);
        hash *= kPrime;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string digest(16, '0');
    for (int i = 15; i >= 0; --i) {
        digest[static_cast<size_t>(i)] = kHex[hash & 0xF];
        hash >>= 4;
    }
    return digest;
}

}  // namespace morvale
