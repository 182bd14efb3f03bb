#include "render/sdl_audio_device.h"

#include <dlfcn.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "platform/null_audio_output.h"

namespace morvale::render {
namespace {

constexpr int kChunkSize = 1024;
// Enough for the outputs of two scenes at once while one replaces the other.
constexpr int kVoiceChannels = 12;
constexpr int kChannels = 44;
// Copies of one clip that may sound together.
constexpr int kMostAtOnce = 3;

// The ALSA library writes every failed probe of a missing card to stderr (eight lines with no
// card at all). SDL loads it by name; loaded first, its error handler is ours and says nothing:
// the game says in one line of its own that it plays silently.
void QuietAlsaHandler(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    static void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) {
        return;
    }
    if (auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler"))) {
        setHandler(QuietAlsaHandler);
    }
}

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlAudioDevice::State {
    struct Chunk {
        std::vector<int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };

    // The clip in the mixer's format, converted the first time it plays.
    Mix_Chunk* ChunkFor(const std::shared_ptr<const platform::AudioClip>& clip);

    bool open = false;
    int frequency = 44100;
    int channelsOut = 2;
    std::map<std::shared_ptr<const platform::AudioClip>, Chunk> chunks;
    // Which output last started a one-shot on each shared channel, so muting cuts only its own.
    std::array<const void*, kChannels> oneShotOwner{};
    // The voice channels that an output holds; a scene's outputs give theirs back when it goes.
    std::array<bool, kVoiceChannels> voiceTaken{};
};

class SdlAudioDevice::Output : public platform::AudioOutput {
  public:
    Output(std::shared_ptr<State> state, int voice) : _state(std::move(state)), _voice(voice) {}
    ~Output() override {
        if (_state->open) {
            Mix_HaltChannel(_voice);
            CutOneShots();
        }
        _state->voiceTaken[static_cast<size_t>(_voice)] = false;
    }

    void Play() override {
        if (!_state->open) {
            return;
        }
        Mix_HaltChannel(_voice);
        Mix_Chunk* chunk = clip ? _state->ChunkFor(clip) : nullptr;
        if (chunk == nullptr) {
            return;
        }
        Mix_Volume(_voice, mute() ? 0 : MixerVolume(volume));
        Mix_PlayChannel(_voice, chunk, loop ? -1 : 0);
    }

    void Stop() override {
        if (_state->open) {
            Mix_HaltChannel(_voice);
        }
    }

    void PlayOneShot(const std::shared_ptr<const platform::AudioClip>& oneShot, float volumeScale) override {
        if (mute() || !oneShot || !_state->open) {
            return;
        }
        Mix_Chunk* chunk = _state->ChunkFor(oneShot);
        if (chunk == nullptr) {
            return;
        }
        // The volume goes on an idle channel before the clip starts there, so no first buffer
        // sounds at the volume of what played on it before. With every channel busy, or the
        // same clip sounding often enough already (a dozen towers firing at once), the effect is
        // dropped rather than cutting another or piling up into noise.
        int idle = -1;
        int same = 0;
        for (int channel = kVoiceChannels; channel < kChannels; ++channel) {
            if (Mix_Playing(channel) == 0) {
                idle = idle < 0 ? channel : idle;
            } else if (Mix_GetChunk(channel) == chunk) {
                ++same;
            }
        }
        if (idle < 0 || same >= kMostAtOnce) {
            return;
        }
        Mix_Volume(idle, MixerVolume(volumeScale));
        if (Mix_PlayChannel(idle, chunk, 0) == idle) {
            _state->oneShotOwner[static_cast<size_t>(idle)] = this;
        }
    }

    bool isPlaying() const override { return _state->open && Mix_Playing(_voice) != 0; }

  protected:
    void MuteChanged() override {
        if (!_state->open) {
            return;
        }
        Mix_Volume(_voice, mute() ? 0 : MixerVolume(volume));
        if (mute()) {
            CutOneShots();
        }
    }

