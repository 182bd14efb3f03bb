/*
 * Stores the mute flag, then calls MuteChanged only on a real change.
 */
#include "platform/audio_output.h"

namespace morvale::platform {

void AudioOutput::SetMute(bool mute) {
    if (mute != _mute) {
        _mute = mute;
        MuteChanged();
    }
}

}  // namespace morvale::platform
