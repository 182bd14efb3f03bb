#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace morvale::platform {

// Operations the game awaits (the game-data request, a scene load) hold a
// BackgroundWork::Scope while they run. The headless loop paces its frames to wall time
// while any is pending, so time-outs and answers keep their real meaning; between two frames it
// waits through the waiters of the services doing the work (the HTTP client waits on its
// sockets and moves its requests on), so it stops waiting as soon as nothing is pending.
class BackgroundWork {
  public:
    using Clock = std::chrono::steady_clock;
    // Waits at most until the time for the service's work to move on, and moves it on; false when
    // the service has nothing under way to wait for.
    using Waiter = std::function<bool(Clock::time_point until)>;

    class Scope {
      public:
        Scope() { ++Counter(); }
        ~Scope() { --Counter(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    static int32_t Pending() { return Counter(); }

    // Until the time, or until nothing is pending any more.
    static void WaitUntil(Clock::time_point until);
    static int32_t AddWaiter(Waiter waiter);
    static void RemoveWaiter(int32_t id);

  private:
    static int32_t& Counter() {
        static int32_t pending = 0;
        return pending;
    }
};

// Services of the engine layer that need a turn every frame (HTTP polling, ad callbacks)
// register here; the frame loop runs them first thing in each frame.
class FrameHooks {
  public:
    using Hook = std::function<void()>;
    static int32_t Add(Hook hook);
    static void Remove(int32_t id);
    static void RunAll();
};

}  // namespace morvale::platform
