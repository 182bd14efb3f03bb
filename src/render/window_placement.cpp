/*
 * Turns a window placement into key=value lines and back, and moves that text to and from disk.
 * Parsing is all or nothing: the lines fill a local placement one by one, and a single bad value,
 * repeated key or absent key discards the lot. Reading builds on that and sets aside a file it
 * cannot use, while writing stores the fields as they are, without checking their ranges.
 */
#include "render/window_placement.h"

#include <charconv>

#include "platform/file_io.h"

namespace morvale::render {
namespace {

// The whole text must be the number: from_chars skips no spaces and takes no plus sign, and the
// end check turns down "90px". Empty or overflowing text fails through the error code. A number
// out of range is still stored in the output, so use it only when this returns true.
bool ParseNumber(std::string_view text, int32_t lowest, int32_t highest, int32_t& number) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && number >= lowest && number <= highest;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string WindowPlacement::Text() const {
    return "x=" + std::to_string(x) + "\ny=" + std::to_string(y) + "\nwidth=" + std::to_string(width) +
           "\nheight=" + std::to_string(height) + "\nfullscreen=" + (fullscreen ? "1" : "0") + "\n";
}

std::optional<WindowPlacement> WindowPlacement::Parse(std::string_view text) {
    WindowPlacement placement;
    // x, y, width, height, fullscreen.
    bool seen[5] = {};
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // With no newline left, end is npos and substr takes the rest, so the last line needs no
        // line end.
        std::string_view line = Trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        bool ok = true;
        if (key == "x") {
            // A repeated key overwrites the first value, but its seen flag then fails the whole
            // text.
            ok = ParseNumber(value, -kFarthest, kFarthest, placement.x) && !seen[0];
            seen[0] = true;
        } else if (key == "y") {
            ok = ParseNumber(value, -kFarthest, kFarthest, placement.y) && !seen[1];
            seen[1] = true;
        } else if (key == "width") {
            ok = ParseNumber(value, kSmallestSide, kLargestSide, placement.width) && !seen[2];
            seen[2] = true;
        } else if (key == "height") {
            ok = ParseNumber(value, kSmallestSide, kLargestSide, placement.height) && !seen[3];
            seen[3] = true;
        } else if (key == "fullscreen") {
            ok = (value == "0" || value == "1") && !seen[4];
            placement.fullscreen = value == "1";
            seen[4] = true;
        }
        // For example "width = 80" is trimmed to 80, which is below kSmallestSide (90), so nothing
        // is returned.
        if (!ok) {
            return std::nullopt;
        }
    }
    for (bool present : seen) {
        if (!present) {
            return std::nullopt;
        }
    }
    return placement;
}

std::optional<WindowPlacement> WindowPlacement::Read(const std::filesystem::path& file) {
    if (!platform::FileIo::Exists(file)) {
        return std::nullopt;
    }
    std::optional<std::string> text = platform::FileIo::ReadAllText(file, kLargestFile);
    std::optional<WindowPlacement> placement = text ? Parse(*text) : std::nullopt;
    // Text that could not be read is treated like text that Parse refuses. An absent file has
    // already returned above, so there is something to rename.
    if (!placement) {
        std::filesystem::path aside = file;
        aside += ".corrupt";
        platform::FileIo::Rename(file, aside);
    }
    return placement;
}

bool WindowPlacement::Write(const std::filesystem::path& file) const {
    return platform::FileIo::WriteAllText(file, Text());
}

}  // namespace morvale::render
