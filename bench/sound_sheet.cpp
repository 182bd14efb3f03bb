// Renders every sound of the game to files a person can look at instead of listen to:
//
//     sound_sheet OUT
//
// writes OUT/wav/<sound>.wav (16-bit mono), OUT/pictures/<sound>.ppm (the loudness over time
// above a spectrogram on a logarithmic frequency scale) and OUT/levels.tsv (peak, loudness,
// volume and edges of each). scripts/sound-sheet.sh turns them into labelled sheets.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/sound_manager.h"
#include "platform/audio_clip.h"
#include "platform/clip_levels.h"
#include "platform/sound_bank.h"

namespace {

using morvale::platform::AudioClip;
using morvale::platform::ClipLevels;

// Takes every clip in the game's sound bank (single effects, groups with their variants, music)
// and passes it to the render lambda in main. That lambda measures the clip, writes it as a WAV,
// draws it and adds a row to the table. Draw runs Fft over overlapping windows, colours each level
// with Heat and lays the curve from ClipLevels above the result in a Picture. A failed WAV or
// picture clears one shared flag, so the rest is still rendered and the exit status reports it at
// the end.
constexpr int kFft = 1024;
// A quarter of kFft, so neighbouring windows overlap by three quarters. It also sets the picture's
// width: 44100 samples give 172 columns.
constexpr int kHop = 256;
constexpr int kRows = 160;
constexpr int kCurveRows = 60;
// Frequencies of the bottom and top spectrogram rows. The ratio of 500 spread over 159 steps makes
// each row about 4% higher than the one below.
constexpr double kLowest = 40.0;
constexpr double kHighest = 20000.0;
// Decibels at the bottom of both the colour scale and the loudness curve; both divide by -kFloor,
// so it has to stay negative.
constexpr double kFloor = -90.0;

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// Pixels are stored row by row from the top left and start black. Draw leaves the two rows between
// curve and spectrogram unset, which makes the black gap there.
class Picture {
  public:
    Picture(int width, int height)
        : _width(width), _height(height), _pixels(static_cast<size_t>(width * height)) {}
    // Points outside are dropped, and Draw relies on it: a loudness of +3 dB puts the top of the
    // curve at row -1.
    void Set(int x, int y, Rgb colour) {
        if (x >= 0 && x < _width && y >= 0 && y < _height) {
            _pixels[static_cast<size_t>(y * _width + x)] = colour;
        }
    }
    // Binary PPM: a text header, then three bytes per pixel. The stream keeps its error state, so
    // the one test at the end also catches a file that failed to open.
    bool Write(const std::filesystem::path& path) const {
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << _width << ' ' << _height << "\n255\n";
        for (const Rgb& p : _pixels) {
            out.put(static_cast<char>(p.r)).put(static_cast<char>(p.g)).put(static_cast<char>(p.b));
        }
        return static_cast<bool>(out);
    }

