/*
 * Keeps one process-wide device pointer, which it does not own, and falls back to a shared null
 * device while none is set.
 */
#include "platform/audio_device.h"

#include "platform/null_audio_device.h"

namespace morvale::platform {
namespace {

AudioDevice* installed = nullptr;

}  // namespace

void AudioDevice::Install(AudioDevice* device) {
    installed = device;
}

// Uninstalling a device that was already replaced leaves its successor in place.
void AudioDevice::Uninstall(AudioDevice* device) {
    if (installed == device) {
        installed = nullptr;
    }
}

AudioDevice& AudioDevice::Current() {
    if (installed != nullptr) {
        return *installed;
    }
    static NullAudioDevice silence;
    return silence;
}

}  // namespace morvale::platform
