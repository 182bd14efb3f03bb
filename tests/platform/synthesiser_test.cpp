/*
 * Renders synthesiser layers and clips to sample buffers and measures them, then checks the layer
 * lists that the music composer builds. Three measures stand in for listening: the peak for
 * loudness, upward zero crossings for pitch, and the change between neighbouring samples for
 * brightness. Most tests start from the same steady layer and alter a few fields, so a change in a
 * measure can be traced to those fields. The composer tests look at lengths, loop flags and layers
 * without rendering a sample.
 */
#include "platform/synthesiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/music_composer.h"

namespace morvale::platform {
namespace {

constexpr int kRate = Synthesiser::kSampleRate;

// Covers from up to but not including to, cut off at the end of the buffer, so the default reaches
// the last sample. A range that starts past the end gives 0.
double Peak(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    double peak = 0.0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) {
        peak = std::max(peak, static_cast<double>(std::abs(samples[i])));
    }
    return peak;
}

// Upward zero crossings per second between two times: the pitch of a plain tone.
double Pitch(const std::vector<float>& samples, double from, double to) {
    int crossings = 0;
    auto first = static_cast<size_t>(from * kRate);
    auto last = static_cast<size_t>(to * kRate);
    // Starts one past the first sample because each step looks back at the one before.
    for (size_t i = first + 1; i < last && i < samples.size(); ++i) {
        crossings += samples[i - 1] < 0.0f && samples[i] >= 0.0f ? 1 : 0;
    }
    // One crossing more or less shifts the result by 1 / (to - from): 2.5 Hz over 0.4 s, but 20 Hz
    // over 0.05 s. The tolerances in the tests have to allow for this.
    return crossings / (to - from);
}

// How much the signal moves from one sample to the next: high for bright sounds.
double Roughness(const std::vector<float>& samples) {
    double sum = 0.0;
    for (size_t i = 1; i < samples.size(); ++i) {
        sum += std::abs(samples[i] - samples[i - 1]);
    }
    // Needs at least one sample, since an empty buffer would give 0 / 0.
    return sum / static_cast<double>(samples.size());
}

// With no attack, decay or release and full sustain the envelope is flat, so the level stays at
// the gain of 0.5 for the whole half second.
SynthLayer Steady(Waveform wave, double frequency) {
    SynthLayer layer;
    layer.wave = wave;
    layer.length = 0.5;
    layer.frequency = frequency;
    layer.attack = 0.0;
    layer.decay = 0.0;
    layer.sustain = 1.0;
    layer.release = 0.0;
    layer.gain = 0.5;
    return layer;
}

TEST(Synthesiser, EveryWaveformSoundsAtItsPitchWithinFullScale) {
    for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle}) {
        std::vector<float> samples = Synthesiser::RenderLayer(Steady(wave, 220.0), kRate);
        SCOPED_TRACE(static_cast<int>(wave));
        ASSERT_EQ(samples.size(), static_cast<size_t>(0.5 * kRate));
        // The limits lie around the gain of 0.5, with some room for a waveform that overshoots or
        // falls slightly short.
        EXPECT_GT(Peak(samples), 0.4);
        EXPECT_LE(Peak(samples), 0.6);
        EXPECT_NEAR(Pitch(samples, 0.05, 0.45), 220.0, 5.0);
    }
    std::vector<float> noise = Synthesiser::RenderLayer(Steady(Waveform::Noise, 0.0), kRate);
    EXPECT_GT(Peak(noise), 0.3);
    EXPECT_LE(Peak(noise), 0.5);
}

TEST(Synthesiser, PitchGlidesFromStartToEnd) {
    SynthLayer layer = Steady(Waveform::Sine, 880.0);
    layer.frequencyEnd = 220.0;
    layer.length = 1.0;
    std::vector<float> samples = Synthesiser::RenderLayer(layer, kRate);
    // The pitch is already gliding inside each window, so its average lies somewhat off the end
    // value, and 50 ms count in steps of 20 Hz. The tolerances cover both.
    EXPECT_NEAR(Pitch(samples, 0.0, 0.05), 880.0, 60.0);
    EXPECT_NEAR(Pitch(samples, 0.95, 1.0), 220.0, 30.0);
}

TEST(Synthesiser, TheEnvelopeRisesAndFallsToSilence) {
    SynthLayer layer = Steady(Waveform::Sine, 440.0);
    layer.attack = 0.1;
    layer.decay = 0.1;
    layer.sustain = 0.5;
    layer.release = 0.1;
    std::vector<float> samples = Synthesiser::RenderLayer(layer, kRate);
    // After a tenth of the attack a straight rise has reached a tenth of the gain, 0.05.
    EXPECT_LT(Peak(samples, 0, kRate / 100), 0.06);                // still rising at 10 ms
    EXPECT_GT(Peak(samples, kRate / 10, kRate / 10 + 200), 0.45);  // full at the end of the attack
    // The window begins after the 0.2 s that attack and decay take together. Half sustain at a
    // gain of 0.5 gives 0.25.
    EXPECT_NEAR(Peak(samples, kRate * 3 / 10, kRate * 35 / 100), 0.25, 0.03);  // sustain level
    EXPECT_LT(Peak(samples, samples.size() - 50), 0.01);                       // released to nothing
}

