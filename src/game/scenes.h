#pragma once

#include <string_view>

namespace morvale {

// The scene the program starts with, and the scene of play.
inline constexpr std::string_view kStartScene = "StartScene";
inline constexpr std::string_view kGameScene = "GameScene";

// Registers the builder of every scene with the current engine.
void RegisterScenes();

// Builds the contents of the game scene into the current scene (its managers first).
void BuildGameScene();

}  // namespace morvale
