#pragma once

#include <string_view>

namespace morvale {

// The way game parts play a one-shot sound by clip name ("ui-upgrade-general") before the sound
// manager exists; it then hands the clip to the sound manager.
class SoundSeam {
  public:
    // Does nothing while the game has no sound manager.
    static void PlaySoundClip(std::string_view id);
};

}  // namespace morvale
