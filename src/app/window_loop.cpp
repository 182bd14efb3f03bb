/*
 * Opens the window, connects input, drawing, sound and the store page to the engine, and then runs
 * either the gallery or the frame loop. Each turn of the loop gathers events, settles pause and
 * quit, chooses the time step, tells the recorder, steps the engine and sleeps until the next
 * frame is due. A replay overrides the pause and the step but not the pace. The hooks given to the
 * engine and the store opener outlast the window's setup, so both ways out clear them before the
 * locals go.
 */
#include "app/window_loop.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/command_line.h"
#include "app/quit_signal.h"
#include "app/replay_player.h"
#include "app/replay_recorder.h"
#include "app/view_file.h"
#include "platform/application.h"
#include "platform/engine.h"

#if MORVALE_WINDOW
#include "platform/input.h"
#include "platform/store_opener.h"
#include "render/sdl_audio_device.h"
#include "render/ui_renderer.h"
#include "render/window.h"
#include "render/window_placement.h"
#include "text/font_library.h"
#include "ui/interface_gallery.h"
#include "ui/interface_settings.h"
#include "ui/popup_manager.h"
#endif

namespace morvale {

#if MORVALE_WINDOW

namespace {

// Steps the game by whole frames at 60 per second, whatever the real time.
void StepFor(platform::Engine& engine, double seconds) {
    // The added half rounds to the nearest frame, so a product a hair under a whole number loses
    // none: 1.5 seconds is 90 frames, 0.5 is 30 and 0.3 is 18.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0 + 0.5); ++frame) {
        engine.Step(1.0 / 60.0);
    }
}

// Saves one picture for each size, language and view. A picture that fails is reported and makes
// the status 1, but the rest are still taken.
int RunGallery(platform::Engine& engine, render::Window& window, const std::string& folder) {
    std::error_code ignored;
    // An error here is not reported by itself; a folder that could not be made shows up when the
    // first picture cannot be saved.
    std::filesystem::create_directories(folder, ignored);
    // Up to a minute of game time for the data and the scene.
    for (int frame = 0; frame < 3600 && !InterfaceGallery::Ready(); ++frame) {
        engine.Step(1.0 / 60.0);
    }
    // The loop above ends either on readiness or on running out of frames, so the question is
    // asked again to tell them apart.
    if (!InterfaceGallery::Ready()) {
        std::fprintf(stderr, "morvale: the game scene did not come up for the gallery\n");
        return 1;
    }
    StepFor(engine, 1.5);
    std::string error;
    int status = 0;
    for (const float size : InterfaceGallery::Sizes()) {
        InterfaceGallery::SetSize(size);
        const std::string suffix = InterfaceGallery::SizeSuffix(size);
        for (const std::string& language : InterfaceGallery::Languages()) {
            InterfaceGallery::SetLanguage(language);
            for (const InterfaceGallery::View& view : InterfaceGallery::Views()) {
                // The game gets 30 frames to bring the view up before the picture, and 18 after
                // hiding it so that it is gone before the next one.
                view.show();
                StepFor(engine, 0.5);
                const std::string name = language + "-" + view.name + suffix + ".png";
                const std::string file = (std::filesystem::path(folder) / name).string();
                if (!window.SaveScreenshot(engine, file, error)) {
                    std::fprintf(stderr, "morvale: cannot save %s: %s\n", file.c_str(), error.c_str());
                    status = 1;
                }
                view.hide();
                StepFor(engine, 0.3);
            }
        }
    }
    // The sizes above were set for the pictures only; this returns to the player's own scale.
    InterfaceGallery::SetSize(InterfaceSettings::Scale());
    return status;
}

}  // namespace

