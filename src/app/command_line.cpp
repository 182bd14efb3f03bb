/*
 * Turns the program's arguments into a CommandLineOptions or one error message, driven by a single
 * table that also feeds the help text. Parse walks the arguments in order, looks each name up,
 * settles where its value comes from and hands it to the entry's own function, which stores it and
 * says whether it is acceptable. The first bad argument ends the parse; clashes between flags are
 * tested after the loop, when the whole line is known. The usage lines in HelpText are written by
 * hand, so a new flag needs a place there as well as a table entry.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace morvale {
namespace {

// The views point at string literals and apply is a plain function pointer, to which a lambda
// without captures converts; both let the table be constexpr. A flag without a value gets an empty
// view and returns the assignment it makes, which is true.
struct Flag {
    std::string_view name;
    // Empty for a flag without a value.
    std::string_view valueName;
    std::string_view help;
    // Takes the value into the options; false when the value is not acceptable.
    bool (*apply)(CommandLineOptions& options, std::string_view value);
    // The value may be left out (the next argument is taken only when it is no flag).
    bool valueOptional = false;
};

bool ParseSeconds(std::string_view text, double& seconds) {
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, seconds);
    // from_chars also reads "inf" and "nan", which isfinite turns away. Comparing last with end
    // refuses trailing text: "5s" stops at the s. Zero passes, and RunHeadless then ends before
    // its first frame.
    return error == std::errc() && last == end && std::isfinite(seconds) && seconds >= 0.0;
}

// Takes a whole decimal number, with a minus but no plus or leading space. 2147483648 does not
// fit, so from_chars reports an error and leaves seed as it was.
bool ParseSeed(std::string_view text, int32_t& seed) {
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, seed);
    return error == std::errc() && last == end;
}

// "540x960": both sides from 1 to 16384 pixels.
bool ParseWindowSize(std::string_view text, WindowSize& size) {
    constexpr int32_t kLargest = 16384;
    // "540x960" splits at index 3. Only the first x splits: "540x960x2" leaves "960x2" as the
    // height, whose number ends before the text does, so it is refused.
    size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return false;
    }
    std::string_view width = text.substr(0, x);
    std::string_view height = text.substr(x + 1);
    auto [widthEnd, widthError] = std::from_chars(width.data(), width.data() + width.size(), size.width);
    auto [heightEnd, heightError] =
        std::from_chars(height.data(), height.data() + height.size(), size.height);
    // An empty side, as in "x960", fails through the error code, while "-5" parses and is stopped
    // by the lower bound. The sides are written straight into size, so it may be half changed when
    // the result is false.
    return widthError == std::errc() && heightError == std::errc() &&
           widthEnd == width.data() + width.size() && heightEnd == height.data() + height.size() &&
           size.width >= 1 && size.height >= 1 && size.width <= kLargest && size.height <= kLargest;
}

// The flags in the order --help lists them.
constexpr std::array kFlags{
    Flag{"--headless", "",
         "run with no window and no audio device, on a simulated clock, as fast as possible",
         [](CommandLineOptions& o, std::string_view) { return o.headless = true; }},
    Flag{"--data-dir", "DIR",
         "the folder for the save game and caches (default: $XDG_DATA_HOME/morvale, else "
         "~/.local/share/morvale)",
         [](CommandLineOptions& o, std::string_view v) {
             // The options own a copy, since v is only a view. It is stored before the test, so a
             // refused value stays in the options; main looks at the error first and leaves them
             // unread.
             o.dataDir = std::string(v);
             return !v.empty();
         }},
    Flag{"--server", "URL", "the data server base URL, ending in \"/\"; without it no request is sent",
         [](CommandLineOptions& o, std::string_view v) {
             o.serverUrl = std::string(v);
             return !v.empty();
         }},
    Flag{"--seconds", "N",
         "quit after N seconds (simulated when headless) through the normal quit, which saves",
         [](CommandLineOptions& o, std::string_view v) {
             double seconds = 0.0;
             bool ok = ParseSeconds(v, seconds);
             o.seconds = seconds;
             return ok;
         }},
    Flag{"--seed", "N", "seed of the global random generator",
         [](CommandLineOptions& o, std::string_view v) {
             int32_t seed = 0;
             bool ok = ParseSeed(v, seed);
             // Filling the optional marks the seed as given: --seed 0 is a fixed seed, while
             // without the flag main draws one from random_device.
             o.seed = seed;
             return ok;
         }},
    Flag{"--check-data", "FILE",
         "check a game-data document, report what is missing or wrong, and exit (0 when it is fine)",
         [](CommandLineOptions& o, std::string_view v) {
             o.checkDataFile = std::string(v);
             return !v.empty();
         }},
    Flag{"--screenshot", "FILE", "save the last frame drawn as a PNG at quit",
         [](CommandLineOptions& o, std::string_view v) {
             o.screenshotFile = std::string(v);
             return !v.empty();
         }},
    Flag{"--gallery", "DIR",
         "open every popup and the main views of the interface, save <language>-<view>.png for each "
         "language into DIR, and quit",
         [](CommandLineOptions& o, std::string_view v) {
             o.galleryDir = std::string(v);
             return !v.empty();
         }},
    Flag{"--window", "WxH", "the window's size in pixels (default: a 9:16 window that fits the screen)",
         [](CommandLineOptions& o, std::string_view v) {
             WindowSize size;
             bool ok = ParseWindowSize(v, size);
             o.windowSize = size;
             return ok;
         }},
    Flag{"--dump-scene", "FILE",
         "at quit, write the live game (segments, spots, buildings, workers, enemies, bags, wave, "
         "wallet) as JSON to FILE",
         [](CommandLineOptions& o, std::string_view v) {
             o.dumpSceneFile = std::string(v);
             return !v.empty();
         }},
    Flag{"--view-file", "FILE",
         "while the game runs, rewrite FILE a few times a second with what the interface shows "
         "(pressable elements by name with their screen rectangles, spots, buildings, popups, the "
         "tutorial's step, wallet, wave) as JSON, for scripts that play the window",
         [](CommandLineOptions& o, std::string_view v) {
             o.viewFile = std::string(v);
             return !v.empty();
         }},
    Flag{
        "--report", "FILE",
        "at quit, write a JSON report of the run (waves, game overs, kills, earnings, frames, times) to FILE",
        [](CommandLineOptions& o, std::string_view v) {
            o.reportFile = std::string(v);
            return !v.empty();
        }},
    Flag{"--autoplay", "[MODE]",
         "let a player bot play: normal (builds, mans, upgrades and starts waves; the default) or "
         "passive (only starts waves); seeded by --seed",
         [](CommandLineOptions& o, std::string_view v) {
             // A bare --autoplay and "--autoplay=" both arrive as an empty view and become
             // "normal".
             o.autoplay = v.empty() ? std::string("normal") : std::string(v);
             return *o.autoplay == "normal" || *o.autoplay == "passive";
         },
         true},
    Flag{"--ads", "MODE",
         "the simulated advertisements: ok (they load and pay; the default), no-fill (none ever "
         "loads) or fail-show (they load but fail to show)",
         [](CommandLineOptions& o, std::string_view v) {
             o.ads = std::string(v);
             return v == "ok" || v == "no-fill" || v == "fail-show";
         }},
    Flag{"--skip-tutorial", "",
         "start past the tutorial: a save that has not finished it is marked as having finished it, "
         "as a player who went through it would be (--autoplay passive implies it)",
         [](CommandLineOptions& o, std::string_view) { return o.skipTutorial = true; }},
    Flag{"--record", "FILE",
         "write the run to FILE as it goes: the seed, the save game and the other files of the data "
         "folder at the start, the game data's digest, the options that change play, and every tap, "
         "drag, wheel turn and key with its frame (in the window also each frame's time step)",
         [](CommandLineOptions& o, std::string_view v) {
             o.recordFile = std::string(v);
             return !v.empty();
         }},
    Flag{"--replay", "FILE",
         "play a run recorded with --record back to the same end, headless or in the window, from "
         "its recorded save in a fresh folder of its own (the player's save is never touched), with "
         "its seed, --ads and --skip-tutorial; refused (status 2) when this game's data differs from "
         "the recorded",
         [](CommandLineOptions& o, std::string_view v) {
             o.replayFile = std::string(v);
             return !v.empty();
         }},
    Flag{"--help", "", "show this help and exit",
         [](CommandLineOptions& o, std::string_view) { return o.help = true; }},
    Flag{"--version", "", "show the version and exit",
         [](CommandLineOptions& o, std::string_view) { return o.version = true; }},
};

// Matches the exact name, so "--head" does not find --headless. The pointer leads into the static
// table and stays valid for the whole run; null means an unknown option.
const Flag* FindFlag(std::string_view name) {
    for (const Flag& flag : kFlags) {
        if (flag.name == name) {
            return &flag;
        }
    }
    return nullptr;
}

}  // namespace

CommandLine::Result CommandLine::Parse(std::span<const std::string_view> arguments) {
    Result result;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        std::string_view name = argument;
        std::optional<std::string_view> inlineValue;
        // The first = splits, so "--data-dir=a=b" has the value "a=b". An argument that does not
        // begin with "--" is looked up whole and matches no entry, so a stray word ends as an
        // unknown option.
        if (size_t equals = argument.find('=');
            argument.starts_with("--") && equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            inlineValue = argument.substr(equals + 1);
        }
        const Flag* flag = FindFlag(name);
        if (flag == nullptr) {
            result.error = "unknown option '" + std::string(argument) + "'";
            return result;
        }
        std::string_view value;
        if (flag->valueName.empty()) {
            // Tests for the = itself, not for text after it: "--headless=" is refused too.
            if (inlineValue) {
                result.error = "option '" + std::string(name) + "' takes no value";
                return result;
            }
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (flag->valueOptional) {
            // In "--autoplay --seed 5" the value stays empty and --seed is left for the next
            // round. Any other word is taken, so "--autoplay fast" fails as a bad value.
            if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
                value = arguments[++i];
            }
        } else if (i + 1 < arguments.size()) {
            // Moving i past the value keeps the loop from reading it as a flag.
            value = arguments[++i];
        } else {
            result.error =
                "option '" + std::string(name) + "' needs a value (" + std::string(flag->valueName) + ")";
            return result;
        }
        // A flag given twice is applied twice, and the later value replaces the earlier.
        if (!flag->apply(result.options, value)) {
            result.error = "bad value '" + std::string(value) + "' for option '" + std::string(name) + "'";
            return result;
        }
    }
    // A replay plays its own seed, save and inputs, and nothing else.
    const CommandLineOptions& o = result.options;
    if (o.replayFile && result.error.empty()) {
        // Presence counts, not the value, so --seed 0 clashes as well; the first match is the one
        // named. --ads is not tested: its string starts as "ok", so a given "ok" looks like the
        // default, and PrepareReplay overwrites it with the recorded mode.
        const char* clash = o.autoplay       ? "--autoplay"
                            : o.seed         ? "--seed"
                            : o.dataDir      ? "--data-dir"
                            : o.recordFile   ? "--record"
                            : o.skipTutorial ? "--skip-tutorial"
                            : o.galleryDir   ? "--gallery"
                                             : nullptr;
        if (clash != nullptr) {
            result.error = std::string("--replay plays the recorded run as it was; it takes no ") + clash;
            return result;
        }
    }
    if (o.recordFile && o.galleryDir) {
        result.error = "--gallery plays no run to record";
        return result;
    }
    // Headless there is no frame to picture: say so rather than quietly write nothing.
    if (result.options.headless && (result.options.screenshotFile || result.options.galleryDir)) {
        // With both picture flags present, the message names --gallery.
        result.error = std::string(result.options.galleryDir ? "--gallery" : "--screenshot") +
                       " needs the window, not --headless (SDL_VIDEODRIVER=dummy draws without a display)";
    }
    return result;
}

std::string CommandLine::HelpText() {
    std::string text =
        "Usage: morvale [--headless] [--data-dir DIR] [--server URL] [--seconds N] [--seed N]\n"
        "               [--dump-scene FILE] [--report FILE] [--autoplay [normal|passive]]\n"
        "               [--ads ok|no-fill|fail-show] [--skip-tutorial] [--window WxH]\n"
        "               [--screenshot FILE] [--view-file FILE] [--record FILE]\n"
        "       morvale --replay FILE [--headless] [--seconds N] [--dump-scene FILE] [--report FILE]\n"
        "       morvale --gallery DIR [--window WxH]\n"
        "       morvale --check-data FILE\n"
        "       morvale --help | --version\n\n"
        "Options:\n";
    // Shared by the measuring loop and the printing loop, so the width comes from the very text
    // that is printed.
    auto left = [](const Flag& flag) {
        std::string column = "  " + std::string(flag.name);
        if (!flag.valueName.empty()) {
            column += " " + std::string(flag.valueName);
        }
        return column;
    };
    // One column for the flags, as wide as the widest of them.
    size_t width = 0;
    for (const Flag& flag : kFlags) {
        // The 2 is the gap before the help. The longest entries, such as "--check-data FILE", take
        // 2 + 12 + 1 + 4 = 19 characters, so the column is 21 wide.
        width = std::max(width, left(flag).size() + 2);
    }
    for (const Flag& flag : kFlags) {
        std::string column = left(flag);
        // This only pads, as width exceeds the longest column: "  --headless" grows from 12
        // characters to 21.
        column.resize(width, ' ');
        text += column + std::string(flag.help) + "\n";
    }
    return text;
}

}  // namespace morvale
