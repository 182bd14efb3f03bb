/*
 * Runs the program with its window on SDL's dummy video driver and judges its sound from outside.
 * One test reads what stderr says under different audio settings; the other has SDL's disk driver
 * write the samples to a file and measures them. Both skip when the program reports that it was
 * built without a window.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "integration/program_fixture.h"

namespace morvale {
namespace {

namespace fs = std::filesystem;
using testing_support::ProgramRun;
using testing_support::RunProgram;

bool BuiltWithoutWindow(const ProgramRun& run) {
    return run.err.find("this build has no window") != std::string::npos;
}

TEST(ProgramSound, WithoutASoundCardTheWindowIsSilentNotBroken) {
    constexpr std::string_view kSilent = "morvale: no sound device (";
    // The dummy driver is silence asked for; a card that is not there is said once, in our words;
    // whatever this machine has, the sound library's own lines stay off the terminal.
    const std::vector<std::pair<std::string, bool>> drivers{{"SDL_AUDIODRIVER=dummy", false},
                                                            {"SDL_AUDIODRIVER=no-such-card", true},
                                                            {"MORVALE_UNUSED=1", false}};
    for (const auto& [driver, saysSilent] : drivers) {
        SCOPED_TRACE(driver);
        fs::path data = fs::path(::testing::TempDir()) / ("morvale-silent-" + std::to_string(getpid()));
        ProgramRun run =
            RunProgram({"--seconds", "0.5", "--data-dir", data.string()}, {"SDL_VIDEODRIVER=dummy", driver});
        // Every round uses the same path, so it is cleared before the skip and the checks,
        // whichever way the round ends.
        fs::remove_all(data);
        if (BuiltWithoutWindow(run)) {
            GTEST_SKIP() << "built without the window";
        }
        EXPECT_EQ(run.status, 0) << run.err;
        // Start, end and a single newline together prove that stderr holds this one line and
        // nothing else.
        const bool oneLineOfOurs = run.err.starts_with(kSilent) &&
                                   run.err.ends_with("; playing silently\n") &&
                                   std::count(run.err.begin(), run.err.end(), '\n') == 1;
        if (saysSilent) {
            EXPECT_TRUE(oneLineOfOurs) << run.err;
        } else if (driver == "SDL_AUDIODRIVER=dummy") {
            EXPECT_EQ(run.err, "");
        } else {
            // This entry names no audio driver, so the machine decides: silence on stderr or the
            // one line both pass.
            EXPECT_TRUE(run.err.empty() || oneLineOfOurs) << run.err;
        }
    }
}

TEST(ProgramSound, TheWindowPlaysTheMusicFromTheStart) {
    fs::path data = fs::path(::testing::TempDir()) / ("morvale-heard-" + std::to_string(getpid()));
    fs::path heard = data / "heard.raw";
    fs::create_directories(data);
    ProgramRun run =
        RunProgram({"--seconds", "1.5", "--data-dir", data.string()},
                   {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + heard.string()});
    if (BuiltWithoutWindow(run)) {
        fs::remove_all(data);
        GTEST_SKIP() << "built without the window";
    }
    EXPECT_EQ(run.status, 0) << run.err;
    std::ifstream in(heard, std::ios::binary);
    // The whole file is in memory before its folder is removed below.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(data);
    // 16-bit samples: the loudest must stand well above silence.
    int32_t loudest = 0;
    // A lone last byte is no whole sample and is left out.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // The low byte comes first, and the unsigned casts keep a negative char from spilling into
        // the high bits. Bytes 0x18 0xFC make 0xFC18, which is -1000 and counts as loudness 1000.
        auto sample =
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
        loudest = std::max(loudest, std::abs(static_cast<int32_t>(sample)));
    }
    // An empty or missing file fails here; 44100 bytes are 22050 samples.
    EXPECT_GT(bytes.size(), 44100u);
    EXPECT_GT(loudest, 1000);
}

}  // namespace
}  // namespace morvale
