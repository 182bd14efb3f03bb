#include "app/window_loop.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/quit_signal.h"
#include "platform/application.h"
#include "platform/engine.h"

#if MORVALE_WINDOW
#include "render/sdl_audio_device.h"
#include "render/window.h"
#endif

namespace morvale {

#if MORVALE_WINDOW

int RunWindowed(platform::Engine& engine, std::optional<double> seconds) {
    using Clock = std::chrono::steady_clock;
    // The platform's default frame rate on the desktop.
    constexpr int32_t kDefaultFrameRate = 60;
    render::Window window;
    std::string error;
    if (!window.Open("Morvale", error)) {
        std::fprintf(stderr, "morvale: cannot open the window: %s\n", error.c_str());
        return 1;
    }
    engine.SetRenderHook([&window] { window.Render(); });
    // Silent, not an error, when there is no sound card; gone before the window shuts SDL down.
    render::SdlAudioDevice audio;
    platform::AudioDevice::Installation audioInstalled(&audio);
    Clock::time_point last = Clock::now();
    while (!platform::Application::isQuitRequested() && !QuitSignal::Received()) {
        Clock::time_point frameStart = Clock::now();
        render::Window::Events events = window.PumpEvents();
        if (events.pause) {
            platform::Application::NotifyPause(*events.pause);
        }
        if (events.quit) {
            platform::Application::Quit();
            break;
        }
        if (seconds && engine.clock().unscaledTime() >= *seconds) {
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
    return platform::Application::exitStatus();
}

#else

int RunWindowed(platform::Engine&, std::optional<double>) {
    std::fputs("morvale: this build has no window; run it with --headless\n", stderr);
    return 1;
}

#endif

}  // namespace morvale
