#pragma once

#include "core/scene_names.h"

namespace morvale {

namespace platform {
class AnalyticsService;
class HttpClient;
}  // namespace platform

// The outside services that the program owns and hands to the managers it builds. They must
// outlive the engine's scenes. Left empty, no request is sent and analytics events go to the
// local file in the persistent data folder.
struct SceneServices {
    platform::HttpClient* http = nullptr;
    platform::AnalyticsService* analytics = nullptr;
};

// Registers the builder of every scene with the current engine.
void RegisterScenes(SceneServices services = {});

// Builds the contents of the start scene: the managers that persist for the whole run.
void BuildStartScene(const SceneServices& services);

// Builds the contents of the game scene into the current scene (its managers first).
void BuildGameScene();

}  // namespace morvale
