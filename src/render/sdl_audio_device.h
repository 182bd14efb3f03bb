#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_device.h"

namespace morvale::render {

// The sound card through SDL2_mixer. Each output gets a channel of its own for its voice; the
// one-shots of all outputs share the other channels. Without a sound card (or with
// SDL_AUDIODRIVER=dummy) the game is silent: the outputs it hands out play nothing.
class SdlAudioDevice : public platform::AudioDevice {
  public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool isOpen() const;
    // Why the card did not open (empty when it did).
    const std::string& openError() const { return _openError; }
    std::unique_ptr<platform::AudioOutput> CreateOutput() override;
    void Prepare(std::vector<std::shared_ptr<const platform::AudioClip>> clips) override;

  private:
    class Output;
    struct State;

    // Shared with the outputs, which may outlive the device: they go quiet when it closes.
    std::shared_ptr<State> _state;
    bool _subsystemStarted = false;
    std::string _openError;
    std::vector<std::thread> _preparing;
    std::atomic<bool> _closing{false};
};

}  // namespace morvale::render
