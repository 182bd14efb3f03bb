#pragma once

#include <vector>

namespace morvale::platform {

// What a clip sounds like, in numbers a person can check without listening: how close it comes
// to full scale, how loud it is where it is loudest, and how abruptly it starts and stops.
struct ClipLevels {
    // The largest sample, 0 to 1.
    double peak = 0.0;
    // dB below full scale of the loudest 50 ms (root mean square); -120 for silence.
    double loudness = -120.0;
    // How steeply the clip rises out of silence at its start and falls into it at its end, in
    // full scales per millisecond: a fade of a millisecond or more stays at 1 or below, a clip
    // that starts or stops mid-swing (a click) goes far above. Looping clips have no edges; for
    // them `seamStep` is the jump from their last sample back to their first.
    double startSlope = 0.0;
    double endSlope = 0.0;
    double seamStep = 0.0;

    static ClipLevels Measure(const std::vector<float>& samples, int sampleRate, bool loop);
    // Loudness of each `window` seconds, in dB below full scale, one value per window.
    static std::vector<double> LoudnessCurve(const std::vector<float>& samples, int sampleRate,
                                             double window);
};

}  // namespace morvale::platform
