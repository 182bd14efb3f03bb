#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace morvale::platform {
class Engine;
class InputTap;
namespace ui {
class TextMeasurer;
}
}  // namespace morvale::platform

namespace morvale {

struct CommandLineOptions;
class ReplayPlayer;
class ReplayRecorder;

// What the window module hands the program: the window loop (window_loop.h) and the game's fonts.
struct WindowModuleEntry {
    int32_t interfaceVersion = 0;
    // The game's version the module was built with; a module of another build is refused.
    const char* gameVersion = nullptr;
    bool (*hasDisplay)() = nullptr;
    int (*runWindowed)(platform::Engine& engine, const CommandLineOptions& options, platform::InputTap* tap,
                       ReplayRecorder* recorder, const ReplayPlayer* replay) = nullptr;
    // The measurer of the game's fonts, opened on the first call; null when none could be opened.
    const platform::ui::TextMeasurer* (*gameFonts)() = nullptr;
};

// The window, its drawing, its sound and the fonts (render/, text/ and the window loop) are a
// module of their own that the program opens only when it needs them, so that the headless game,
// --check-data and --help load none of SDL's libraries. It takes the game's code from the program
// that opens it. The module is looked for beside the program (the build folder), then in the
// program's own library folder of an installation; never where the working folder or the
// environment point.
class WindowModule {
  public:
    static constexpr int32_t kInterfaceVersion = 1;
    static constexpr const char* kFileName = "morvale-window.so";
    static constexpr const char* kEntryName = "MorvaleWindowModule";

    // Opens the module once; null from then on when it cannot be opened or does not match this
    // program (why in error()).
    static const WindowModuleEntry* Load();
    static const std::string& error();

    // Where the module of the program at this path may be, in the order looked at.
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& program);
};

}  // namespace morvale
