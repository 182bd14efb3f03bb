#include "ui/interface_settings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/application.h"
#include "platform/engine.h"
#include "platform/file_io.h"
#include "platform/ui/canvas.h"

namespace morvale {
namespace {

std::optional<float> loaded;

std::filesystem::path FilePath() {
    const std::string& folder = platform::Application::persistentDataPath();
    return folder.empty() ? std::filesystem::path() : std::filesystem::path(folder) / InterfaceSettings::kFileName;
}

float Clamp(float scale) {
    if (!std::isfinite(scale)) {
        return 1.0f;
    }
    return std::clamp(scale, InterfaceSettings::kMinScale, InterfaceSettings::kMaxScale);
}

}  // namespace

float InterfaceSettings::Scale() {
    if (loaded) {
        return *loaded;
    }
    loaded = 1.0f;
    const std::filesystem::path path = FilePath();
    if (path.empty()) {
        return *loaded;
    }
    // A broken or hostile file leaves the designed size.
    if (std::optional<std::string> text = platform::FileIo::ReadAllText(path, 4096)) {
        const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
        if (document.is_object() && document.contains("scale") && document["scale"].is_number()) {
            loaded = Clamp(document["scale"].get<float>());
        }
    }
    return *loaded;
}

void InterfaceSettings::SetScale(float scale) {
    loaded = Clamp(scale);
    Apply();
    const std::filesystem::path path = FilePath();
    if (!path.empty()) {
        platform::FileIo::WriteAllText(path, nlohmann::json{{"scale", *loaded}}.dump());
    }
}

float InterfaceSettings::ToSlider(float scale) {
    return (Clamp(scale) - kMinScale) / (kMaxScale - kMinScale);
}

float InterfaceSettings::FromSlider(float value) {
    // In steps of 5 %.
    const float scale = kMinScale + std::clamp(value, 0.0f, 1.0f) * (kMaxScale - kMinScale);
    return std::round(scale * 20.0f) / 20.0f;
}

void InterfaceSettings::Forget() {
    loaded.reset();
}

void InterfaceSettings::Apply() {
    if (!platform::Engine::HasCurrent()) {
        return;
    }
    for (platform::ui::Canvas* canvas : platform::ui::Canvas::AllTopmostFirst()) {
        canvas->SetUserScale(Scale());
    }
}

}  // namespace morvale
