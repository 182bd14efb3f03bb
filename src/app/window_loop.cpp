#include "app/window_loop.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "app/command_line.h"
#include "app/quit_signal.h"
#include "platform/application.h"
#include "platform/engine.h"

#if MORVALE_WINDOW
#include "platform/input.h"
#include "render/sdl_audio_device.h"
#include "render/ui_renderer.h"
#include "render/window.h"
#include "text/font_library.h"
#endif

namespace morvale {

#if MORVALE_WINDOW

int RunWindowed(platform::Engine& engine, const CommandLineOptions& options) {
    using Clock = std::chrono::steady_clock;
    // The platform's default frame rate on the desktop.
    constexpr int32_t kDefaultFrameRate = 60;
    render::Window window;
    std::string error;
    std::optional<SDL_Point> size;
    if (options.windowSize) {
        size = SDL_Point{options.windowSize->width, options.windowSize->height};
    }
    if (!window.Open("Morvale", size, error)) {
        std::fprintf(stderr, "morvale: cannot open the window: %s\n", error.c_str());
        return 1;
    }
    platform::Input input(engine);
    render::UiRenderer interface(window.renderer(), text::FontLibrary::Game());
    interface.AttachTo(window, engine);
    engine.SetRenderHook([&window, &engine] { window.Render(engine); });
    // Silent, not an error, when there is no sound card; gone before the window shuts SDL down.
    render::SdlAudioDevice audio;
    platform::AudioDevice::Installation audioInstalled(&audio);
    Clock::time_point last = Clock::now();
    while (!platform::Application::isQuitRequested() && !QuitSignal::Received()) {
        Clock::time_point frameStart = Clock::now();
        render::Window::Events events = window.PumpEvents(&input);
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
        window.SetScreenSaverAllowed(!platform::Application::screenNeverSleeps());
        double step = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        engine.Step(step);
        int32_t rate = platform::Application::targetFrameRate();
        auto frame = std::chrono::duration<double>(1.0 / (rate > 0 ? rate : kDefaultFrameRate));
        std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(frame));
    }
    platform::Application::NotifyQuit();
    engine.SetRenderHook({});
    int status = platform::Application::exitStatus();
    if (options.screenshotFile && !window.SaveScreenshot(engine, *options.screenshotFile, error)) {
        std::fprintf(stderr, "morvale: cannot save the screenshot %s: %s\n", options.screenshotFile->c_str(),
                     error.c_str());
        status = 1;
    }
    return status;
}

#else

int RunWindowed(platform::Engine&, const CommandLineOptions&) {
    std::fputs("morvale: this build has no window; run it with --headless\n", stderr);
    return 1;
}

#endif

}  // namespace morvale
