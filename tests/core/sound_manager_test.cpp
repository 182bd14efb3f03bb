/*
 * Checks which clips the SoundManager plays, on which output, and when it falls silent. One test
 * goes through the game's sound bank itself; the others raise broker events or call the manager,
 * then read the record that each null audio output keeps. The save game's two switches decide
 * whether effects and music may sound, and the manager takes them up when a settings or data event
 * arrives. Music follows the phase: an intro that leads into the planning loop, and a loop of its
 * own during a wave.
 */
#include "core/sound_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/event_broker.h"
#include "core/sound_helper.h"
#include "core/sound_seam.h"
#include "data/data_manager.h"
#include "platform/animation_event.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/null_audio_output.h"
#include "platform/sound_bank.h"

namespace morvale {
namespace {

using platform::NullAudioOutput;

// Every name the game plays, with how it plays.
const std::vector<std::string> kRoundRobin{
    "building-appears",   "building-finished",   "bullet-impact",       "enemy-dies",
    "truck-explodes",     "worker-looting",      "jetman-hit",          "meatball-attacks",
    "punk-attacks",       "jetman-attacks",      "pyroman-attacks",     "truck-attacks",
    "tower-basic-attack", "tower-sniper-attack", "tower-gunner-attack", "tower-bomber-attack"};
// These names must be found in bank.sounds with one clip each; the round-robin names above must be
// found in bank.groups with at least two.
const std::vector<std::string> kSingle{"tower-building",
                                       "bomb-impact",
                                       "truck-hit",
                                       "sfx-nuclear-launch",
                                       "sfx-nuclear-reticle",
                                       "sfx-nuclear-impact",
                                       "tower-deserted",
                                       "tower-destroyed",
                                       "tower-special-ability",
                                       "worker-store-gold",
                                       "ui-wave-start",
                                       "ui-wave-completed",
                                       "ui-wave-failed",
                                       "ui-upgrade-general",
                                       "ui-building-type",
                                       "ui-desert-popup",
                                       "ui-popup-open",
                                       "ui-popup-close",
                                       "ui-popup-open-reward",
                                       "ui-popup-confirm",
                                       "ui-icon-move",
                                       "ui-select-speciality-sniper",
                                       "ui-select-speciality-gunner",
                                       "ui-select-speciality-bomber",
                                       "ui-special-ability-confirm",
                                       "ui-tower-add-troops",
                                       "ui-tower-remove-troops",
                                       "sfx-reward-animation",
                                       "drop-reward"};

// Loud enough to hear over the music: the loudest 50 ms reach this level (-40 dBFS).
bool Audible(const platform::AudioClip& clip, float volume) {
    const std::vector<float>& samples = clip.samples();
    // 50 ms at 44100 samples per second.
    const size_t window = 2205;
    double sum = 0.0;
    double best = 0.0;
    for (size_t i = 0; i < samples.size(); ++i) {
        // A running sum of squares: each step adds the newest sample and takes out the one that
        // left the window, so a long clip needs only one pass.
        sum += samples[i] * samples[i];
        if (i >= window) {
            sum -= samples[i - window] * samples[i - window];
        }
        best = std::max(best, sum);
    }
    // The root mean square of the loudest window, times the volume. A clip shorter than the window
    // is still divided by 2205: 441 samples of 0.1 sum to 4.41 and give about 0.045. An empty clip
    // gives 0 and counts as inaudible.
    return volume * std::sqrt(best / window) > 0.01;
}

TEST(GameSounds, EveryNameTheGamePlaysHasItsOwnAudibleClips) {
    const platform::SoundBank& bank = SoundManager::GameSounds();
    std::vector<const platform::AudioClip*> seen;
    // Compares sample data, not names, with the clips accepted so far, so one recording listed
    // under two names is found, even across groups and single sounds.
    auto distinct = [&seen](const platform::AudioClip& clip) {
        for (const platform::AudioClip* other : seen) {
            if (other->samples() == clip.samples()) {
                return false;
            }
        }
        seen.push_back(&clip);
        return true;
    };
    for (const std::string& name : kRoundRobin) {
        SCOPED_TRACE(name);
        auto group =
            std::find_if(bank.groups.begin(), bank.groups.end(), [&](const auto& g) { return g.id == name; });
        // Has to be an ASSERT: the lines below read through the iterator, which must not be done
        // at end().
        ASSERT_NE(group, bank.groups.end());
        EXPECT_GE(group->clips.size(), 2u);
        for (const auto& clip : group->clips) {
            EXPECT_TRUE(Audible(*clip, group->volume));
            EXPECT_TRUE(distinct(*clip));
        }
    }
    for (const std::string& name : kSingle) {
        SCOPED_TRACE(name);
        auto sound =
            std::find_if(bank.sounds.begin(), bank.sounds.end(), [&](const auto& s) { return s.id == name; });
        ASSERT_NE(sound, bank.sounds.end());
        EXPECT_TRUE(Audible(*sound->clip, sound->volume));
        EXPECT_TRUE(distinct(*sound->clip));
    }
    for (const char* music : {"music-intro", "music-plan", "music-wave"}) {
        SCOPED_TRACE(music);
        // Stops here when the name is absent, since at() would throw.
        ASSERT_EQ(bank.music.count(music), 1u);
        EXPECT_TRUE(Audible(*bank.music.at(music), 1.0f));
    }
    EXPECT_GT(bank.music.at("music-plan")->length(), 10.0);
    EXPECT_LT(bank.music.at("music-intro")->length(), 10.0);
}

// A sound manager with the game's sounds on null outputs, and a data manager that is only
// there for its save game (it loads nothing).
class SoundManagerTest : public ::testing::Test {
  protected:
    SoundManagerTest() {
        // Cleared before the managers are made, because they register their listeners while being
        // created; a reset afterwards would leave them deaf to the events the tests raise.
        EventBroker::ResetForTesting();
        data = platform::GameObject::Create("DataManager")->AddComponent<DataManager>();
        // Disabled before the first frame is stepped, so its loading never starts.
        data->SetEnabled(false);
        sound = platform::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    }
    ~SoundManagerTest() override { EventBroker::ResetForTesting(); }

