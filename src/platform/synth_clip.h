#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace morvale::platform {

enum class Waveform : int32_t { Sine, Square, Saw, Triangle, Noise };

// One sounding part of a clip: an oscillator (or noise) with its pitch sweep, its envelope and
// its filters, placed at `start` for `length` seconds.
struct SynthLayer {
    Waveform wave = Waveform::Sine;
    double start = 0.0;
    double length = 0.2;
    // Hz. For noise, the rate at which a new random value is drawn (0: white noise).
    double frequency = 440.0;
    // The pitch glides (exponentially) to this over the layer; 0 keeps it.
    double frequencyEnd = 0.0;
    // Pulse width of the square wave, 0 to 1.
    double duty = 0.5;
    // Vibrato: its rate in Hz and depth in semitones.
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;
    // Envelope in seconds (attack, decay to the sustain level, release at the layer's end).
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.7;
    double release = 0.05;
    double gain = 0.5;
    // Cut-off frequencies in Hz, 0 for none; the low-pass may glide to lowpassEnd.
    double lowpass = 0.0;
    double lowpassEnd = 0.0;
    double resonance = 0.7;
    double highpass = 0.0;
    // Pans nothing (the clips are mono); draws the noise.
    uint32_t seed = 1;
};

// A clip as parameters: layers mixed, then scaled by `gain` and kept from clipping. A looping
// clip folds what rings past its end back onto its start, so the loop has no seam.
struct SynthClip {
    std::string name;
    double length = 0.5;
    double gain = 1.0;
    bool loop = false;
    // A simple echo: delay in seconds and how much of the signal comes back (0 for none).
    double echoDelay = 0.0;
    double echoFeedback = 0.0;
    std::vector<SynthLayer> layers;
};

}  // namespace morvale::platform
