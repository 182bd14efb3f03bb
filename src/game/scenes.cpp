#include "game/scenes.h"

#include <string>

#include "platform/scene_manager.h"

namespace morvale {

void RegisterScenes() {
    // The start scene holds the persistent managers that load the game data and the save game.
    platform::SceneManager::Register(std::string(kStartScene), [] {});
}

}  // namespace morvale
