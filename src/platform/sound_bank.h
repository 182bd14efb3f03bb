#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/music_composer.h"
#include "platform/synth_clip.h"

namespace morvale::platform {

// The game's sounds as a document says them: clips as synthesiser parameters, the named sounds
// and round-robin groups that play them, and the music as composer parameters.
//
//     {"clips": [{"name": "coin", "length": 0.3, "layers": [{"wave": "square", "frequency": 988}]}],
//      "sounds": [{"id": "coin", "clip": "coin", "volume": 0.8}],
//      "soundsRoundRobin": [{"id": "shot", "clip": "shot", "variants": [1.0, 0.94, 1.06]}],
//      "music": [{"name": "theme", "tempo": 90, "root": 50, "progression": [0, 5, 3, 4]}]}
//
// A round-robin group plays its clip at each pitch of `variants` in turn (noise drawn anew for
// each). Every clip's samples are made when first played.
class SoundBank {
  public:
    struct Single {
        std::string id;
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
    };
    struct Group {
        std::string id;
        std::vector<std::shared_ptr<const AudioClip>> clips;
        float volume = 1.0f;
    };

    // Throws std::runtime_error naming what is wrong: malformed JSON, an unknown key (a typo
    // would otherwise go unheard), a clip that no one defines, a value out of its range.
    static SoundBank Read(std::string_view document, int sampleRate = 44100);

    std::vector<Single> sounds;
    std::vector<Group> groups;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> music;
    // The parameters every clip above was made from, by clip name.
    std::map<std::string, SynthClip, std::less<>> parameters;
};

}  // namespace morvale::platform
