/*
 * Turns a JSON document into playable clips, throwing at the first fault it meets. The clip
 * definitions are read first into a local map, because sounds and round-robin groups look their
 * clips up there by name; music entries are composed into clips of their own. What a sound, group
 * or track uses is recorded as parameters and wrapped in an AudioClip that renders through a
 * callback, so reading does no rendering. A definition that nothing refers to is checked and then
 * dropped.
 */
#include "platform/sound_bank.h"

#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/synthesiser.h"

namespace morvale::platform {
namespace {

using nlohmann::json;

// Callers build up the place as they descend, giving for example: sounds: clip coin layer 0:
// unknown wave "sqare". Being noreturn lets ReadWave end in this call without returning a value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error("sounds: " + where + ": " + what);
}

// Passing this proves the value is an object, which the later value() calls in ReadClip and
// ReadMusic rely on, as value() throws on other types.
void OnlyKeys(const json& object, const std::string& where, std::initializer_list<std::string_view> keys) {
    if (!object.is_object()) {
        Fail(where, "expected an object");
    }
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view allowed : keys) {
            known = known || key == allowed;
        }
        if (!known) {
            Fail(where, "unknown key \"" + key + "\"");
        }
    }
}

// A missing key returns the fallback without the range test, so a caller can hand in a field's
// current value to leave it unchanged. Both bounds are themselves allowed.
double Number(const json& object, const char* key, double fallback, const std::string& where,
              double low = -1e9, double high = 1e9) {
    auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    if (!it->is_number()) {
        Fail(where, std::string("\"") + key + "\" must be a number");
    }
    double value = it->get<double>();
    // Comparisons with NaN are false, so the two range tests alone would let it through.
    if (!std::isfinite(value) || value < low || value > high) {
        Fail(where, std::string("\"") + key + "\" is out of range");
    }
    return value;
}

// A null fallback marks the key as required. An empty text in the document counts as present and
// is returned as it is.
std::string Text(const json& object, const char* key, const std::string& where,
                 const char* fallback = nullptr) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (fallback == nullptr) {
            Fail(where, std::string("\"") + key + "\" is missing");
        }
        return fallback;
    }
    if (!it->is_string()) {
        Fail(where, std::string("\"") + key + "\" must be a text");
    }
    return it->get<std::string>();
}

Waveform ReadWave(const std::string& name, const std::string& where) {
    if (name == "sine")
        return Waveform::Sine;
    if (name == "square")
        return Waveform::Square;
    if (name == "saw")
        return Waveform::Saw;
    if (name == "triangle")
        return Waveform::Triangle;
    if (name == "noise")
        return Waveform::Noise;
    Fail(where, "unknown wave \"" + name + "\"");
}

// Seconds and frequencies beyond these are typos, not sounds.
constexpr double kLongest = 120.0;
// Just under 22050 Hz, half the default sample rate of 44100 and the highest pitch such samples
// can carry.
constexpr double kHighest = 22000.0;

// Each number falls back to the value the fresh layer already holds, so those defaults live in
// SynthLayer alone; the wave's default is spelled out here as text and has to agree with the
// struct by hand.
SynthLayer ReadLayer(const json& object, const std::string& where) {
    OnlyKeys(object, where,
             {"wave", "start", "length", "frequency", "frequencyEnd", "duty", "vibratoRate", "vibratoDepth",
              "attack", "decay", "sustain", "release", "gain", "lowpass", "lowpassEnd", "resonance",
              "highpass", "seed"});
    SynthLayer layer;
    layer.wave = ReadWave(Text(object, "wave", where, "sine"), where);
    layer.start = Number(object, "start", layer.start, where, 0.0, kLongest);
    layer.length = Number(object, "length", layer.length, where, 0.0, kLongest);
    layer.frequency = Number(object, "frequency", layer.frequency, where, 0.0, kHighest);
    layer.frequencyEnd = Number(object, "frequencyEnd", layer.frequencyEnd, where, 0.0, kHighest);
    // At 0 or 1 the square wave would stay on one level and have no pulse, so both ends are shut
    // out.
    layer.duty = Number(object, "duty", layer.duty, where, 0.01, 0.99);
    layer.vibratoRate = Number(object, "vibratoRate", layer.vibratoRate, where, 0.0, 100.0);
    layer.vibratoDepth = Number(object, "vibratoDepth", layer.vibratoDepth, where, 0.0, 24.0);
    layer.attack = Number(object, "attack", layer.attack, where, 0.0, kLongest);
    layer.decay = Number(object, "decay", layer.decay, where, 0.0, kLongest);
    layer.sustain = Number(object, "sustain", layer.sustain, where, 0.0, 1.0);
    layer.release = Number(object, "release", layer.release, where, 0.0, kLongest);
    layer.gain = Number(object, "gain", layer.gain, where, 0.0, 4.0);
    layer.lowpass = Number(object, "lowpass", layer.lowpass, where, 0.0, kHighest);
    layer.lowpassEnd = Number(object, "lowpassEnd", layer.lowpassEnd, where, 0.0, kHighest);
    // The filter raises anything under 0.05 to that value; a floor of 0.1 stays clear of it, so
    // what the document says is what is used.
    layer.resonance = Number(object, "resonance", layer.resonance, where, 0.1, 20.0);
    layer.highpass = Number(object, "highpass", layer.highpass, where, 0.0, kHighest);
    // The upper bound is the largest uint32_t, and a double holds every whole number up to it
    // exactly, so the cast cannot overflow. A fraction is dropped.
    layer.seed = static_cast<uint32_t>(Number(object, "seed", layer.seed, where, 0.0, 4294967295.0));
    return layer;
}