  private:
    void CutOneShots() {
        for (int channel = kVoiceChannels; channel < kChannels; ++channel) {
            auto& owner = _state->oneShotOwner[static_cast<size_t>(channel)];
            if (owner == this) {
                Mix_HaltChannel(channel);
                owner = nullptr;
            }
        }
    }

    std::shared_ptr<State> _state;
    int _voice;
};

SdlAudioDevice::SdlAudioDevice() : _state(std::make_shared<State>()) {
    QuietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _openError = SDL_GetError();
        return;
    }
    _subsystemStarted = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, kChunkSize) != 0) {
        _openError = Mix_GetError();
        return;
    }
    Uint16 format = 0;
    if (Mix_QuerySpec(&_state->frequency, &format, &_state->channelsOut) == 0 || format != AUDIO_S16SYS ||
        _state->channelsOut < 1) {
        Mix_CloseAudio();
        _openError = "the card offers no 16-bit output";
        return;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kVoiceChannels);
    _state->open = true;
}

SdlAudioDevice::~SdlAudioDevice() {
    _closing = true;
    for (std::thread& thread : _preparing) {
        thread.join();
    }
    if (_state->open) {
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : _state->chunks) {
            Mix_FreeChunk(chunk.chunk);
        }
        _state->chunks.clear();
        Mix_CloseAudio();
        _state->open = false;
    }
    if (_subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::unique_ptr<platform::AudioOutput> SdlAudioDevice::CreateOutput() {
    if (_state->open) {
        for (int voice = 0; voice < kVoiceChannels; ++voice) {
            if (!_state->voiceTaken[static_cast<size_t>(voice)]) {
                _state->voiceTaken[static_cast<size_t>(voice)] = true;
                return std::make_unique<Output>(_state, voice);
            }
        }
    }
    // No card, or every voice taken: this output is silent.
    return std::make_unique<platform::NullAudioOutput>();
}

void SdlAudioDevice::Prepare(std::vector<std::shared_ptr<const platform::AudioClip>> clips) {
    if (!_state->open) {
        return;
    }
    // One background maker at a time; an earlier one (from the last scene) has long finished.
    for (std::thread& thread : _preparing) {
        thread.join();
    }
    _preparing.clear();
    // Only the samples are made here; the mixer's copy is made on the main thread when played.
    _preparing.emplace_back([this, clips = std::move(clips)] {
        for (const auto& clip : clips) {
            if (_closing) {
                return;
            }
            if (clip) {
                clip->samples();
            }
        }
    });
}

bool SdlAudioDevice::isOpen() const {
    return _state->open;
}

Mix_Chunk* SdlAudioDevice::State::ChunkFor(const std::shared_ptr<const platform::AudioClip>& clip) {
    if (auto it = chunks.find(clip); it != chunks.end()) {
        return it->second.chunk;
    }
    const std::vector<float>& samples = clip->samples();
    Chunk& converted = chunks[clip];
    if (samples.empty() || clip->sampleRate() <= 0) {
        return nullptr;
    }
    // Resampled (linearly) to the card's rate and copied to each of its channels.
    const double step = static_cast<double>(clip->sampleRate()) / frequency;
    const auto frames = static_cast<size_t>(static_cast<double>(samples.size()) / step);
    converted.pcm.resize(frames * static_cast<size_t>(channelsOut));
    for (size_t frame = 0; frame < frames; ++frame) {
        double at = frame * step;
        auto index = static_cast<size_t>(at);
        double fraction = at - static_cast<double>(index);
        float next = index + 1 < samples.size() ? samples[index + 1] : samples[index];
        double value = samples[index] * (1.0 - fraction) + next * fraction;
        auto pcm = static_cast<int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
        for (int channel = 0; channel < channelsOut; ++channel) {
            converted.pcm[frame * static_cast<size_t>(channelsOut) + static_cast<size_t>(channel)] = pcm;
        }
    }
    converted.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(converted.pcm.data()),
                                        static_cast<Uint32>(converted.pcm.size() * sizeof(int16_t)));
    return converted.chunk;
}

}  // namespace morvale::render
