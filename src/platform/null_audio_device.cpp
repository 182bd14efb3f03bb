/*
 * Hands each caller a new silent output of its own to keep.
 */
#include "platform/null_audio_device.h"

#include "platform/null_audio_output.h"

namespace morvale::platform {

std::unique_ptr<AudioOutput> NullAudioDevice::CreateOutput() {
    return std::make_unique<NullAudioOutput>();
}

}  // namespace morvale::platform
