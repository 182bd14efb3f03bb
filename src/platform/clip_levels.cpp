/*
 * Reduces a buffer of samples to a few figures. Measure takes the peak from the samples and the
 * loudness as the maximum of LoudnessCurve over 50 ms windows; after that a looping clip gets only
 * its seam step, any other clip only its two edge slopes. Empty input or a rate that is not
 * positive leaves the defaults.
 */
#include "platform/clip_levels.h"

#include <algorithm>
#include <cmath>

namespace morvale::platform {
namespace {

constexpr double kSilence = -120.0;

double Decibels(double rms) {
    // The threshold meets the floor exactly, 20 * log10(1e-6) = -120, and keeps zero away from the
    // logarithm.
    return rms > 1e-6 ? 20.0 * std::log10(rms) : kSilence;
}

double Rms(const std::vector<float>& samples, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// The steepest rise from silence within the first `span` samples, counted from `edge` inwards.
template <typename Index>
double Slope(const std::vector<float>& samples, size_t span, Index at) {
    // Each sample is divided by its distance from the edge as a fraction of the span. With a span
    // of 44, a sample of 0.5 counts as 22 at i = 0 but as 0.5 at i = 43.
    double slope = 0.0;
    for (size_t i = 0; i < span; ++i) {
        slope = std::max(slope,
                         std::abs(samples[at(i)]) * static_cast<double>(span) / static_cast<double>(i + 1));
    }
    return slope;
}

}  // namespace

ClipLevels ClipLevels::Measure(const std::vector<float>& samples, int sampleRate, bool loop) {
    ClipLevels levels;
    if (samples.empty() || sampleRate <= 0) {
        return levels;
    }
    for (float sample : samples) {
        levels.peak = std::max(levels.peak, static_cast<double>(std::abs(sample)));
    }
    for (double value : LoudnessCurve(samples, sampleRate, 0.05)) {
        levels.loudness = std::max(levels.loudness, value);
    }
    if (loop) {
        levels.seamStep = std::abs(samples.back() - samples.front());
        return levels;
    }
    // One sample at least, for rates below 1000, and no more than the clip has, so that `last - i`
    // cannot run below zero.
    const size_t millisecond = std::min(samples.size(), static_cast<size_t>(std::max(1, sampleRate / 1000)));
    const size_t last = samples.size() - 1;
    levels.startSlope = Slope(samples, millisecond, [](size_t i) { return i; });
    levels.endSlope = Slope(samples, millisecond, [last](size_t i) { return last - i; });
    return levels;
}

std::vector<double> ClipLevels::LoudnessCurve(const std::vector<float>& samples, int sampleRate,
                                              double window) {
    std::vector<double> curve;
    // At 48000 Hz a window of 0.05 s is 2400 samples. The minimum of one keeps the loop below
    // advancing.
    const auto size = static_cast<size_t>(std::max(1.0, window * sampleRate));
    for (size_t from = 0; from < samples.size(); from += size) {
        // The last window may be shorter and is averaged over its own length.
        curve.push_back(Decibels(Rms(samples, from, std::min(samples.size(), from + size))));
    }
    return curve;
}

}  // namespace morvale::platform
