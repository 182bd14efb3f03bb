#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/audio_output.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/routine_handle.h"

namespace morvale {

namespace platform {
class SoundBank;
}

// A named single clip.
struct Sound {
    std::string id;
    std::shared_ptr<const platform::AudioClip> clip;
    float volume = 1.0f;
};

// A named group of clips played in turn, so repeated effects (shots, impacts) vary.
struct Sounds {
    std::string id;
    std::vector<std::shared_ptr<const platform::AudioClip>> clips;
    float volume = 1.0f;
    // The next clip to play.
    int32_t index = 0;
};

// Plays every sound of the game by name and runs the music: a short intro, then the planning
// loop between waves, and the wave loop while a wave runs. Effects and music follow the
// player's switches in the save game.
//
// What it plays is editor data: when nothing was set before it wakes, it takes the game's own
// sounds (assets/sounds.json) and outputs from the installed audio device, and the desert's
// wind ("desert-wind") loops on its ambience output from the first frame; the storm's
// ("desert-storm") loops on its own output while a wave runs, when the storm is down.
class SoundManager : public platform::Component {
  public:
    static platform::Ref<SoundManager> Instance;
    // Set for a run that no one hears (the headless program, whose silent outputs' records no
    // one reads): it takes none of the game's sounds, so every sound plays nothing.
    static bool unheard;

    std::unique_ptr<platform::AudioOutput> soundSource;
    std::unique_ptr<platform::AudioOutput> loopingSource;
    std::unique_ptr<platform::AudioOutput> musicSource;
    std::unique_ptr<platform::AudioOutput> mainDesertSource;
    std::unique_ptr<platform::AudioOutput> desertStormSource;
    std::vector<Sound> sounds;
    std::vector<Sounds> soundsRoundRobin;
    std::shared_ptr<const platform::AudioClip> musicIntro;
    std::shared_ptr<const platform::AudioClip> musicPlan;
    std::shared_ptr<const platform::AudioClip> musicWave;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // The game goes quiet while in the background and comes back where it was.
    void OnApplicationPause(bool paused) override;

    // Nothing while effects are off or when no sound of that id has a clip. Looping replaces
    // whatever looped before.
    void PlaySoundClip(std::string_view id, bool looping = false);
    void PlayRoundRobinClip(std::string_view id);
    void StopLoopingClip();

    void CheckSoundSettings();
    void SetGameMusic();

    bool soundOn() const { return _soundOn; }
    bool musicOn() const { return _musicOn; }
    // Whether `id` names a round-robin group rather than a single sound.
    bool IsRoundRobin(std::string_view id) const;

    // Fills the sounds, groups and music from a sound bank; music under the names
    // "music-intro", "music-plan" and "music-wave".
    void Load(const platform::SoundBank& bank);
    // The game's own sounds, read once from the built-in assets/sounds.json.
    static const platform::SoundBank& GameSounds();

  private:
    // "Data.Loaded" comes again as the scene settles: the music already going goes on.
    void OnDataLoaded();
    void ReadSwitches();
    void ApplyMutes();
    void SetUpAmbience(platform::AudioOutput* output, std::string_view id) const;
    void OnWaveStart();
    void OnWaveEnd();
    platform::Routine SwitchToPlanMusic(float seconds);

    bool _soundOn = true;
    bool _musicOn = true;
    // Between "Wave.Start" and "Wave.End".
    bool _waveActive = false;
    bool _paused = false;
    // Whether the music of the current phase was started (for a wave or between waves), and not
    // since stopped by the music switch.
    bool _musicStarted = false;
    bool _musicStartedForWave = false;
    platform::RoutineHandle _switchToPlan;
};

}  // namespace morvale
