#include "platform/synthesiser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace morvale::platform {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The cut-off of a gliding filter is worked out again every this many samples.
constexpr int kFilterStep = 16;

// Corrects the jump of a naive saw or square so high notes do not alias into hiss.
double PolyBlep(double phase, double step) {
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// sin(2 pi phase) for a phase in [0, 1), by a polynomial close enough for the ear (its error is
// far below the 16 bits the clips end in) and several times quicker than std::sin.
double Sine(double phase) {
    // Fold into [-0.25, 0.25] of a turn, where sine is odd and smooth.
    double x = phase < 0.25 ? phase : (phase < 0.75 ? 0.5 - phase : phase - 1.0);
    double z = kTwoPi * x;
    double z2 = z * z;
    return z * (1.0 + z2 * (-1.0 / 6.0 + z2 * (1.0 / 120.0 + z2 * (-1.0 / 5040.0 + z2 / 362880.0))));
}

// A small fast generator, so noise depends only on the layer's seed.
class Noise {
  public:
    explicit Noise(uint32_t seed) : _state(seed == 0 ? 0x9E3779B9u : seed) {}
    double Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<double>(_state) / 2147483648.0 - 1.0;
    }

  private:
    uint32_t _state;
};

// A state-variable filter (trapezoidal), stable at any cut-off below half the sample rate.
class Filter {
  public:
    void Set(double cutoff, double q, int sampleRate) {
        double limited = std::clamp(cutoff, 10.0, sampleRate * 0.45);
        double g = std::tan(std::numbers::pi * limited / sampleRate);
        _k = 1.0 / std::max(q, 0.05);
        _a1 = 1.0 / (1.0 + g * (g + _k));
        _a2 = g * _a1;
        _a3 = g * _a2;
    }
    // Returns the low-pass output; `high` gets the high-pass one.
    double Process(double input, double& high) {
        double v3 = input - _ic2;
        double v1 = _a1 * _ic1 + _a2 * v3;
        double v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
        _ic1 = 2.0 * v1 - _ic1;
        _ic2 = 2.0 * v2 - _ic2;
        high = input - _k * v1 - v2;
        return v2;
    }

  private:
    double _k = 1.0, _a1 = 0.0, _a2 = 0.0, _a3 = 0.0;
    double _ic1 = 0.0, _ic2 = 0.0;
};

// Attack, decay to the sustain level, release at the end; worked out step by step, sample by
// sample, as the exponentials are too dear to take anew for every sample.
class Envelope {
  public:
    Envelope(const SynthLayer& layer, int sampleRate)
        : _layer(layer),
          _sampleRate(sampleRate),
          _fallStep(layer.decay > 0.0 ? std::exp(-4.0 / (layer.decay * sampleRate)) : 0.0) {}

    double Next(size_t index) {
        const double t = static_cast<double>(index) / _sampleRate;
        double level;
        if (_layer.attack > 0.0 && t < _layer.attack) {
            level = t / _layer.attack;
        } else {
            // Decay falls most of the way to the sustain level within `decay` seconds.
            level = _layer.sustain + (1.0 - _layer.sustain) * _fall;
            _fall *= _fallStep;
        }
        const double untilEnd = _layer.length - t;
        if (_layer.release > 0.0 && untilEnd < _layer.release) {
            level *= std::max(untilEnd, 0.0) / _layer.release;
        }
        return level;
    }

  private:
    const SynthLayer& _layer;
    int _sampleRate;
    double _fallStep;
    double _fall = 1.0;
};

}  // namespace

