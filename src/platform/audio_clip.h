#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace morvale::platform {

// A sound: mono samples in [-1, 1] at a sample rate. The samples are made the first time they
// are asked for, so a run that never plays a clip (headless, with the null output) never pays
// for making it; its length is known from the start.
class AudioClip {
  public:
    using Renderer = std::function<std::vector<float>()>;

    AudioClip(std::string name, int sampleRate, double length, Renderer render)
        : _name(std::move(name)), _sampleRate(sampleRate), _length(length), _render(std::move(render)) {}
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return _name; }
    int sampleRate() const { return _sampleRate; }
    // In seconds.
    double length() const { return _length; }
    // Safe from any thread: the first caller makes them, others wait for it.
    const std::vector<float>& samples() const;

  private:
    std::string _name;
    int _sampleRate = 44100;
    double _length = 0.0;
    Renderer _render;
    mutable std::once_flag _rendered;
    mutable std::vector<float> _samples;
};

}  // namespace morvale::platform