  private:
    int _width;
    int _height;
    std::vector<Rgb> _pixels;
};

// Dark slate through teal to the warm accent and white: quiet is dark, loud is bright.
Rgb Heat(double decibels) {
    // -90 dB becomes 0 and 0 dB becomes 1. For example -45 dB gives 0.5, which lies 0.4 of the way
    // from the second stop to the third, about (53, 129, 173).
    double t = std::clamp((decibels - kFloor) / -kFloor, 0.0, 1.0);
    struct Stop {
        double at;
        Rgb colour;
    };
    static const Stop stops[] = {{0.0, {31, 39, 51}},
                                 {0.4, {47, 111, 168}},
                                 {0.65, {62, 158, 181}},
                                 {0.85, {242, 158, 56}},
                                 {1.0, {255, 255, 255}}};
    for (size_t i = 1; i < std::size(stops); ++i) {
        if (t <= stops[i].at) {
            double f = (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
            // The operands promote to int, so a falling channel, such as blue from 181 to 56,
            // gives a negative difference instead of wrapping.
            auto mix = [f](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * f); };
            return {mix(stops[i - 1].colour.r, stops[i].colour.r),
                    mix(stops[i - 1].colour.g, stops[i].colour.g),
                    mix(stops[i - 1].colour.b, stops[i].colour.b)};
        }
    }
    return stops[std::size(stops) - 1].colour;
}

// Forward transform in place, without scaling. The length must be a power of two, because both the
// reordering and the merging work by halving and doubling.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the elements in bit-reversed order, with j counting along as the mirror of i. For n =
    // 8, index 1 trades places with 4 and 3 with 6; the i < j test keeps the second visit from
    // undoing the swap.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    // Merges pairs of finished transforms of length len / 2 into one of length len, until one
    // transform covers the whole array.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < len / 2; ++k) {
                std::complex<double> u = a[i + k];
                std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// One column per hop, the loudness curve on top, the spectrogram below, 0 dB / -20 / -40 lines.
Picture Draw(const std::vector<float>& samples, int rate) {
    // At least one column, so a clip shorter than one hop still gets a picture.
    const int columns = std::max(1, static_cast<int>(samples.size()) / kHop);
    Picture picture(columns, kCurveRows + 2 + kRows);
    for (int x = 0; x < columns; ++x) {
        std::vector<std::complex<double>> frame(kFft);
        for (int i = 0; i < kFft; ++i) {
            size_t at = static_cast<size_t>(x * kHop + i);
            // A Hann window fades the frame to zero at both ends; a hard cut would smear energy
            // over all frequencies. Samples past the end of the clip count as silence.
            double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (kFft - 1));
            frame[static_cast<size_t>(i)] = at < samples.size() ? samples[at] * window : 0.0;
        }
        Fft(frame);
        for (int row = 0; row < kRows; ++row) {
            double hz = kLowest * std::pow(kHighest / kLowest, static_cast<double>(row) / (kRows - 1));
            // At 44100 Hz a bin is about 43 Hz wide, so low rows share bins and high rows skip
            // some. The cap at kFft / 2 keeps low sample rates out of the mirrored upper half.
            auto bin = std::min(kFft / 2, static_cast<int>(hz * kFft / rate));
            // A full-scale sine under this window peaks at kFft / 4, so dividing by that makes it
            // read about 0 dB.
            double magnitude = std::abs(frame[static_cast<size_t>(bin)]) / (kFft / 4.0);
            double decibels = magnitude > 1e-9 ? 20.0 * std::log10(magnitude) : kFloor;
            // Turned upside down so that low notes are at the bottom: row 0 lands on y = 221, row
            // 159 on y = 62.
            picture.Set(x, kCurveRows + 2 + (kRows - 1 - row), Heat(decibels));
        }
        for (int y = 0; y < kCurveRows; ++y) {
            picture.Set(x, y, {31, 39, 51});
        }
        // These fall on rows 0, 13 and 26. They are drawn before the curve, which covers them
        // where it is louder.
        for (double line : {0.0, -20.0, -40.0}) {
            picture.Set(x, static_cast<int>(-line / -kFloor * (kCurveRows - 1)), {90, 100, 115});
        }
    }
    // Asks for one value per hop so that the curve lines up with the spectrogram columns; the loop
    // below stops at the shorter of the two.
    std::vector<double> curve = ClipLevels::LoudnessCurve(samples, rate, static_cast<double>(kHop) / rate);
    for (int x = 0; x < columns && x < static_cast<int>(curve.size()); ++x) {
        double decibels = std::max(kFloor, curve[static_cast<size_t>(x)]);
        int top = static_cast<int>(-decibels / -kFloor * (kCurveRows - 1));
        for (int y = top; y < kCurveRows; ++y) {
            picture.Set(x, y, y == top ? Rgb{242, 194, 48} : Rgb{62, 90, 110});
        }
    }
    return picture;
}

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    // Writes the bytes in the machine's own order, which is what WAV expects on a little-endian
    // machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 1000 samples are 2000 data bytes, so 2036
    // goes here and the file is 2044 bytes long.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float s : samples) {
        // Without the clamp a sample beyond full scale would wrap to the opposite sign. The range
        // is symmetric, -32767 to 32767.
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_sheet OUT\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out / "wav");
    std::filesystem::create_directories(out / "pictures");
    const auto& bank = morvale::SoundManager::GameSounds();
    std::ofstream table(out / "levels.tsv");
    table << "sound\tclip\tkind\tseconds\tvolume\tpeak_db\tloudness_db\tplayed_db\tstart_slope\tend_"
             "slope\tseam_step\n";
    bool written = static_cast<bool>(table);
    auto render = [&](const std::string& file, const std::shared_ptr<const AudioClip>& clip, float volume,
                      const char* kind) {
        const bool loop = bank.parameters.at(clip->name()).loop;
        const std::vector<float>& samples = clip->samples();
        ClipLevels levels = ClipLevels::Measure(samples, clip->sampleRate(), loop);
        // The call stands before && so that it runs even after an earlier failure.
        written = WriteWav(out / "wav" / (file + ".wav"), samples, clip->sampleRate()) && written;
        written = Draw(samples, clip->sampleRate()).Write(out / "pictures" / (file + ".ppm")) && written;
        char line[256];
        // The floors keep log10 away from zero: a silent peak reads -120 dB and a volume of 0
        // counts as -60 dB. Played loudness adds the volume in decibels, so 0.5 lowers it by about
        // 6.
        std::snprintf(line, sizeof line, "%s\t%s\t%s\t%.2f\t%.2f\t%.1f\t%.1f\t%.1f\t%.2f\t%.2f\t%.3f\n",
                      file.c_str(), clip->name().c_str(), kind, clip->length(), volume,
                      20.0 * std::log10(std::max(levels.peak, 1e-6)), levels.loudness,
                      levels.loudness + 20.0 * std::log10(std::max(volume, 1e-3f)), levels.startSlope,
                      levels.endSlope, levels.seamStep);
        table << line;
    };
    for (const auto& sound : bank.sounds) {
        render(sound.id, sound.clip, sound.volume, "effect");
    }
    for (const auto& group : bank.groups) {
        for (size_t i = 0; i < group.clips.size(); ++i) {
            // The first clip keeps the group's bare id, the following ones get -2, -3 and so on,
            // so the variants do not overwrite each other's files.
            render(group.id + (i == 0 ? "" : "-" + std::to_string(i + 1)), group.clips[i], group.volume,
                   i == 0 ? "effect" : "variant");
        }
    }
    for (const auto& [name, clip] : bank.music) {
        render(name, clip, 1.0f, "music");
    }
    if (!written) {
        std::fprintf(stderr, "sound_sheet: could not write into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