SynthClip ReadClip(const json& object, const std::string& where) {
    OnlyKeys(object, where, {"name", "length", "gain", "loop", "echoDelay", "echoFeedback", "layers"});
    SynthClip clip;
    clip.name = Text(object, "name", where);
    // At 44100 Hz the shortest length allowed still gives 44 samples; a length of zero would
    // render to an empty buffer.
    clip.length = Number(object, "length", clip.length, where, 0.001, kLongest);
    clip.gain = Number(object, "gain", clip.gain, where, 0.0, 4.0);
    clip.loop = object.value("loop", false);
    clip.echoDelay = Number(object, "echoDelay", 0.0, where, 0.0, 5.0);
    // Feedback below 1 makes each repeat quieter than the one before: 0.5 gives 0.5, 0.25, 0.125.
    // At 1 the echo would never die away.
    clip.echoFeedback = Number(object, "echoFeedback", 0.0, where, 0.0, 0.95);
    auto layers = object.find("layers");
    // An empty list is refused too, since a clip without layers would render as silence.
    if (layers == object.end() || !layers->is_array() || layers->empty()) {
        Fail(where, "a clip needs a list of layers");
    }
    for (size_t i = 0; i < layers->size(); ++i) {
        clip.layers.push_back(ReadLayer((*layers)[i], where + " layer " + std::to_string(i)));
    }
    return clip;
}

MusicParams ReadMusic(const json& object, const std::string& where) {
    OnlyKeys(object, where,
             {"name", "tempo", "root", "scale", "progression", "bars", "energy", "form", "melody", "arpeggio",
              "seed", "gain"});
    MusicParams music;
    music.name = Text(object, "name", where);
    music.tempo = Number(object, "tempo", music.tempo, where, 30.0, 240.0);
    // The range is tested before the cast, which then cuts off any fraction: 50.9 becomes 50.
    music.root = static_cast<int32_t>(Number(object, "root", music.root, where, 24.0, 96.0));
    music.scale = Text(object, "scale", where, "minor");
    music.bars = static_cast<int32_t>(Number(object, "bars", music.bars, where, 1.0, 64.0));
    music.energy = Number(object, "energy", music.energy, where, 0.0, 1.0);
    music.form = Text(object, "form", where, "loop");
    if (music.form != "loop" && music.form != "intro") {
        Fail(where, "\"form\" is \"loop\" or \"intro\"");
    }
    music.melody = object.value("melody", true);
    music.arpeggio = object.value("arpeggio", true);
    music.seed = static_cast<uint32_t>(Number(object, "seed", music.seed, where, 0.0, 4294967295.0));
    music.gain = Number(object, "gain", music.gain, where, 0.0, 4.0);
    if (auto progression = object.find("progression"); progression != object.end()) {
        if (!progression->is_array() || progression->empty()) {
            Fail(where, "\"progression\" is a list of scale degrees");
        }
        // The given degrees replace the struct's own progression instead of being added after it;
        // without the key that one stands.
        music.progression.clear();
        for (const json& degree : *progression) {
            // A degree written as 2.0 is parsed as a floating-point number and refused; -7 and 14
            // are both accepted.
            if (!degree.is_number_integer() || degree.get<int>() < -7 || degree.get<int>() > 14) {
                Fail(where, "\"progression\" is a list of scale degrees");
            }
            music.progression.push_back(degree.get<int32_t>());
        }
    }
    return music;
}

// Works on a copy of the base clip, so pitches do not build up from one variant to the next.
// Scaling both ends of a sweep keeps its interval: 800 to 200 Hz at pitch 1.5 becomes 1200 to 300,
// still two octaves. An end frequency of 0 stays 0 and so still means no glide.
SynthClip Variant(const SynthClip& clip, double pitch, size_t index) {
    SynthClip variant = clip;
    variant.name = clip.name + "-" + std::to_string(index + 1);
    for (SynthLayer& layer : variant.layers) {
        layer.frequency *= pitch;
        layer.frequencyEnd *= pitch;
        // Mixing in the index gives the variants different noise: seed 1 becomes 31, 7950 and
        // 15869 for the first three. Unsigned arithmetic wraps, so large seeds are well defined.
        layer.seed = layer.seed * 31u + static_cast<uint32_t>(index) * 7919u;
    }
    return variant;
}

