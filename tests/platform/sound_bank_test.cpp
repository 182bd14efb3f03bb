/*
 * Checks how a sound bank is read from a JSON text and how the silent audio output keeps track of
 * what plays. The bank tests read one small valid document and a table of broken ones, matching
 * each error by a fragment of its message. The output tests play short made-up clips and compare
 * the list of audible names and the record of plays after muting, stopping and a long run.
 */
#include "platform/sound_bank.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/null_audio_output.h"

namespace morvale::platform {
namespace {

// One entry per section, with a round-robin sound whose three pitches must become three clips.
constexpr const char* kSmallBank = R"({
  "clips": [
    {"name": "coin", "length": 0.2, "layers": [{"wave": "square", "frequency": 988, "length": 0.2}]},
    {"name": "shot", "length": 0.1, "layers": [{"wave": "noise", "frequency": 0, "length": 0.1, "lowpass": 3000}]}
  ],
  "sounds": [{"id": "coin", "clip": "coin", "volume": 0.8}],
  "soundsRoundRobin": [{"id": "shot", "clip": "shot", "variants": [1.0, 0.9, 1.1], "volume": 0.5}],
  "music": [{"name": "theme", "tempo": 120, "bars": 2}]
})";

TEST(SoundBank, ReadsSoundsGroupsAndMusicWithoutMakingSamples) {
    SoundBank bank = SoundBank::Read(kSmallBank);
    ASSERT_EQ(bank.sounds.size(), 1u);
    EXPECT_EQ(bank.sounds[0].id, "coin");
    EXPECT_FLOAT_EQ(bank.sounds[0].volume, 0.8f);
    EXPECT_DOUBLE_EQ(bank.sounds[0].clip->length(), 0.2);

    ASSERT_EQ(bank.groups.size(), 1u);
    const SoundBank::Group& shots = bank.groups[0];
    ASSERT_EQ(shots.clips.size(), 3u);
    // Variants are named after their clip and numbered from 1, in the order of the pitches.
    EXPECT_EQ(shots.clips[0]->name(), "shot-1");
    EXPECT_EQ(shots.clips[2]->name(), "shot-3");
    // Each variant is its own sound.
    EXPECT_NE(shots.clips[0]->samples(), shots.clips[1]->samples());

    ASSERT_EQ(bank.music.count("theme"), 1u);
    // At tempo 120 a beat lasts 0.5 s, so two bars of four beats make 4 s.
    EXPECT_DOUBLE_EQ(bank.music.at("theme")->length(), 4.0);
}

TEST(SoundBank, RefusesBrokenDocumentsNamingTheProblem) {
    struct Case {
        const char* document;
        const char* message;
    };
    // The table goes from text that does not parse, through misspelt keys and bad values, to names
    // that clash or lead nowhere. Messages for misspelt keys must quote the key itself. An empty
    // layer object counts as valid, so the cases that use it reach the error they are meant for.
    const Case cases[] = {
        {R"({"clips": [)", "not well-formed"},
        {R"({"clip": []})", "unknown key \"clip\""},
        {R"({"clips": [{"name": "a", "layers": [{"wave": "sine", "frequncy": 3}]}]})",
         "unknown key \"frequncy\""},
        {R"({"clips": [{"name": "a", "layers": [{"wave": "organ"}]}]})", "unknown wave"},
        {R"({"clips": [{"name": "a", "layers": []}]})", "list of layers"},
        {R"({"clips": [{"name": "a", "layers": [{"gain": "loud"}]}]})", "must be a number"},
        {R"({"clips": [{"name": "a", "layers": [{"frequency": -5}]}]})", "out of range"},
        {R"({"clips": [{"name": "a", "layers": [{}]}, {"name": "a", "layers": [{}]}]})", "defined twice"},
        {R"({"sounds": [{"id": "x", "clip": "nothing"}]})", "no clip \"nothing\""},
        {R"({"clips": [{"name": "a", "layers": [{}]}], "soundsRoundRobin": [{"id": "x", "clip": "a", "variants": []}]})",
         "list of pitches"},
        {R"({"music": [{"name": "m", "form": "rondo"}]})", "\"form\""},
        {R"({"music": [{"name": "m", "progression": [0, "IV"]}]})", "scale degrees"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        try {
            SoundBank::Read(c.document);
            // Records the failure without throwing, so the remaining documents are still tried.
            ADD_FAILURE() << "read without complaint";
        } catch (const std::runtime_error& error) {
            // Looks for a fragment, so the rest of the wording may change freely. Only runtime
            // errors are caught; another exception type would end the test.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// A clip of 441 samples at 44100 a second, so 10 ms long, at a constant level.
std::shared_ptr<const AudioClip> Clip(const char* name) {
    return std::make_shared<AudioClip>(name, 44100, std::vector<float>(441, 0.5f));
}

TEST(NullAudioOutput, MutingCutsWhatSoundsAndDropsWhatComesWhileMuted) {
    NullAudioOutput output;
    output.clip = Clip("wind");
    output.loop = true;
    output.Play();
    output.PlayOneShot(Clip("shot"), 0.5f);
    EXPECT_EQ(output.Audible(), (std::vector<std::string>{"wind", "shot"}));

    output.SetMute(true);
    EXPECT_TRUE(output.Audible().empty());
    output.PlayOneShot(Clip("dropped"), 1.0f);
    EXPECT_TRUE(output.isPlaying());  // the voice keeps its place, silently

    output.SetMute(false);
    // The looping voice comes back, but the one-shot that was cut does not.
    EXPECT_EQ(output.Audible(), (std::vector<std::string>{"wind"}));
    // The one-shot played while muted is missing from the record too, which holds just "wind" and
    // "shot".
    ASSERT_EQ(output.played().size(), 2u);
    EXPECT_EQ(output.played()[1].clip, "shot");
    EXPECT_TRUE(output.played()[1].oneShot);
    EXPECT_FLOAT_EQ(output.played()[1].volume, 0.5f);

    output.Stop();
    EXPECT_TRUE(output.Audible().empty());
}

TEST(NullAudioOutput, AlongGameItKeepsTheLatestPlaysWithinBounds) {
    NullAudioOutput output;
    auto shot = Clip("shot");
    auto last = Clip("last");
    for (size_t i = 0; i < 10 * NullAudioOutput::kKept; ++i) {
        output.PlayOneShot(shot, 1.0f);
    }
    output.PlayOneShot(last, 0.25f);
    // The record may grow past kKept but has to stay below twice that, which leaves room for
    // dropping old entries in blocks instead of one at a time.
    EXPECT_GE(output.played().size(), NullAudioOutput::kKept);
    EXPECT_LT(output.played().size(), 2 * NullAudioOutput::kKept);
    // The newest play must survive the trimming, so entries have to be dropped from the front.
    EXPECT_EQ(output.played().back().clip, "last");
    EXPECT_FLOAT_EQ(output.played().back().volume, 0.25f);
    const std::vector<std::string> audible = output.Audible();
    EXPECT_LT(audible.size(), 2 * NullAudioOutput::kKept);
    EXPECT_EQ(audible.back(), "last");
}

}  // namespace
}  // namespace morvale::platform
