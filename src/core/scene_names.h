#pragma once

#include <string_view>

namespace morvale {

// The scene the program starts with, and the scene of play.
inline constexpr std::string_view kStartScene = "StartScene";
inline constexpr std::string_view kGameScene = "GameScene";

}  // namespace morvale