std::vector<float> Synthesiser::RenderLayer(const SynthLayer& layer, int sampleRate) {
    const auto count = static_cast<size_t>(std::max(0.0, layer.length) * sampleRate);
    std::vector<float> out(count);
    if (count == 0) {
        return out;
    }
    Noise noise(layer.seed);
    Filter lowpass;
    Filter highpass;
    const bool hasLowpass = layer.lowpass > 0.0;
    const bool hasHighpass = layer.highpass > 0.0;
    if (hasHighpass) {
        highpass.Set(layer.highpass, 0.707, sampleRate);
    }
    const double startFrequency = std::max(layer.frequency, 0.0);
    const double endFrequency = layer.frequencyEnd > 0.0 ? layer.frequencyEnd : startFrequency;
    // Glides are exponential: a fixed ratio from one sample to the next.
    const double glide = startFrequency > 0.0
                             ? std::exp(std::log(endFrequency / startFrequency) / static_cast<double>(count))
                             : 1.0;
    const double lowpassEnd = layer.lowpassEnd > 0.0 ? layer.lowpassEnd : layer.lowpass;
    const bool lowpassGlides = hasLowpass && lowpassEnd != layer.lowpass;
    const double lowpassSweep = hasLowpass ? std::log(lowpassEnd / layer.lowpass) : 0.0;
    if (hasLowpass) {
        lowpass.Set(layer.lowpass, layer.resonance, sampleRate);
    }
    Envelope envelope(layer, sampleRate);
    double phase = 0.0;
    double held = noise.Next();
    double glidingFrequency = startFrequency;
    double vibrato = 1.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        if (layer.vibratoDepth > 0.0 && i % kFilterStep == 0) {
            vibrato = std::exp2(layer.vibratoDepth / 12.0 * std::sin(kTwoPi * layer.vibratoRate * t));
        }
        const double frequency = glidingFrequency * vibrato;
        glidingFrequency *= glide;
        const double step = std::min(frequency / sampleRate, 0.5);
        double value = 0.0;
        switch (layer.wave) {
            case Waveform::Sine:
                value = Sine(phase);
                break;
            case Waveform::Square:
                value = phase < layer.duty ? 1.0 : -1.0;
                value += PolyBlep(phase, step);
                value -= PolyBlep(std::fmod(phase + 1.0 - layer.duty, 1.0), step);
                break;
            case Waveform::Saw:
                value = 2.0 * phase - 1.0 - PolyBlep(phase, step);
                break;
            case Waveform::Triangle:
                value = 1.0 - 4.0 * std::abs(phase - 0.5);
                break;
            case Waveform::Noise:
                if (frequency <= 0.0) {
                    value = noise.Next();
                } else {
                    if (phase + step >= 1.0) {
                        held = noise.Next();
                    }
                    value = held;
                }
                break;
        }
        phase += step;
        if (phase >= 1.0) {
            phase -= 1.0;
        }
        double high = 0.0;
        if (hasLowpass) {
            if (lowpassGlides && i % kFilterStep == 0) {
                lowpass.Set(layer.lowpass * std::exp(lowpassSweep * t / layer.length), layer.resonance,
                            sampleRate);
            }
            value = lowpass.Process(value, high);
        }
        if (hasHighpass) {
            highpass.Process(value, high);
            value = high;
        }
        out[i] = static_cast<float>(value * envelope.Next(i) * layer.gain);
    }
    return out;
}

namespace {
// Where saturation begins, and how much room it has above that: at most -0.45 dB full scale.
constexpr double kKnee = 0.7;
constexpr double kSoft = 0.25;
}  // namespace

std::vector<float> Synthesiser::Render(const SynthClip& clip, int sampleRate) {
    const auto count = static_cast<size_t>(std::max(0.0, clip.length) * sampleRate);
    std::vector<double> mix(count, 0.0);
    if (count == 0) {
        return {};
    }
    for (const SynthLayer& layer : clip.layers) {
        std::vector<float> part = RenderLayer(layer, sampleRate);
        auto offset = static_cast<int64_t>(std::llround(layer.start * sampleRate));
        for (size_t i = 0; i < part.size(); ++i) {
            int64_t at = offset + static_cast<int64_t>(i);
            if (clip.loop) {
                at %= static_cast<int64_t>(count);
            } else if (at >= static_cast<int64_t>(count)) {
                break;
            }
            if (at >= 0) {
                mix[static_cast<size_t>(at)] += part[i];
            }
        }
    }
    if (clip.echoDelay > 0.0 && clip.echoFeedback > 0.0) {
        const auto delay = static_cast<size_t>(clip.echoDelay * sampleRate);
        const std::vector<double> dry = mix;
        // A looping clip echoes round its end; a second pass lets those repeats in at the start.
        const int passes = clip.loop ? 2 : 1;
        for (int pass = 0; pass < passes && delay > 0 && delay < count; ++pass) {
            for (size_t i = 0; i < count; ++i) {
                if (i >= delay) {
                    mix[i] = dry[i] + mix[i - delay] * clip.echoFeedback;
                } else if (clip.loop) {
                    mix[i] = dry[i] + mix[i + count - delay] * clip.echoFeedback;
                }
            }
        }
    }
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) {
        // Gentle saturation instead of hard clipping where layers pile up; it never quite
        // reaches full scale, so a clip keeps some headroom for the mix.
        double value = mix[i] * clip.gain;
        out[i] = static_cast<float>(
            std::abs(value) < kKnee
                ? value
                : std::copysign(kKnee + kSoft * std::tanh((std::abs(value) - kKnee) / kSoft), value));
    }
    if (!clip.loop) {
        // Short fades so a clip never starts or ends in a click: a layer that starts at full
        // swing (a noise burst, a square wave) rises over two milliseconds.
        size_t fadeIn = std::min(count, static_cast<size_t>(0.002 * sampleRate));
        for (size_t i = 0; i < fadeIn; ++i) {
            out[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
        }
        size_t fade = std::min(count, static_cast<size_t>(0.004 * sampleRate));
        for (size_t i = 0; i < fade; ++i) {
            out[count - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }
    return out;
}

}  // namespace morvale::platform
