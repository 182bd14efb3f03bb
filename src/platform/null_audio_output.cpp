/*
 * Notes play requests instead of sounding them; _playing and _soundingOneShots hold the state that
 * Audible reports.
 */
#include "platform/null_audio_output.h"

namespace morvale::platform {

void NullAudioOutput::Play() {
    _playing = clip != nullptr;
    if (clip) {
        // At 2048 entries the oldest 1024 go, and the new one makes 1025.
        Trim(_played);
        _played.push_back({clip->name(), volume, false, loop, mute()});
    }
}

void NullAudioOutput::Stop() {
    _playing = false;
}

void NullAudioOutput::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || mute()) {
        return;
    }
    Trim(_played);
    _played.push_back({oneShot->name(), volumeScale, true, false, false});
    Trim(_soundingOneShots);
    _soundingOneShots.push_back(oneShot->name());
}

std::vector<std::string> NullAudioOutput::Audible() const {
    std::vector<std::string> audible;
    if (mute()) {
        return audible;
    }
    if (_playing && clip) {
        audible.push_back(clip->name());
    }
    audible.insert(audible.end(), _soundingOneShots.begin(), _soundingOneShots.end());
    return audible;
}

void NullAudioOutput::MuteChanged() {
    if (mute()) {
        // Unmuting does not bring these back, while the voice becomes audible again because
        // _playing is left alone.
        _soundingOneShots.clear();
    }
}

}  // namespace morvale::platform
