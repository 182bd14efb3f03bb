/*
 * Plays effects as one-shots or on a looping output, and moves the music between intro, planning
 * loop and wave loop. Awake claims the instance, creates absent outputs, loads the sounds if none
 * were set, fills the ambience outputs and hands the clips to the device to prepare. From then on
 * events drive it: settings and data events refresh the switches, then the mutes, then the music,
 * while wave events flip _waveActive, from which SetGameMusic picks the clip. An output that is
 * switched off or paused is muted, not stopped.
 */
#include "core/sound_manager.h"
#include "core/settings_seam.h"

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/singleton.h"
#include "platform/audio_device.h"
#include "platform/sound_bank.h"
#include "platform/wait.h"

namespace morvale {

// The bytes of assets/sounds.json, built into the program.
std::string_view BuiltInSounds();

platform::Ref<SoundManager> SoundManager::Instance;
bool SoundManager::unheard = false;

const platform::SoundBank& SoundManager::GameSounds() {
    // Reading makes no samples: every clip is synthesised the first time it plays.
    static const platform::SoundBank bank = platform::SoundBank::Read(BuiltInSounds());
    return bank;
}

// Replaces the earlier lists and starts each group at its first clip. A music name the bank lacks
// leaves a null pointer, which SetGameMusic tolerates for the intro by skipping it.
void SoundManager::Load(const platform::SoundBank& bank) {
    sounds.clear();
    soundsRoundRobin.clear();
    for (const auto& single : bank.sounds) {
        sounds.push_back({single.id, single.clip, single.volume});
    }
    for (const auto& group : bank.groups) {
        soundsRoundRobin.push_back({group.id, group.clips, group.volume, 0});
    }
    auto music = [&bank](std::string_view name) -> std::shared_ptr<const platform::AudioClip> {
        auto it = bank.music.find(name);
        return it == bank.music.end() ? nullptr : it->second;
    };
    musicIntro = music("music-intro");
    musicPlan = music("music-plan");
    musicWave = music("music-wave");
}

void SoundManager::Awake() {
    // A duplicate leaves before it creates outputs or loads sounds.
    if (!SetupSingleton(this, Instance, false)) {
        return;
    }
    platform::AudioDevice& device = platform::AudioDevice::Current();
    for (auto* output : {&soundSource, &loopingSource, &musicSource, &mainDesertSource, &desertStormSource}) {
        // Outputs assigned before waking are kept.
        if (!*output) {
            *output = device.CreateOutput();
        }
    }
    if (!unheard && sounds.empty() && soundsRoundRobin.empty() && !musicPlan) {
        Load(GameSounds());
    }
    // Must follow both the creation of the outputs and Load, because it looks the id up in sounds
    // and writes to the output.
    SetUpAmbience(mainDesertSource.get(), "desert-wind");
    SetUpAmbience(desertStormSource.get(), "desert-storm");
    // The music first: it is long, and the intro plays at once.
    std::vector<std::shared_ptr<const platform::AudioClip>> clips{musicIntro, musicPlan, musicWave};
    for (const Sound& sound : sounds) {
        clips.push_back(sound.clip);
    }
    for (const Sounds& group : soundsRoundRobin) {
        clips.insert(clips.end(), group.clips.begin(), group.clips.end());
    }
    device.Prepare(std::move(clips));
}

void SoundManager::SetUpAmbience(platform::AudioOutput* output, std::string_view id) const {
    // A clip set beforehand wins over the one found by id.
    if (output == nullptr || output->clip) {
        return;
    }
    for (const Sound& sound : sounds) {
        if (sound.id == id) {
            output->clip = sound.clip;
            output->volume = sound.volume;
            output->loop = true;
            return;
        }
    }
}

void SoundManager::Start() {
    // The wind starts whatever _soundOn says; ApplyMutes silences it, so switching effects on
    // needs no restart.
    if (mainDesertSource && mainDesertSource->clip && !mainDesertSource->isPlaying()) {
        mainDesertSource->Play();
    }
}

void SoundManager::OnEnable() {
    EventBroker::RegisterEvent(events::kDataLoaded, this, &SoundManager::OnDataLoaded);
    EventBroker::RegisterEvent(events::kSettingsChanged, this, &SoundManager::CheckSoundSettings);
    EventBroker::RegisterEvent(events::kWaveStart, this, &SoundManager::OnWaveStart);
    EventBroker::RegisterEvent(events::kWaveEnd, this, &SoundManager::OnWaveEnd);
}

void SoundManager::OnDisable() {
    EventBroker::UnregisterEvent(events::kDataLoaded, this, &SoundManager::OnDataLoaded);
    EventBroker::UnregisterEvent(events::kSettingsChanged, this, &SoundManager::CheckSoundSettings);
    EventBroker::UnregisterEvent(events::kWaveStart, this, &SoundManager::OnWaveStart);
    EventBroker::UnregisterEvent(events::kWaveEnd, this, &SoundManager::OnWaveEnd);
}

void SoundManager::PlaySoundClip(std::string_view id, bool looping) {
    if (!_soundOn) {
        return;
    }
    for (const Sound& sound : sounds) {
        if (sound.id != id) {
            continue;
        }
        if (!sound.clip) {
            return;
        }
        if (looping) {
            if (loopingSource) {
                loopingSource->clip = sound.clip;
                loopingSource->loop = true;
                loopingSource->volume = sound.volume;
                loopingSource->Play();
            }
        } else if (soundSource) {
            soundSource->PlayOneShot(sound.clip, sound.volume);
        }
        return;
    }
}

void SoundManager::PlayRoundRobinClip(std::string_view id) {
    if (!_soundOn) {
        return;
    }
    for (Sounds& group : soundsRoundRobin) {
        if (group.id != id) {
            continue;
        }
        if (group.clips.empty()) {
            return;
        }
        // The lists are public and can be changed from outside, so the index is checked before it
        // is used.
        if (group.index < 0 || group.index >= static_cast<int32_t>(group.clips.size())) {
            group.index = 0;
        }
        const auto& clip = group.clips[static_cast<size_t>(group.index)];
        if (clip && soundSource) {
            soundSource->PlayOneShot(clip, group.volume);
        }
        // Advances even when the clip was null, so one empty entry cannot block the group. With
        // three clips the index runs 0, 1, 2, 0.
        group.index = (group.index + 1) % static_cast<int32_t>(group.clips.size());
        return;
    }
}

void SoundManager::StopLoopingClip() {
    if (loopingSource) {
        loopingSource->Stop();
        loopingSource->clip = nullptr;
    }
}

bool SoundManager::IsRoundRobin(std::string_view id) const {
    for (const Sounds& group : soundsRoundRobin) {
        if (group.id == id) {
            return true;
        }
    }
    return false;
}

void SoundManager::CheckSoundSettings() {
    // The switches are read first because both later steps depend on them. Unlike OnDataLoaded,
    // this restarts the music even when the right one is already going.
    ReadSwitches();
    ApplyMutes();
    SetGameMusic();
}

void SoundManager::OnDataLoaded() {
    // Compares the phase the music was started for with the current one, so music left over from
    // the other phase does not count as going.
    const bool going = _musicStarted && _musicStartedForWave == _waveActive;
    ReadSwitches();
    ApplyMutes();
    // Starting the intro again a quarter of a second after it began would only stutter.
    if (!going || !_musicOn) {
        // Also reached when music is off, to clear _musicStarted; the next call with music on then
        // starts it afresh.
        SetGameMusic();
    }
}

void SoundManager::ReadSwitches() {
    // Without installed settings the switches keep their last values.
    if (const SettingsSeam* settings = SettingsSeam::Current()) {
        _soundOn = settings->AllowSound();
        _musicOn = settings->AllowMusic();
    }
}

void SoundManager::ApplyMutes() {
    if (musicSource) {
        // Pause and switch are kept apart, so coming back from the background does not unmute
        // music the player turned off.
        musicSource->SetMute(!_musicOn || _paused);
    }
    for (auto* output : {&soundSource, &loopingSource, &mainDesertSource, &desertStormSource}) {
        if (*output) {
            (*output)->SetMute(!_soundOn || _paused);
        }
    }
}

void SoundManager::OnApplicationPause(bool paused) {
    _paused = paused;
    ApplyMutes();
}

void SoundManager::SetGameMusic() {
    if (!_musicOn || !musicSource) {
        _musicStarted = false;
        return;
    }
    _musicStarted = true;
    _musicStartedForWave = _waveActive;
    musicSource->loop = true;
    // A switch still waiting from the last intro would otherwise call Play in the middle of the
    // wave music.
    StopCoroutine(_switchToPlan);
    if (_waveActive) {
        musicSource->clip = musicWave;
        musicSource->Play();
        return;
    }
    // The planning clip is set now but stays silent: the intro plays over the stopped output as a
    // one-shot, and SwitchToPlanMusic starts the loop after the intro's length, or after a wait of
    // 0 seconds without an intro.
    musicSource->clip = musicPlan;
    musicSource->Stop();
    if (musicIntro) {
        musicSource->PlayOneShot(musicIntro, 1.0f);
    }
    _switchToPlan =
        StartCoroutine(SwitchToPlanMusic(musicIntro ? static_cast<float>(musicIntro->length()) : 0.0f));
}

platform::Routine SoundManager::SwitchToPlanMusic(float seconds) {
    co_await platform::WaitForSeconds(seconds);
    // Checked again because the output is public and may have been reset during the wait.
    if (musicSource) {
        musicSource->Play();
    }
}

void SoundManager::OnWaveStart() {
    // Set before SetGameMusic, which reads it to choose the wave clip.
    _waveActive = true;
    SetGameMusic();
    // The storm comes down over the strip for the wave: its roar lasts as long as it does. The
    // effects switch mutes it like every other effect.
    if (desertStormSource && desertStormSource->clip && !desertStormSource->isPlaying()) {
        desertStormSource->Play();
    }
}

void SoundManager::OnWaveEnd() {
    _waveActive = false;
    SetGameMusic();
    if (desertStormSource) {
        desertStormSource->Stop();
    }
}

}  // namespace morvale
