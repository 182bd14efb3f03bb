// The game's own sounds, checked by measure since nobody listens on a build machine: none clips,
// none clicks where it starts or stops, they sit within one loudness range, and the sounds heard
// most often (shots, impacts, taps) are among the quietest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/sound_manager.h"
#include "platform/audio_clip.h"
#include "platform/clip_levels.h"
#include "platform/sound_bank.h"

namespace morvale {
namespace {

using platform::ClipLevels;

struct Heard {
    std::string id;
    std::shared_ptr<const platform::AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    ClipLevels levels;
    // What reaches the ear: the clip's loudness at the volume it is played at.
    double played() const { return levels.loudness + 20.0 * std::log10(std::max(volume, 1e-3f)); }
};

std::vector<Heard> EverythingTheGamePlays() {
    const platform::SoundBank& bank = SoundManager::GameSounds();
    std::vector<Heard> heard;
    auto add = [&](const std::string& id, const std::shared_ptr<const platform::AudioClip>& clip,
                   float volume) {
        const bool loop = bank.parameters.at(clip->name()).loop;
        heard.push_back(
            {id, clip, volume, loop, ClipLevels::Measure(clip->samples(), clip->sampleRate(), loop)});
    };
    for (const auto& sound : bank.sounds) {
        add(sound.id, sound.clip, sound.volume);
    }
    for (const auto& group : bank.groups) {
        for (const auto& clip : group.clips) {
            add(group.id, clip, group.volume);
        }
    }
    for (const auto& [name, clip] : bank.music) {
        add(name, clip, 1.0f);
    }
    return heard;
}

const std::vector<Heard>& Sounds() {
    static const std::vector<Heard> heard = EverythingTheGamePlays();
    return heard;
}

bool IsMusic(const Heard& sound) {
    return sound.id.rfind("music-", 0) == 0;
}
// The loops under everything (the wind, the storm, the hammering of a building site).
bool IsBed(const Heard& sound) {
    return sound.loop && !IsMusic(sound);
}

TEST(GameSounds, NothingClipsAndNothingClicksAtItsEdges) {
    ASSERT_FALSE(Sounds().empty());
    for (const Heard& sound : Sounds()) {
        SCOPED_TRACE(sound.clip->name());
        EXPECT_LE(sound.levels.peak, 0.97);
        if (sound.loop) {
            EXPECT_LE(sound.levels.seamStep, 0.05);
        } else {
            EXPECT_LE(sound.levels.startSlope, 1.0);
            EXPECT_LE(sound.levels.endSlope, 1.0);
        }
    }
}

TEST(GameSounds, EffectsSitWithinOneLoudnessRangeAndTheFrequentOnesAreQuiet) {
    std::vector<double> effects;
    for (const Heard& sound : Sounds()) {
        if (!IsMusic(sound) && !IsBed(sound)) {
            effects.push_back(sound.played());
        }
    }
    std::sort(effects.begin(), effects.end());
    const double median = effects[effects.size() / 2];
    for (const Heard& sound : Sounds()) {
        SCOPED_TRACE(sound.clip->name());
        if (IsBed(sound)) {
            EXPECT_LT(sound.played(), median);
        } else if (!IsMusic(sound)) {
            EXPECT_NEAR(sound.played(), median, 12.0);
        }
    }
    // Heard many times a second in a wave, or at every press.
    const std::vector<std::string> frequent = {"tower-basic-attack", "tower-gunner-attack",
                                               "bullet-impact",      "ui-popup-open",
                                               "ui-popup-close",     "ui-popup-confirm"};
    for (const Heard& sound : Sounds()) {
        if (std::find(frequent.begin(), frequent.end(), sound.id) != frequent.end()) {
            SCOPED_TRACE(sound.clip->name());
            EXPECT_LT(sound.played(), median);
        }
    }
}

TEST(ClipLevels, AClickShowsAtTheEdgeAFadeDoesNot) {
    const int rate = 1000 * 10;
    std::vector<float> abrupt(rate / 10, 0.5f);
    std::vector<float> faded = abrupt;
    for (size_t i = 0; i < 20; ++i) {
        faded[i] *= static_cast<float>(i) / 20.0f;
        faded[faded.size() - 1 - i] *= static_cast<float>(i) / 20.0f;
    }
    ClipLevels click = ClipLevels::Measure(abrupt, rate, false);
    ClipLevels fade = ClipLevels::Measure(faded, rate, false);
    EXPECT_GT(click.startSlope, 4.0);
    EXPECT_GT(click.endSlope, 4.0);
    EXPECT_LE(fade.startSlope, 1.0);
    EXPECT_LE(fade.endSlope, 1.0);
    EXPECT_NEAR(click.loudness, 20.0 * std::log10(0.5), 0.01);
    EXPECT_DOUBLE_EQ(click.peak, 0.5);
}

}  // namespace
}  // namespace morvale