TEST(Synthesiser, TheLowPassDullsNoiseAndTheHighPassThinsATone) {
    SynthLayer open = Steady(Waveform::Noise, 0.0);
    SynthLayer dull = open;
    dull.lowpass = 500.0;
    EXPECT_LT(Roughness(Synthesiser::RenderLayer(dull, kRate)),
              Roughness(Synthesiser::RenderLayer(open, kRate)) / 5);

    SynthLayer low = Steady(Waveform::Sine, 100.0);
    SynthLayer cut = low;
    cut.highpass = 2000.0;
    // The first tenth of a second is skipped on the filtered side, so the filter's settling at the
    // start does not count.
    EXPECT_LT(Peak(Synthesiser::RenderLayer(cut, kRate), kRate / 10),
              Peak(Synthesiser::RenderLayer(low, kRate)) / 10);
}

TEST(Synthesiser, TheSameParametersGiveTheSameSamplesAndTheSeedVariesNoise) {
    SynthClip clip;
    clip.length = 0.3;
    clip.layers = {Steady(Waveform::Noise, 3000.0), Steady(Waveform::Saw, 330.0)};
    // Compares the buffers sample for sample, so rendering must not carry any state from one call
    // to the next.
    EXPECT_EQ(Synthesiser::Render(clip), Synthesiser::Render(clip));
    SynthClip reseeded = clip;
    reseeded.layers[0].seed = 2;
    EXPECT_NE(Synthesiser::Render(clip), Synthesiser::Render(reseeded));
}

TEST(Synthesiser, PiledUpLayersSaturateInsteadOfClipping) {
    SynthClip clip;
    clip.length = 0.2;
    // Six identical layers rise and fall together, so their plain sum would reach about 6 * 0.5 =
    // 3, far beyond full scale.
    for (int i = 0; i < 6; ++i) {
        clip.layers.push_back(Steady(Waveform::Square, 110.0));
    }
    std::vector<float> samples = Synthesiser::Render(clip);
    EXPECT_LE(Peak(samples), 1.0);
    EXPECT_GT(Peak(samples), 0.9);
}

TEST(Synthesiser, ALoopingClipFoldsItsTailOntoItsStart) {
    // Sounds from 0.4 s to 0.7 s in a clip of 0.5 s, so the last 0.2 s lie beyond the end. Played
    // once, the clip starts in silence; looped, that tail lands on its first 0.2 s.
    SynthLayer late = Steady(Waveform::Sine, 440.0);
    late.start = 0.4;
    late.length = 0.3;
    SynthClip clip;
    clip.length = 0.5;
    clip.layers = {late};
    EXPECT_LT(Peak(Synthesiser::Render(clip), 0, kRate / 10), 1e-6);
    clip.loop = true;
    std::vector<float> looped = Synthesiser::Render(clip);
    // Folding adds the tail to existing samples, so the clip does not get longer.
    EXPECT_EQ(looped.size(), static_cast<size_t>(0.5 * kRate));
    EXPECT_GT(Peak(looped, 0, kRate / 10), 0.4);
    // Without a fade at the end, so the wrap is seamless.
    EXPECT_GT(Peak(looped, looped.size() - 100), 0.3);
}

TEST(MusicComposer, LoopsLastTheirBarsAndTheIntroRingsOut) {
    MusicParams loop;
    loop.tempo = 120.0;
    loop.bars = 4;
    // Four bars of four beats at 0.5 s a beat.
    EXPECT_DOUBLE_EQ(MusicComposer::Length(loop), 8.0);
    SynthClip composed = MusicComposer::Compose(loop);
    EXPECT_TRUE(composed.loop);
    EXPECT_DOUBLE_EQ(composed.length, 8.0);
    for (const SynthLayer& layer : composed.layers) {
        // Notes may ring past the end of the loop but must begin inside it.
        EXPECT_LT(layer.start, 8.0);
    }

    MusicParams intro = loop;
    intro.form = "intro";
    SynthClip rising = MusicComposer::Compose(intro);
    EXPECT_FALSE(rising.loop);
    // An intro is not folded onto its start, so it needs extra time after its 8 s of bars for the
    // last notes to fade.
    EXPECT_GT(rising.length, 8.0);
}

TEST(MusicComposer, EnergyBringsDrumsAndADrivingBass) {
    MusicParams calm;
    calm.energy = 0.1;
    // Melody and arpeggio are off in both pieces, which leaves energy as their one difference.
    calm.melody = false;
    calm.arpeggio = false;
    MusicParams driving = calm;
    driving.energy = 0.9;
    // A kick is a sine that falls into the lowest octave.
    auto kicks = [](const SynthClip& clip) {
        return std::count_if(clip.layers.begin(), clip.layers.end(), [](const SynthLayer& layer) {
            // The lower limit leaves out layers whose end pitch is 0.
            return layer.wave == Waveform::Sine && layer.frequencyEnd > 0.0 && layer.frequencyEnd < 50.0;
        });
    };
    EXPECT_EQ(kicks(MusicComposer::Compose(calm)), 0);
    // The bar count is not set here, so the number rests on the default of eight in MusicParams.
    EXPECT_EQ(kicks(MusicComposer::Compose(driving)), 8 * 4);  // on every beat of the eight bars
    EXPECT_GT(MusicComposer::Compose(driving).layers.size(), MusicComposer::Compose(calm).layers.size());
}

}  // namespace
}  // namespace morvale::platform
