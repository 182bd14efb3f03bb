#pragma once

#include <string>

namespace morvale {

// The player's interface settings that the save game has no room for, in a small file of
// their own beside it ("interface.json"): for now the interface scale, 75 % to 150 %.
class InterfaceSettings {
  public:
    static constexpr float kMinScale = 0.75f;
    static constexpr float kMaxScale = 1.5f;
    static constexpr const char* kFileName = "interface.json";

    // The scale read from the file (once), 1 when there is none or it cannot be read.
    static float Scale();
    // Keeps the scale within its limits, applies it to every canvas and writes the file.
    static void SetScale(float scale);
    // The scale as a slider sees it (0 at 75 %, 1 at 150 %) and back.
    static float ToSlider(float scale);
    static float FromSlider(float value);
    // Reads the file again on the next Scale() (tests, a new data folder).
    static void Forget();
    // Applies the scale to every canvas of the scene.
    static void Apply();
};

}  // namespace morvale