// The callback captures the parameters by value because it can run long after the locals in Read
// are gone.
std::shared_ptr<const AudioClip> MakeClip(const SynthClip& parameters, int sampleRate) {
    return std::make_shared<AudioClip>(
        parameters.name, sampleRate, parameters.length,
        [parameters, sampleRate] { return Synthesiser::Render(parameters, sampleRate); });
}

// Returns a reference into the document, which must outlive it. The empty list is static so that a
// missing key can also return a reference that stays valid.
const json& List(const json& document, const char* key) {
    static const json empty = json::array();
    auto it = document.find(key);
    if (it == document.end()) {
        return empty;
    }
    if (!it->is_array()) {
        Fail(key, "expected a list");
    }
    return *it;
}

}  // namespace

SoundBank SoundBank::Read(std::string_view document, int sampleRate) {
    // With exceptions switched off, bad input yields a discarded value, which lets the error go
    // through Fail like the others.
    json root = json::parse(document.begin(), document.end(), nullptr, false);
    if (root.is_discarded()) {
        Fail("document", "not well-formed JSON");
    }
    OnlyKeys(root, "document", {"clips", "sounds", "soundsRoundRobin", "music"});
    SoundBank bank;
    std::map<std::string, SynthClip, std::less<>> clips;
    for (const json& entry : List(root, "clips")) {
        SynthClip clip = ReadClip(entry, "clip " + entry.value("name", std::string("?")));
        // emplace leaves an existing entry alone and reports false, so a repeated name is caught
        // before it can replace the first definition.
        if (!clips.emplace(clip.name, clip).second) {
            Fail("clip " + clip.name, "defined twice");
        }
    }
    // The returned reference points into the map and stays valid, since nothing is added or
    // removed after the loop above.
    auto find = [&clips](const std::string& name, const std::string& where) -> const SynthClip& {
        auto it = clips.find(name);
        if (it == clips.end()) {
            Fail(where, "no clip \"" + name + "\"");
        }
        return it->second;
    };
    for (const json& entry : List(root, "sounds")) {
        std::string where = "sound " + entry.value("id", std::string("?"));
        OnlyKeys(entry, where, {"id", "clip", "volume"});
        const SynthClip& clip = find(Text(entry, "clip", where), where);
        // Sounds sharing a clip write the same entry again here, yet each gets an AudioClip of its
        // own.
        bank.parameters[clip.name] = clip;
        bank.sounds.push_back({Text(entry, "id", where), MakeClip(clip, sampleRate),
                               static_cast<float>(Number(entry, "volume", 1.0, where, 0.0, 1.0))});
    }
    for (const json& entry : List(root, "soundsRoundRobin")) {
        std::string where = "group " + entry.value("id", std::string("?"));
        OnlyKeys(entry, where, {"id", "clip", "variants", "volume"});
        const SynthClip& clip = find(Text(entry, "clip", where), where);
        Group group{
            Text(entry, "id", where), {}, static_cast<float>(Number(entry, "volume", 1.0, where, 0.0, 1.0))};
        // Without the key the group holds one clip at pitch 1.0, which still passes through
        // Variant: "shot" is stored as "shot-1".
        json variants = entry.value("variants", json::array({1.0}));
        if (!variants.is_array() || variants.empty()) {
            Fail(where, "\"variants\" is a list of pitches");
        }
        for (size_t i = 0; i < variants.size(); ++i) {
            if (!variants[i].is_number() || variants[i].get<double>() <= 0.1 ||
                variants[i].get<double>() > 10.0) {
                Fail(where, "\"variants\" is a list of pitches");
            }
            SynthClip variant = Variant(clip, variants[i].get<double>(), i);
            // Only the variants are recorded; the base clip appears under its own name only if a
            // sound uses it.
            bank.parameters[variant.name] = variant;
            group.clips.push_back(MakeClip(variant, sampleRate));
        }
        bank.groups.push_back(std::move(group));
    }
    for (const json& entry : List(root, "music")) {
        MusicParams music = ReadMusic(entry, "music " + entry.value("name", std::string("?")));
        // Composing happens now, while rendering the resulting clip is left to the callback.
        SynthClip clip = MusicComposer::Compose(music);
        // The parameters are filed under the name the composer gave the clip, the track itself
        // under the document's name.
        bank.parameters[clip.name] = clip;
        bank.music[music.name] = MakeClip(clip, sampleRate);
    }
    return bank;
}

}  // namespace morvale::platform
