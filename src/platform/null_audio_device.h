#pragma once

#include <memory>

#include "platform/audio_device.h"

namespace morvale::platform {

// Makes null outputs: no sound, only a record of what was asked for.
class NullAudioDevice : public AudioDevice {
  public:
    std::unique_ptr<AudioOutput> CreateOutput() override;
};

}  // namespace morvale::platform
