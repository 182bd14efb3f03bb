#pragma once

#include <string_view>

namespace morvale {

// The way game parts play a sound by clip name ("ui-upgrade-general", "bullet-impact"): it
// hands the name to the sound manager of the game scene, which plays a round-robin group's
// next clip, starts "tower-building" looping, and plays any other name once.
class SoundSeam {
  public:
    // Does nothing while the game has no sound manager.
    static void PlaySoundClip(std::string_view id);
    // Ends the looping sound (the building work is over).
    static void StopLoopingClip();
};

}  // namespace morvale
