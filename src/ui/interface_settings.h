#pragma once

#include <string>

namespace morvale {

// The player's interface settings that the save game has no room for, in a small file of
// their own beside it ("interface.json"): the interface scale, 75 % to 150 %, whether the
// view may shake (the nuke's impact) and whether the coming wave's route shows between waves.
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
    // Whether the view may shake: on when the file does not say otherwise.
    static bool Shake();
    // Keeps the choice, hands it to the view's shake and writes the file.
    static void SetShake(bool shake);
    // Whether the route preview shows: on when the file does not say otherwise.
    static bool RoutePreview();
    // Keeps the choice and writes the file.
    static void SetRoutePreview(bool show);
    // Reads the file again on the next Scale(), Shake() or RoutePreview() (tests, a new data folder).
    static void Forget();
    // Applies the scale to every canvas of the scene.
    static void Apply();
};

}  // namespace morvale