    NullAudioOutput& effects() { return Null(sound->soundSource); }
    NullAudioOutput& looping() { return Null(sound->loopingSource); }
    NullAudioOutput& music() { return Null(sound->musicSource); }
    NullAudioOutput& desert() { return Null(sound->mainDesertSource); }
    // The cast to a reference throws std::bad_cast when the manager was given another kind of
    // output, so no test can read a wrong record.
    static NullAudioOutput& Null(const std::unique_ptr<platform::AudioOutput>& output) {
        return dynamic_cast<NullAudioOutput&>(*output);
    }
    // Names everything ever started on the output, in order, including what has ended or been
    // replaced; Audible() names only what sounds now.
    std::vector<std::string> Played(const NullAudioOutput& output) {
        std::vector<std::string> names;
        for (const auto& played : output.played()) {
            names.push_back(played.clip);
        }
        return names;
    }
    // The switches are written before the event is raised, because the listener reads them from
    // the save game while it handles the event.
    void Settings(bool soundOn, bool musicOn) {
        data->data.allowSound = soundOn;
        data->data.allowMusic = musicOn;
        EventBroker::ExecuteEvent("Settings.Changed");
    }
    // Counts 60 frames to the second, rounds up and adds two, so that whatever follows a clip's
    // end has happened too: 4.01 s is 240.6 frames, which makes 241 + 2 = 243.
    void StepSeconds(double seconds) {
        engine.StepFrames(static_cast<int32_t>(std::ceil(seconds * 60.0)) + 2);
    }

