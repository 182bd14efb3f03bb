#pragma once

#include <span>
#include <string_view>

namespace morvale {

// The text keys that the game's code shows on screen; the game-data document must translate
// every one of them in every language it offers.
std::span<const std::string_view> InterfaceTextKeys();

}  // namespace morvale
