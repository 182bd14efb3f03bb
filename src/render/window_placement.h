#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace morvale::render {

// Where the window stood, how big it was and whether it filled the screen, kept between runs
// in a small file of its own beside the settings ("window.ini" in the data folder), one
// "key=value" a line. The size and place are those of the window when it last was not full
// screen, so leaving full screen next time brings it back there.
struct WindowPlacement {
    static constexpr const char* kFileName = "window.ini";
    // Larger files are no window placement of ours.
    static constexpr size_t kLargestFile = 1024;
    // The smallest and largest sides and places a placement may hold.
    static constexpr int32_t kSmallestSide = 90;
    static constexpr int32_t kLargestSide = 16384;
    static constexpr int32_t kFarthest = 65536;

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool fullscreen = false;

    // The file's text.
    std::string Text() const;
    // Every key present and in range, or nothing (unknown keys are passed over).
    static std::optional<WindowPlacement> Parse(std::string_view text);

    // The placement in the file; nothing when there is none, and nothing when it is damaged,
    // which is then moved aside as "window.ini.corrupt" (one copy kept) so the next write starts
    // afresh.
    static std::optional<WindowPlacement> Read(const std::filesystem::path& file);
    // Written atomically (a temporary file renamed over the old one).
    bool Write(const std::filesystem::path& file) const;

    bool operator==(const WindowPlacement&) const = default;
};

}  // namespace morvale::render