int RunWindowed(platform::Engine& engine, const CommandLineOptions& options, platform::InputTap* tap,
                ReplayRecorder* recorder, const ReplayPlayer* replay) {
    using Clock = std::chrono::steady_clock;
    // The platform's default frame rate on the desktop.
    constexpr int32_t kDefaultFrameRate = 60;
    render::Window window;
    std::string error;
    std::optional<SDL_Point> size;
    // The first that applies wins: with --window 800x600, a replay recorded at 540x960 still opens
    // at 800x600. When none applies, size stays empty and the remembered placement can be used.
    if (options.windowSize) {
        size = SDL_Point{options.windowSize->width, options.windowSize->height};
    } else if (options.galleryDir) {
        // Pictures big enough to read every caption, whatever the screen.
        size = SDL_Point{540, 960};
    } else if (replay != nullptr && replay->recordedSize()) {
        // The recorded taps are points of the recorded play area.
        size = SDL_Point{replay->recordedSize()->first, replay->recordedSize()->second};
    }
    // The window's size, place and full screen are the player's, kept beside the settings; a run
    // with a size of its own (--window, the gallery) or on a driver with no screen leaves them be.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    // A replay with a recorded size has set `size` as well, so it neither reads nor overwrites the
    // player's placement.
    const bool remember =
        !size &&
        !(driver != nullptr && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0));
    const std::filesystem::path placementFile =
        std::filesystem::path(platform::Application::persistentDataPath()) /
        render::WindowPlacement::kFileName;
    std::optional<render::WindowPlacement> remembered;
    if (remember) {
        remembered = render::WindowPlacement::Read(placementFile);
    }
    if (!window.Open("Morvale", size, error, remembered)) {
        if (error == render::Window::kNoDisplay) {
            std::fprintf(stderr, "morvale: %s\n", error.c_str());
        } else {
            std::fprintf(stderr, "morvale: cannot open the window: %s\n", error.c_str());
        }
        return 1;
    }
    platform::Input input(engine);
    input.SetKeyHandler(PopupManager::KeyPressed);
    input.SetTap(tap);
    render::UiRenderer interface(window.renderer(), text::FontLibrary::Game());
    interface.AttachTo(window, engine);
    // The hook holds the window by reference, and the engine outlives this function, so it has to
    // be taken off before returning.
    engine.SetRenderHook([&window, &engine] { window.Render(engine); });
    // Silent, not an error, when there is no sound card (said once); gone before the window shuts
    // SDL down.
    render::SdlAudioDevice audio;
    if (!audio.isOpen()) {
        std::fprintf(stderr, "morvale: no sound device (%s); playing silently\n", audio.openError().c_str());
    }
    // Declared after `audio` so that its destructor runs first, while the device still exists.
    platform::AudioDevice::Installation audioInstalled(&audio);
    // Keys go through the input, as the pointer does; a replay has its own.
    window.SetKeyHandler([&input, replay](std::string_view key) {
        if (replay == nullptr) {
            input.Key(key);
        }
        return true;
    });
    // The store page opens in the desktop's browser when no store app takes the address.
    platform::StoreOpener::SetOpener([](const std::string& address) {
        // SDL_OpenURL returns 0 on success. If it fails, only an address with the market prefix
        // gets a second try: what follows "id=" is carried over to the store's web page. Any other
        // address returns false.
        if (SDL_OpenURL(address.c_str()) == 0) {
            return true;
        }
        const std::string prefix = "market://details?id=";
        return address.rfind(prefix, 0) == 0 &&
               SDL_OpenURL(("https://play.google.com/store/apps/details?id=" + address.substr(prefix.size()))
                               .c_str()) == 0;
    });
    // The gallery returns before the frame loop, so the view file, the time limit, the recorder
    // and the final screenshot play no part in it.
    if (options.galleryDir) {
        const int status = RunGallery(engine, window, *options.galleryDir);
        platform::Application::NotifyQuit();
        platform::StoreOpener::SetOpener({});
        engine.SetRenderHook({});
        return status;
    }
    std::optional<ViewFile> view;
    if (options.viewFile) {
        view.emplace(*options.viewFile);
    }
    Clock::time_point last = Clock::now();
    // Both flags are read between frames, so a quit asked for during a step lets that frame
    // finish, its view update and sleep included.
    while (!platform::Application::isQuitRequested() && !QuitSignal::Received()) {
        Clock::time_point frameStart = Clock::now();
        // A replay passes no input, which keeps the real mouse out, but still pumps events so that
        // closing the window works.
        render::Window::Events events = window.PumpEvents(replay == nullptr ? &input : nullptr);
        // The count plus one is the number of the frame about to run, and the recorder is given
        // the same number below: a pause recorded for frame 5 is fetched when 4 frames have run.
        // The assignment replaces a real pause even when the recording has none.
        if (replay != nullptr) {
            // Shown or hidden, the replay pauses where the recorded run did.
            events.pause = replay->FrameStarts(engine.clock().frameCount() + 1).second;
        }
        if (events.pause) {
            platform::Application::NotifyPause(*events.pause);
        }
        if (events.quit) {
            platform::Application::Quit();
            break;
        }
        if (options.seconds && engine.clock().unscaledTime() >= *options.seconds) {
            break;
        }
        // With a recorded end of 100, frame 100 is run and frame 101 is not.
        if (replay != nullptr && replay->Finished(engine.clock().frameCount())) {
            break;
        }
        window.SetScreenSaverAllowed(!platform::Application::screenNeverSleeps());
        // Measured from one frame's start to the next, so it includes the sleep that closed the
        // previous turn. The first step is close to zero, since `last` was taken just before the
        // loop.
        double step = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        if (replay != nullptr) {
            step = replay->FrameStarts(engine.clock().frameCount() + 1).first;
        }
        // Comes before the step because the input tap writes its records while the engine runs the
        // frame.
        if (recorder != nullptr) {
            recorder->FrameStarts(engine.clock().frameCount() + 1, step, events.pause);
        }
        engine.Step(step);
        if (view) {
            view->Update();
        }
        // A rate of zero or less means none was set, and 60 is used; a rate of 30 gives 33.3 ms a
        // frame.
        int32_t rate = platform::Application::targetFrameRate();
        auto frame = std::chrono::duration<double>(1.0 / (rate > 0 ? rate : kDefaultFrameRate));
        // The wait counts from the frame's start: at 60 a second, 5 ms of work leaves about 11.7
        // ms of sleep. A late frame does not sleep, and later ones do not hurry to make up for it.
        // Recorded steps do not change this pace.
        std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(frame));
    }
    // Every way out of the loop meets here, with the window, input and sound still alive for
    // whatever the quit sets off.
    platform::Application::NotifyQuit();
    input.SetTap(nullptr);
    platform::StoreOpener::SetOpener({});
    engine.SetRenderHook({});
    // When no placement was read, the comparison counts as different, so a first run writes the
    // file; an unchanged placement leaves it untouched.
    if (remember && window.placement() != remembered && !window.placement().Write(placementFile)) {
        std::fprintf(stderr, "morvale: cannot keep the window's size and place in %s\n",
                     placementFile.string().c_str());
    }
    // Read after the quit notice; a failed screenshot then replaces the game's own status with 1.
    int status = platform::Application::exitStatus();
    if (options.screenshotFile && !window.SaveScreenshot(engine, *options.screenshotFile, error)) {
        std::fprintf(stderr, "morvale: cannot save the screenshot %s: %s\n", options.screenshotFile->c_str(),
                     error.c_str());
        status = 1;
    }
    return status;
}

bool WindowHasDisplay() {
    if (render::Window::HasDisplay()) {
        return true;
    }
    std::fprintf(stderr, "morvale: %s\n", render::Window::kNoDisplay);
    return false;
}

#else

// With no window to open, no display is asked about; RunWindowed below is left to give the reason.
bool WindowHasDisplay() {
    return true;
}

int RunWindowed(platform::Engine&, const CommandLineOptions&, platform::InputTap*, ReplayRecorder*,
                const ReplayPlayer*) {
    std::fputs("morvale: this build has no window; run it with --headless\n", stderr);
    return 1;
}

#endif

}  // namespace morvale
