#pragma once

#include <string_view>

namespace morvale {

// The scene the program starts with.
inline constexpr std::string_view kStartScene = "StartScene";

// Registers the builder of every scene with the current engine.
void RegisterScenes();

}  // namespace morvale
