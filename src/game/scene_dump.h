#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace morvale {

// A JSON picture of the live game for tests, benchmarks and people debugging a run: the lists
// `segments`, `spots`, `buildings`, `workers`, `enemies`, `bags`, and `wave` and `wallet`.
// Enumerations are written by name.
class SceneDump {
  public:
    // Another part of the game fills a top-level list (the enemies, the bags on the ground);
    // a list nobody fills is written empty. A second registration under a name replaces it.
    static void RegisterList(std::string name, std::function<nlohmann::json()> list);

    static nlohmann::json Capture();
    // Writes the picture; false (with nothing written) when the file cannot be written.
    static bool Write(const std::string& path);
};

}  // namespace morvale
