/*
 * Holds a sound's samples, rendering them on the first request and keeping them for later calls.
 */
#include "platform/audio_clip.h"

namespace morvale::platform {

// _length is declared before _samples, so the size is read before the move: 22050 samples at 44100
// give 0.5.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : _name(std::move(name)),
      _sampleRate(sampleRate),
      _length(sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0),
      _samples(std::move(samples)) {
    std::call_once(_rendered, [] {});
}

const std::vector<float>& AudioClip::samples() const {
    std::call_once(_rendered, [this] {
        if (_render) {
            _samples = _render();
        }
    });
    return _samples;
}

}  // namespace morvale::platform
