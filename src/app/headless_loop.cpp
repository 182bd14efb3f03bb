#include "app/headless_loop.h"

#include <chrono>

#include "app/quit_signal.h"
#include "app/replay_player.h"
#include "platform/application.h"
#include "platform/background_work.h"
#include "platform/engine.h"

namespace morvale {

int RunHeadless(platform::Engine& engine, std::optional<double> seconds, const ReplayPlayer* replay) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kFrame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    // Half a frame of slack: a whole number of seconds must not end a frame early or late.
    constexpr double kSlack = 0.5 / 60.0;
    Clock::time_point nextFrame = Clock::now();
    while (!platform::Application::isQuitRequested() && !QuitSignal::Received()) {
        if (seconds && engine.clock().unscaledTime() + kSlack >= *seconds) {
            break;
        }
        if (replay != nullptr && replay->Finished(engine.clock().frameCount())) {
            break;
        }
        if (platform::BackgroundWork::Pending() > 0) {
            nextFrame += kFrame;
            Clock::time_point now = Clock::now();
            if (nextFrame < now - 4 * kFrame) {
                // Fell far behind (a slow frame): pace from now rather than rush to catch up.
                nextFrame = now;
            }
            // Until the next frame is due, or sooner once nothing awaited is under way.
            platform::BackgroundWork::WaitUntil(nextFrame);
        } else {
            nextFrame = Clock::now();
        }
        if (replay == nullptr) {
            engine.StepFrames(1);
            continue;
        }
        const auto [step, pause] = replay->FrameStarts(engine.clock().frameCount() + 1);
        if (pause) {
            platform::Application::NotifyPause(*pause);
        }
        engine.Step(step);
    }
    platform::Application::NotifyQuit();
    return platform::Application::exitStatus();
}

}  // namespace morvale
