#pragma once

#include <cstddef>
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

    // At least the last kKept of the plays and one-shots are remembered (more are kept until the
    // record is trimmed), so a long headless game holds a bounded record.
    static constexpr size_t kKept = 1024;

    // What was asked for, in order (one-shots dropped while muted are not in it): the latest.
    const std::vector<Played>& played() const { return _played; }
    // The clips one could hear now: the unmuted voice and the one-shots since the last mute
    // (the latest of them).
    std::vector<std::string> Audible() const;
    void ClearRecord() { _played.clear(); }

  protected:
    void MuteChanged() override;

  private:
    // Drops the oldest entries once the record holds twice what it keeps.
    template <class T>
    static void Trim(std::vector<T>& record) {
        if (record.size() >= 2 * kKept) {
            record.erase(record.begin(), record.end() - static_cast<std::ptrdiff_t>(kKept));
        }
    }

    std::vector<Played> _played;
    std::vector<std::string> _soundingOneShots;
    bool _playing = false;
};

}  // namespace morvale::platform