    // As a member, the engine exists before the constructor's body creates the first object.
    platform::Engine engine;
    DataManager* data = nullptr;
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, RoundRobinGroupsPlayInTurnEachKeepingItsPlace) {
    // Five plays of a group with three clips wrap around: 1, 2, 3, 1, 2. The other group then
    // starts at its own first clip, as the position is kept per group.
    for (int i = 0; i < 5; ++i) {
        sound->PlayRoundRobinClip("building-appears");
    }
    sound->PlayRoundRobinClip("bullet-impact");
    EXPECT_EQ(Played(effects()),
              (std::vector<std::string>{"building-appears-1", "building-appears-2", "building-appears-3",
                                        "building-appears-1", "building-appears-2", "bullet-impact-1"}));
    // This takes "building-appears" to be the first entry in soundsRoundRobin.
    EXPECT_FLOAT_EQ(effects().played()[0].volume, sound->soundsRoundRobin[0].volume);
}

TEST_F(SoundManagerTest, UnknownNamesPlayNothingAndSwitchedOffEffectsAreDropped) {
    sound->PlaySoundClip("no-such-sound");
    sound->PlayRoundRobinClip("no-such-group");
    sound->PlayRoundRobinClip("ui-popup-open");  // a single sound is no group
    EXPECT_TRUE(effects().played().empty());

    Settings(false, true);
    sound->PlaySoundClip("ui-popup-open");
    sound->PlayRoundRobinClip("enemy-dies");
    sound->PlaySoundClip("tower-building", true);
    EXPECT_TRUE(effects().played().empty());
    EXPECT_TRUE(looping().played().empty());

    // Switching effects back on brings back nothing asked for while they were off: the record
    // holds one "ui-popup-open", the one requested after this line.
    Settings(true, true);
    sound->PlaySoundClip("ui-popup-open");
    EXPECT_EQ(Played(effects()), (std::vector<std::string>{"ui-popup-open"}));
}

TEST_F(SoundManagerTest, ASecondLoopReplacesTheFirstAndStoppingClearsIt) {
    sound->PlaySoundClip("tower-building", true);
    sound->PlaySoundClip("desert-storm", true);
    // The record keeps both loops, but only the second is audible, as the output carries one loop
    // at a time.
    EXPECT_EQ(Played(looping()), (std::vector<std::string>{"tower-building", "desert-storm"}));
    EXPECT_EQ(looping().Audible(), (std::vector<std::string>{"desert-storm"}));
    EXPECT_TRUE(looping().loop);
    sound->StopLoopingClip();
    EXPECT_FALSE(looping().isPlaying());
    EXPECT_EQ(looping().clip, nullptr);
}

TEST_F(SoundManagerTest, MutingStopsWhatPlays) {
    // No event asks for the desert wind; it is expected to be blowing by itself after these
    // frames.
    engine.StepFrames(2);
    sound->PlaySoundClip("tower-building", true);
    sound->PlaySoundClip("ui-wave-start");
    EXPECT_FALSE(effects().Audible().empty());
    EXPECT_FALSE(looping().Audible().empty());
    EXPECT_EQ(desert().Audible(), (std::vector<std::string>{"desert-wind"}));

    Settings(false, false);
    for (NullAudioOutput* output : {&effects(), &looping(), &music(), &desert()}) {
        EXPECT_TRUE(output->Audible().empty());
    }
    EXPECT_TRUE(Null(sound->desertStormSource).Audible().empty());
}

TEST_F(SoundManagerTest, InTheBackgroundAllIsQuietAndTheMusicComesBackWhereItWas) {
    EventBroker::ExecuteEvent("Wave.Start");
    // The pause mutes the outputs instead of stopping them, which is why the wave loop can go on
    // later without a second entry in the record.
    sound->OnApplicationPause(true);
    for (NullAudioOutput* output : {&effects(), &looping(), &music(), &desert()}) {
        EXPECT_TRUE(output->mute());
    }
    // An effect requested in the background is dropped, not held back until the return.
    sound->PlaySoundClip("ui-popup-open");
    EXPECT_TRUE(effects().played().empty());

    sound->OnApplicationPause(false);
    EXPECT_EQ(music().Audible(), (std::vector<std::string>{"music-wave"}));
    EXPECT_EQ(music().played().size(), 1u);  // not started again
    EXPECT_FALSE(effects().mute());
}

TEST_F(SoundManagerTest, TheIntroLeadsIntoThePlanningLoopAndWavesHaveTheirOwn) {
    EventBroker::ExecuteEvent("Data.Loaded");
    ASSERT_EQ(Played(music()), (std::vector<std::string>{"music-intro"}));
    // The intro is on the record while isPlaying() is false; the wave loop further down makes it
    // true. Whether the intro was started can therefore only be read from the record.
    EXPECT_FALSE(music().isPlaying());

    StepSeconds(sound->musicIntro->length());
    EXPECT_EQ(Played(music()), (std::vector<std::string>{"music-intro", "music-plan"}));
    EXPECT_TRUE(music().played().back().loop);

    EventBroker::ExecuteEvent("Wave.Start");
    EXPECT_EQ(music().played().back().clip, "music-wave");
    EXPECT_TRUE(music().isPlaying());

    EventBroker::ExecuteEvent("Wave.End");
    EXPECT_EQ(music().played().back().clip, "music-intro");
    // False again because the wave's loop has stopped, although the intro was started in its
    // place.
    EXPECT_FALSE(music().isPlaying());
}

TEST_F(SoundManagerTest, TheStormRoarsThroughAWaveMutedWithTheEffectsAndStopsAfter) {
    NullAudioOutput& storm = Null(sound->desertStormSource);
    engine.StepFrames(2);
    EXPECT_TRUE(storm.Audible().empty());

    EventBroker::ExecuteEvent("Wave.Start");
    EventBroker::ExecuteEvent("Wave.Start");  // a second start does not begin the roar again
    EXPECT_EQ(storm.Audible(), (std::vector<std::string>{"desert-storm"}));
    EXPECT_EQ(storm.played().size(), 1u);
    EXPECT_TRUE(storm.played().back().loop);
    // Music stays allowed here, so the silence shows that the storm obeys the effects switch. It
    // returns with the switch, without a new wave start.
    Settings(false, true);
    EXPECT_TRUE(storm.Audible().empty());
    Settings(true, true);
    EXPECT_EQ(storm.Audible(), (std::vector<std::string>{"desert-storm"}));

    EventBroker::ExecuteEvent("Wave.End");
    EXPECT_FALSE(storm.isPlaying());
    EXPECT_EQ(desert().Audible(), (std::vector<std::string>{"desert-wind"}));
}

TEST_F(SoundManagerTest, DataLoadedAgainLetsTheMusicGoOnButASettingsChangeStartsItAgain) {
    EventBroker::ExecuteEvent("Data.Loaded");
    engine.StepFrames(15);
    // Comes 15 frames into the intro and must neither start it again nor upset the step to the
    // planning loop, which still follows exactly once.
    EventBroker::ExecuteEvent("Data.Loaded");
    EXPECT_EQ(Played(music()), (std::vector<std::string>{"music-intro"}));
    StepSeconds(sound->musicIntro->length());
    EXPECT_EQ(Played(music()), (std::vector<std::string>{"music-intro", "music-plan"}));

    Settings(true, false);
    // Set without raising Settings.Changed, so the manager learns of it only through the
    // Data.Loaded event that follows.
    data->data.allowMusic = true;
    EventBroker::ExecuteEvent("Data.Loaded");  // the switch came back on: the music starts
    EXPECT_EQ(music().played().back().clip, "music-intro");
    // Nothing differs this time, yet the event alone starts the intro again. That is the fourth
    // entry: intro and plan from the first load, one intro from the switch, one from here.
    Settings(true, true);
    EXPECT_EQ(Played(music()),
              (std::vector<std::string>{"music-intro", "music-plan", "music-intro", "music-intro"}));
}

TEST_F(SoundManagerTest, AWaveStartedDuringTheIntroIsNotOverrunByThePlanningLoop) {
    EventBroker::ExecuteEvent("Data.Loaded");
    engine.StepFrames(10);
    EventBroker::ExecuteEvent("Wave.Start");
    // Steps past the moment when the intro would have handed over to the planning loop; the wave's
    // start must have cancelled that.
    StepSeconds(sound->musicIntro->length());
    EXPECT_EQ(music().played().back().clip, "music-wave");
}

TEST_F(SoundManagerTest, MusicOffInAWaveStaysMutedAndOnAgainBetweenWavesStartsTheIntro) {
    EventBroker::ExecuteEvent("Data.Loaded");
    EventBroker::ExecuteEvent("Wave.Start");
    Settings(true, false);
    EXPECT_TRUE(music().mute());
    EXPECT_TRUE(music().Audible().empty());

    EventBroker::ExecuteEvent("Wave.End");
    // Leaves only what the next settings change starts in the record.
    music().ClearRecord();
    Settings(true, true);
    EXPECT_FALSE(music().mute());
    EXPECT_EQ(Played(music()), (std::vector<std::string>{"music-intro"}));
    StepSeconds(sound->musicIntro->length());
    EXPECT_EQ(Played(music()), (std::vector<std::string>{"music-intro", "music-plan"}));
}

TEST_F(SoundManagerTest, TogglingEffectsStartsTheMusicOfThePhaseAgain) {
    EventBroker::ExecuteEvent("Data.Loaded");
    StepSeconds(sound->musicIntro->length());
    music().ClearRecord();
    Settings(false, true);
    // The planning loop was running, but a restart between waves goes back to the intro; during a
    // wave, as below, it goes straight to the wave's loop.
    EXPECT_EQ(Played(music()), (std::vector<std::string>{"music-intro"}));

    EventBroker::ExecuteEvent("Wave.Start");
    music().ClearRecord();
    Settings(true, true);
    EXPECT_EQ(Played(music()), (std::vector<std::string>{"music-wave"}));
}

TEST_F(SoundManagerTest, TheSeamAndAnimationsPlayByNameAndNothingWithoutAManager) {
    // The seam takes only a name and finds the way to play it: a group takes its next clip, a
    // single sound plays once, and "tower-building" goes to the looping output without a loop
    // argument.
    SoundSeam::PlaySoundClip("enemy-dies");
    SoundSeam::PlaySoundClip("enemy-dies");
    SoundSeam::PlaySoundClip("ui-popup-close");
    SoundSeam::PlaySoundClip("tower-building");
    EXPECT_EQ(Played(effects()),
              (std::vector<std::string>{"enemy-dies-1", "enemy-dies-2", "ui-popup-close"}));
    EXPECT_EQ(looping().Audible(), (std::vector<std::string>{"tower-building"}));
    SoundSeam::StopLoopingClip();
    EXPECT_TRUE(looping().Audible().empty());

    auto* helper = platform::GameObject::Create("Figure")->AddComponent<SoundHelper>();
    helper->audioClipId = "ui-icon-move";
    helper->OnAnimationEvent({0.2f, "PlayClip", 0, 0.0f, ""});
    // Only "PlayClip" makes a sound. The count stays at four: three effects through the seam and
    // one from the first animation event.
    helper->OnAnimationEvent({0.4f, "Hide", 0, 0.0f, ""});
    EXPECT_EQ(effects().played().back().clip, "ui-icon-move");
    EXPECT_EQ(effects().played().size(), 4u);

    platform::Destroy(sound->gameObject());
    // The frame lets the destruction take effect before the seam is called again.
    engine.StepFrames(1);
    SoundSeam::PlaySoundClip("enemy-dies");  // no manager: nothing, and no crash
}

}  // namespace
}  // namespace morvale
