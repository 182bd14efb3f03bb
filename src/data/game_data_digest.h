#pragma once

#include <string>
#include <string_view>

namespace morvale {

// A short fingerprint of a game-data document's text (64-bit FNV-1a, as 16 hexadecimal digits):
// two runs played on the same numbers have the same one. Not a safeguard against forgery.
class GameDataDigest {
  public:
    static std::string Of(std::string_view text);
};

}  // namespace morvale
