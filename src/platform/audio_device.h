#pragma once

#include <memory>
#include <vector>

#include "platform/audio_output.h"

namespace morvale::platform {

// Where outputs come from: the sound card in the window, a null device that records what was
// played when headless and in tests. The program installs its device before the scenes that
// use it are built and uninstalls it before it goes; with none installed, a null device serves.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    virtual std::unique_ptr<AudioOutput> CreateOutput() = 0;
    // The clips that will play: a device that sounds may make their samples ahead, in the
    // background, so the first play of a long one does not stall a frame.
    virtual void Prepare(std::vector<std::shared_ptr<const AudioClip>> clips) { (void)clips; }

    // Installs a device for as long as it lives.
    class Installation {
      public:
        explicit Installation(AudioDevice* device) : _device(device) { Install(device); }
        ~Installation() { Uninstall(_device); }
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;

      private:
        AudioDevice* _device;
    };

    static void Install(AudioDevice* device);
    // Only the installed one uninstalls.
    static void Uninstall(AudioDevice* device);
    static AudioDevice& Current();
};

}  // namespace morvale::platform
