#pragma once

#include <string>
#include <vector>

#include "platform/audio_output.h"

namespace morvale::platform {

// An output that plays nothing and records what it was asked to play. It has no clock: a
// one-shot counts as sounding until the output is muted, and the voice until it is stopped.
class NullAudioOutput : public AudioOutput {
  public:
    struct Played {
        std::string clip;
        float volume = 1.0f;
        bool oneShot = false;
        bool loop = false;
        // Played while muted: a voice that sounds silently.
        bool muted = false;
    };

    void Play() override;
    void Stop() override;
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) override;
    bool isPlaying() const override { return _playing; }

    // Everything asked for, in order (one-shots dropped while muted are not in it).
    const std::vector<Played>& played() const { return _played; }
    // The clips one could hear now: the unmuted voice and the one-shots since the last mute.
    std::vector<std::string> Audible() const;
    void ClearRecord() { _played.clear(); }

  protected:
    void MuteChanged() override;

  private:
    std::vector<Played> _played;
    std::vector<std::string> _soundingOneShots;
    bool _playing = false;
};

}  // namespace morvale::platform
