/*
 * Turns a set of music parameters into a synth clip, a list of timed layers with pitch, envelope
 * and filter settings; no sound is rendered here. Composition walks the bars in order and lets
 * each voice append its layers: pad and bass in every form, then either the intro's rising notes
 * or the optional arpeggio, optional melody and drums. Pitches are chosen as scale degrees and
 * become MIDI notes and then frequencies. Random choices come from one seeded generator, so equal
 * parameters give an equal clip.
 */
#include "platform/music_composer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace morvale::platform {
namespace {

// The rhythms and the arpeggio pattern are written out for eight eighths a bar, so they must
// change along with this number.
constexpr int32_t kBeatsPerBar = 4;
// How long an intro rings after its last bar.
constexpr double kIntroTail = 1.0;

// A xorshift generator whose sequence depends on the seed alone. A state of 0 would stay 0
// forever; the added 1 makes seed 0 start from state 1.
class Dice {
  public:
    explicit Dice(uint32_t seed) : _state(seed * 2654435761u + 1u) {}
    uint32_t Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    // Gives 0 to n - 1; n must be positive.
    int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(n)); }

  private:
    uint32_t _state;
};

// Equal temperament: note 69 is 440 Hz and 12 notes double the frequency, so 81 gives 880 Hz and
// 57 gives 220 Hz.
double Frequency(int32_t midi) {
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

// A degree of the scale (any octave) as a MIDI note.
int32_t Note(const MusicParams& params, const std::vector<int32_t>& scale, int32_t degree) {
    const auto size = static_cast<int32_t>(scale.size());
    // Rounds the octave down for negative degrees too, so that step stays a valid index. With
    // seven notes, degree -1 gives octave -1 and step 6, the top scale note below the root; degree
    // 9 gives octave 1 and step 2.
    int32_t octave = degree >= 0 ? degree / size : -((-degree + size - 1) / size);
    int32_t step = degree - octave * size;
    return params.root + 12 * octave + scale[static_cast<size_t>(step)];
}

SynthLayer Tone(Waveform wave, double start, double length, int32_t midi, double gain) {
    SynthLayer layer;
    layer.wave = wave;
    layer.start = start;
    layer.length = length;
    layer.frequency = Frequency(midi);
    layer.gain = gain;
    return layer;
}

void Shape(SynthLayer& layer, double attack, double decay, double sustain, double release) {
    layer.attack = attack;
    layer.decay = decay;
    layer.sustain = sustain;
    layer.release = release;
}

// Rhythms of one bar for the melody, in eighths: onset and length.
struct Beat {
    int32_t at;
    int32_t length;
};
using Rhythm = std::array<Beat, 5>;
// Rows with fewer than five notes are filled up with an onset of -1, where Melody stops reading.
// Within a row each note begins where the one before it ends, and the last one ends with the bar.
constexpr std::array<Rhythm, 5> kRhythms{{
    {{{0, 2}, {2, 1}, {3, 1}, {4, 3}, {7, 1}}},
    {{{0, 3}, {3, 1}, {4, 2}, {6, 2}, {-1, 0}}},
    {{{0, 1}, {1, 1}, {2, 2}, {4, 4}, {-1, 0}}},
    {{{0, 2}, {2, 2}, {4, 1}, {5, 1}, {6, 2}}},
    {{{1, 1}, {2, 2}, {4, 2}, {6, 2}, {-1, 0}}},
}};
constexpr Rhythm kCadence{{{0, 2}, {2, 2}, {4, 4}, {-1, 0}, {-1, 0}}};

// Holds what carries over from bar to bar: the dice and the melody's current degree. Both advance
// while composing, so each clip needs a fresh Composition. The parameters are held by reference
// and must outlive it.
class Composition {
  public:
    explicit Composition(const MusicParams& params)
        : _params(params),
          _scale(MusicComposer::Scale(params.scale)),
          _beat(60.0 / std::max(params.tempo, 20.0)),
          _dice(params.seed) {}

    SynthClip Compose() {
        SynthClip clip;
        clip.name = _params.name;
        clip.length = MusicComposer::Length(_params);
        clip.loop = _params.form != "intro";
        clip.gain = _params.gain;
        // Three quarters of a beat puts the echo on a dotted eighth: 0.375 s at tempo 120.
        clip.echoDelay = _beat * 0.75;
        clip.echoFeedback = 0.22;
        // The bars must run in ascending order, because the melody continues from the degree where
        // the bar before left off. Only Melody rolls the dice, so switching the arpeggio on or off
        // leaves the tune unchanged.
        for (int32_t bar = 0; bar < Bars(); ++bar) {
            Pad(clip, bar);
            Bass(clip, bar);
            if (_params.form == "intro") {
                Rise(clip, bar);
            } else {
                if (_params.arpeggio) {
                    Arpeggio(clip, bar);
                }
                if (_params.melody) {
                    Melody(clip, bar);
                }
                Drums(clip, bar);
            }
        }
        if (_params.form == "intro") {
            Ending(clip);
        }
        return clip;
    }

  private:
    int32_t Bars() const { return std::max(_params.bars, 1); }
    double Bar() const { return _beat * kBeatsPerBar; }
    // The progression holds scale degrees and repeats: with four entries, bar 5 uses entry 1. An
    // empty one stays on degree 0.
    int32_t Chord(int32_t bar) const {
        if (_params.progression.empty()) {
            return 0;
        }
        return _params.progression[static_cast<size_t>(bar) % _params.progression.size()];
    }
    int32_t Midi(int32_t degree) const { return Note(_params, _scale, degree); }

    // Three voices on every other scale degree form a triad, seven degrees above the chord's own.
    // Each lasts 1.1 bars, so it overlaps the slow attack of the next chord instead of leaving a
    // gap.
    void Pad(SynthClip& clip, int32_t bar) {
        const int32_t chord = Chord(bar);
        const double bright = _params.energy;
        for (int32_t tone = 0; tone < 3; ++tone) {
            SynthLayer layer = Tone(bright > 0.6 ? Waveform::Saw : Waveform::Triangle, bar * Bar(),
                                    Bar() * 1.1, Midi(chord + 2 * tone + 7), 0.07);
            Shape(layer, Bar() * 0.25, Bar(), 0.8, Bar() * 0.3);
            layer.lowpass = 700.0 + 900.0 * bright;
            layer.vibratoRate = 0.3 + 0.1 * tone;
            layer.vibratoDepth = 0.06;
            clip.layers.push_back(layer);
        }
    }

    // Seven degrees down is an octave below the chord. The calm version plays two long notes a
    // bar, the second 7 semitones higher: that is added to the MIDI note, not to the degree, so it
    // is a perfect fifth in any scale.
    void Bass(SynthClip& clip, int32_t bar) {
        const int32_t root = Midi(Chord(bar) - 7);
        if (_params.energy < 0.5 || _params.form == "intro") {
            for (int32_t half = 0; half < 2; ++half) {
                SynthLayer layer = Tone(Waveform::Triangle, bar * Bar() + half * 2 * _beat, _beat * 1.9,
                                        half == 0 ? root : root + 7, 0.22);
                layer.decay = _beat;
                layer.sustain = 0.5;
                layer.release = 0.2;
                clip.layers.push_back(layer);
            }
            return;
        }
        // Eighths 1, 5 and 7 leap up; 3 stays low, which breaks the regular alternation.
        for (int32_t eighth = 0; eighth < 2 * kBeatsPerBar; ++eighth) {
            // Octave leaps on the off-beats drive the line.
            int32_t midi = eighth % 2 == 1 && eighth != 3 ? root + 12 : root;
            SynthLayer layer = Tone(Waveform::Saw, bar * Bar() + eighth * _beat / 2, _beat * 0.48, midi, 0.2);
            Shape(layer, 0.003, 0.12, 0.35, 0.04);
            layer.lowpass = 1400.0;
            layer.lowpassEnd = 300.0;
            layer.resonance = 1.2;
            clip.layers.push_back(layer);
        }
    }

    void Arpeggio(SynthClip& clip, int32_t bar) {
        static constexpr std::array<int32_t, 8> kPattern{0, 2, 4, 7, 9, 7, 4, 2};
        const int32_t chord = Chord(bar);
        for (int32_t eighth = 0; eighth < 2 * kBeatsPerBar; ++eighth) {
            SynthLayer layer = Tone(Waveform::Sine, bar * Bar() + eighth * _beat / 2, _beat * 0.9,
                                    Midi(chord + kPattern[static_cast<size_t>(eighth)] + 7), 0.1);
            Shape(layer, 0.004, _beat * 0.5, 0.1, _beat * 0.3);
            clip.layers.push_back(layer);
            // A quiet octave above gives the pluck its shine.
            layer.frequency *= 2.0;
            // The first layer was copied into the list already, so these changes affect only the
            // octave voice.
            layer.gain = 0.025;
            layer.decay *= 0.5;
            clip.layers.push_back(layer);
        }
    }

    void Melody(SynthClip& clip, int32_t bar) {
        // Every fourth bar (3, 7, 11 and so on) closes a phrase with the fixed cadence rhythm and
        // rolls no dice for it. Calm melodies therefore rest in bars 1 and 5 but still play in bar
        // 3.
        const bool cadence = bar % 4 == 3;
        const bool busy = _params.energy >= 0.5;
        // A calm melody rests every other bar; the busy one sings throughout.
        if (!busy && bar % 2 == 1 && !cadence) {
            return;
        }
        const Rhythm& rhythm =
            cadence ? kCadence : kRhythms[static_cast<size_t>(_dice.Below(kRhythms.size()))];
        const int32_t chord = Chord(bar);
        for (size_t i = 0; i < rhythm.size() && rhythm[i].at >= 0; ++i) {
            const Beat& beat = rhythm[i];
            // Onsets 0 and 4 are the first and third beats, which take chord tones; notes
            // elsewhere move by small steps.
            const bool strong = beat.at % 4 == 0;
            const bool last = cadence && (i + 1 == rhythm.size() || rhythm[i + 1].at < 0);
            // Tested before the strong beat, since the cadence's last note falls on onset 4 as
            // well. It heads for the chord's root in the nearer octave: over chord 0, degree 9
            // leads to 7 and degree 12 to 14.
            if (last) {
                _degree = chord + 7 + (_degree > chord + 10 ? 7 : 0);
            } else if (strong) {
                _degree = NearestChordTone(chord, _degree);
            } else {
                // Steps of one degree are listed twice, which makes them twice as likely as leaps
                // of two.
                static constexpr std::array<int32_t, 6> kSteps{-2, -1, -1, 1, 1, 2};
                _degree += kSteps[static_cast<size_t>(_dice.Below(kSteps.size()))];
            }
            // Applied after all three cases, so the degree carried into the next note cannot drift
            // out of the melody's range.
            _degree = std::clamp(_degree, 5, 16);
            SynthLayer layer =
                Tone(busy ? Waveform::Square : Waveform::Triangle, bar * Bar() + beat.at * _beat / 2,
                     beat.length * _beat / 2 * 0.95, Midi(_degree) + 12, busy ? 0.07 : 0.12);
            layer.duty = 0.3;
            Shape(layer, 0.01, 0.25, 0.6, 0.08);
            layer.lowpass = busy ? 2600.0 : 3000.0;
            layer.vibratoRate = 5.0;
            layer.vibratoDepth = beat.length >= 3 ? 0.12 : 0.0;
            clip.layers.push_back(layer);
        }
    }

    // Searches the triad over three octaves, from low to high. Only a strictly smaller distance
    // replaces the best, so the lower tone wins a tie: over chord 0, degree 3 becomes 2, not 4.
    int32_t NearestChordTone(int32_t chord, int32_t degree) const {
        int32_t best = degree;
        int32_t distance = 100;
        for (int32_t octave = 0; octave <= 2; ++octave) {
            for (int32_t tone = 0; tone < 3; ++tone) {
                int32_t candidate = chord + 2 * tone + 7 * octave;
                if (std::abs(candidate - degree) < distance) {
                    distance = std::abs(candidate - degree);
                    best = candidate;
                }
            }
        }
        return best;
    }

    // Energy picks the kit. Below 0.3 only the off-beat shaker plays; from 0.3 kicks fall on beats
    // 0 and 2 and snares on 1 and 3; from 0.6 the kick takes every beat and the hats every eighth.
    // The MIDI note 0 given to Tone is a filler, as each drum sets its own frequency afterwards.
    void Drums(SynthClip& clip, int32_t bar) {
        const double start = bar * Bar();
        const double energy = _params.energy;
        for (int32_t beat = 0; beat < kBeatsPerBar; ++beat) {
            const double at = start + beat * _beat;
            if (energy >= 0.6 || (energy >= 0.3 && beat % 2 == 0)) {
                SynthLayer kick = Tone(Waveform::Sine, at, 0.3, 0, 0.55);
                kick.frequency = 140.0;
                kick.frequencyEnd = 42.0;
                Shape(kick, 0.001, 0.22, 0.0, 0.05);
                clip.layers.push_back(kick);
            }
            if (energy >= 0.3 && beat % 2 == 1) {
                SynthLayer snare = Tone(Waveform::Noise, at, 0.2, 0, 0.22 * energy + 0.05);
                snare.frequency = 0.0;
                Shape(snare, 0.001, 0.1, 0.0, 0.05);
                snare.highpass = 900.0;
                snare.lowpass = 7000.0;
                // Each snare hit gets its own noise seed, computed from its place rather than
                // rolled: bar 2, beat 3 gives 20.
                snare.seed = static_cast<uint32_t>(bar * 8 + beat + 1);
                clip.layers.push_back(snare);
                SynthLayer body = Tone(Waveform::Triangle, at, 0.12, 0, 0.15);
                body.frequency = 200.0;
                body.frequencyEnd = 150.0;
                body.attack = 0.001;
                body.decay = 0.06;
                body.sustain = 0.0;
                clip.layers.push_back(body);
            }
            // Hats (or a soft shaker when calm) on the off-beats, and on every eighth when busy.
            for (int32_t half = 0; half < 2; ++half) {
                if (half == 0 && energy < 0.6) {
                    continue;
                }
                SynthLayer hat = Tone(Waveform::Noise, at + half * _beat / 2, energy >= 0.6 ? 0.05 : 0.09, 0,
                                      energy >= 0.6 ? 0.09 : 0.05);
                hat.frequency = 0.0;
                Shape(hat, energy >= 0.6 ? 0.001 : 0.02, 0.03, 0.1, 0.02);
                hat.highpass = 7000.0;
                hat.seed = static_cast<uint32_t>(bar * 16 + beat * 2 + half + 101);
                clip.layers.push_back(hat);
            }
        }
    }

    // The intro's rising arpeggio over the tonic chord, one octave higher each bar.
    void Rise(SynthClip& clip, int32_t bar) {
        const int32_t chord = Chord(bar);
        for (int32_t step = 0; step < 2 * kBeatsPerBar; ++step) {
            // Climbs four notes in thirds, then the same four seven degrees higher: over chord 0
            // the degrees are 7, 9, 11, 13, 14, 16, 18, 20.
            int32_t degree = chord + 7 + 2 * (step % 4) + (step / 4) * 7;
            SynthLayer layer =
                Tone(Waveform::Sine, bar * Bar() + step * _beat / 2, _beat * 1.5, Midi(degree), 0.11);
            Shape(layer, 0.004, _beat * 0.8, 0.15, _beat * 0.5);
            clip.layers.push_back(layer);
        }
    }

    // Strikes the triad on the scale's root, whatever the last chord was, as the final bar ends.
    // It fills the extra time that Length adds for an intro.
    void Ending(SynthClip& clip) {
        const double at = Bars() * Bar();
        for (int32_t tone = 0; tone < 3; ++tone) {
            SynthLayer bell = Tone(Waveform::Sine, at, kIntroTail, Midi(7 + 2 * tone + 7), 0.09);
            Shape(bell, 0.005, kIntroTail * 0.8, 0.0, 0.3);
            clip.layers.push_back(bell);
        }
    }

    const MusicParams& _params;
    std::vector<int32_t> _scale;
    double _beat;
    Dice _dice;
    // The melody sets out from the scale's third, one octave up.
    int32_t _degree = 9;
};

}  // namespace

// Semitones above the root. Every scale has seven notes, which the voices rely on when they add 7
// degrees for an octave.
std::vector<int32_t> MusicComposer::Scale(const std::string& name) {
    if (name == "major") {
        return {0, 2, 4, 5, 7, 9, 11};
    }
    if (name == "dorian") {
        return {0, 2, 3, 5, 7, 9, 10};
    }
    if (name == "mixolydian") {
        return {0, 2, 4, 5, 7, 9, 10};
    }
    if (name == "harmonic-minor") {
        return {0, 2, 3, 5, 7, 8, 11};
    }
    // Any other name gives natural minor.
    return {0, 2, 3, 5, 7, 8, 10};
}

// Uses the same lower limits for bars and tempo as Composition, so the clip's length matches its
// layers. Eight bars at tempo 120 last 16 s, or 17 s as an intro.
double MusicComposer::Length(const MusicParams& params) {
    double bars = std::max(params.bars, 1) * kBeatsPerBar * 60.0 / std::max(params.tempo, 20.0);
    return params.form == "intro" ? bars + kIntroTail : bars;
}

SynthClip MusicComposer::Compose(const MusicParams& params) {
    return Composition(params).Compose();
}

}  // namespace morvale::platform
