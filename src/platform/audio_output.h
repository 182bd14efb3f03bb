#pragma once

#include <memory>

#include "platform/audio_clip.h"

namespace morvale::platform {

// One place sound comes out of, as a speaker in the scene: a voice that plays its `clip` (once
// or looping) and any number of one-shots on top that overlap freely.
//
// Muting cuts the one-shots that sound and silences the voice, which keeps its place so that
// unmuting lets it be heard again; one-shots asked for while muted are dropped.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    // 0 to 1, for the voice.
    float volume = 1.0f;

    // Plays `clip` from its start on the voice (with `loop`), replacing what the voice played.
    virtual void Play() = 0;
    // Stops the voice; one-shots play on.
    virtual void Stop() = 0;
    // Plays a clip once at `volume` (0 to 1) on top of whatever sounds.
    virtual void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) = 0;
    virtual bool isPlaying() const = 0;

    bool mute() const { return _mute; }
    void SetMute(bool mute);

  protected:
    virtual void MuteChanged() = 0;

  private:
    bool _mute = false;
};

}  // namespace morvale::platform
