/*
 * Keeps three interface settings in memory and mirrors them in a small JSON file. Each getter and
 * setter calls Load first, which reads the file once and does nothing more until Forget. A setter
 * then changes the value in memory, passes it on where something has to follow it, and writes the
 * whole file.
 */
#include "ui/interface_settings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/screen_shake.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/file_io.h"
#include "platform/ui/canvas.h"

namespace morvale {
namespace {

// Empty until Load has run, so it doubles as the mark that the file was read; the two flags below
// mean nothing before that.
std::optional<float> loaded;
bool shake = true;
bool routePreview = true;

std::filesystem::path FilePath() {
    const std::string& folder = platform::Application::persistentDataPath();
    return folder.empty() ? std::filesystem::path()
                          : std::filesystem::path(folder) / InterfaceSettings::kFileName;
}

// NaN and infinity become 1, as clamping would let NaN through. A scale of 2 becomes 1.5.
float Clamp(float scale) {
    if (!std::isfinite(scale)) {
        return 1.0f;
    }
    return std::clamp(scale, InterfaceSettings::kMinScale, InterfaceSettings::kMaxScale);
}

void Load() {
    if (loaded) {
        return;
    }
    // The defaults are set before the file is looked at, so each way out of here leaves usable
    // values and the read is not tried again.
    loaded = 1.0f;
    shake = true;
    routePreview = true;
    const std::filesystem::path path = FilePath();
    if (path.empty()) {
        return;
    }
    // A broken or hostile file leaves the designed size and the shake on; a value of the wrong
    // kind is passed over, the others still count.
    if (std::optional<std::string> text = platform::FileIo::ReadAllText(path, 4096)) {
        // With exceptions off, text that does not parse gives a discarded value, which is not an
        // object, so the checks below pass it over.
        const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
        if (document.is_object() && document.contains("scale") && document["scale"].is_number()) {
            loaded = Clamp(document["scale"].get<float>());
        }
        if (document.is_object() && document.contains("shake") && document["shake"].is_boolean()) {
            shake = document["shake"].get<bool>();
        }
        if (document.is_object() && document.contains("routePreview") &&
            document["routePreview"].is_boolean()) {
            routePreview = document["routePreview"].get<bool>();
        }
    }
    ScreenShake::SetEnabled(shake);
}

// Every setting at once, so writing one keeps the others.
void Save() {
    const std::filesystem::path path = FilePath();
    if (!path.empty()) {
        platform::FileIo::WriteAllText(
            path,
            nlohmann::json{{"scale", *loaded}, {"shake", shake}, {"routePreview", routePreview}}.dump());
    }
}

}  // namespace

float InterfaceSettings::Scale() {
    Load();
    return *loaded;
}

void InterfaceSettings::SetScale(float scale) {
    Load();
    // Set before Apply, which reads the scale back through Scale().
    loaded = Clamp(scale);
    Apply();
    Save();
}

bool InterfaceSettings::Shake() {
    Load();
    return shake;
}

void InterfaceSettings::SetShake(bool on) {
    Load();
    shake = on;
    ScreenShake::SetEnabled(on);
    Save();
}

bool InterfaceSettings::RoutePreview() {
    Load();
    return routePreview;
}

void InterfaceSettings::SetRoutePreview(bool show) {
    Load();
    routePreview = show;
    Save();
}

float InterfaceSettings::ToSlider(float scale) {
    return (Clamp(scale) - kMinScale) / (kMaxScale - kMinScale);
}

// The slider's middle, 0.5, gives 1.125, which is 22.5 steps of 0.05 and rounds up to 1.15.
float InterfaceSettings::FromSlider(float value) {
    // In steps of 5 %.
    const float scale = kMinScale + std::clamp(value, 0.0f, 1.0f) * (kMaxScale - kMinScale);
    return std::round(scale * 20.0f) / 20.0f;
}

void InterfaceSettings::Forget() {
    // The flags may stay, since the next Load resets them to their defaults before reading.
    loaded.reset();
}

void InterfaceSettings::Apply() {
    // Without an engine there are no canvases to size; SetScale still keeps and saves the value.
    if (!platform::Engine::HasCurrent()) {
        return;
    }
    for (platform::ui::Canvas* canvas : platform::ui::Canvas::AllTopmostFirst()) {
        canvas->SetUserScale(Scale());
    }
}

}  // namespace morvale
