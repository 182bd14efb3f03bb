#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/synth_clip.h"

namespace morvale::platform {

// The few choices a piece of music is made from. The composer turns them into notes: chords of
// the progression on a pad, a bass line, an arpeggio or a melody, and drums as the energy rises.
struct MusicParams {
    std::string name;
    // Beats per minute; four beats to the bar.
    double tempo = 96.0;
    // MIDI note of the key's tonic.
    int32_t root = 50;
    // "major", "minor", "dorian", "mixolydian" or "harmonic-minor".
    std::string scale = "minor";
    // Scale degrees (0 the tonic) of one chord per bar, repeated to fill the bars.
    std::vector<int32_t> progression{0, 5, 3, 4};
    int32_t bars = 8;
    // 0 calm to 1 driving: the bass rhythm, the drums and how busy the melody is.
    double energy = 0.5;
    // "loop" plays round without a seam; "intro" rises on the tonic chord and rings out.
    std::string form = "loop";
    bool melody = true;
    bool arpeggio = true;
    uint32_t seed = 1;
    double gain = 1.0;
};

class MusicComposer {
  public:
    static SynthClip Compose(const MusicParams& params);
    // The length of the music, in seconds.
    static double Length(const MusicParams& params);
    // The notes of a scale, in semitones above its tonic; an unknown name gives the minor scale.
    static std::vector<int32_t> Scale(const std::string& name);
};

}  // namespace morvale::platform
