#pragma once

#include <vector>

#include "platform/synth_clip.h"

namespace morvale::platform {

// Turns clip parameters into samples: pure code, the same samples for the same parameters.
class Synthesiser {
  public:
    static constexpr int kSampleRate = 44100;

    // Mono samples in [-1, 1], `clip.length` seconds long.
    static std::vector<float> Render(const SynthClip& clip, int sampleRate = kSampleRate);
    // The layer alone, from its start, before the clip's gain.
    static std::vector<float> RenderLayer(const SynthLayer& layer, int sampleRate);
};

}  // namespace morvale::platform
