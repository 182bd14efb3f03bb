#pragma once

#include <chrono>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace morvale {

class InterfaceView;

// --view-file FILE: what the interface shows, written out as JSON while the game runs, for
// scripts that play the real window with the mouse and the keys and need to know where to
// press: every pressable element by its name with its screen rectangle, the spots and
// buildings with their screen rectangles, the open popups, the tutorial's step and the text
// key of its bubble, the wallet, the wave, the game speed and the language.
//
// Rectangles are in the screen points of the play area (origin top-left, y downwards), and
// `screenSize` is the size of that screen: in a window, its pixels. The file is replaced
// atomically, so a reader never sees half of it; `time` (real seconds since the start) and
// `frame` tell one picture from the next.
class ViewFile {
  public:
    // At most this often while the game runs, in wall-clock time.
    static constexpr std::chrono::milliseconds kInterval{200};

    explicit ViewFile(std::string path);

    // Once a frame: writes when the last write is older than kInterval.
    void Update();
    // Writes now (at quit: the game as it was left). False when the file cannot be written.
    bool Write();

    static nlohmann::json ToJson(const InterfaceView& view);

  private:
    std::string _path;
    std::chrono::steady_clock::time_point _last{};
};

}  // namespace morvale
