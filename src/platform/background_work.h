#pragma once

#include <cstdint>
#include <functional>

namespace morvale::platform {

// Operations the game awaits (the game-data request, a scene load) hold a
// BackgroundWork::Scope while they run. The headless loop paces its frames to wall time
// while any is pending, so time-outs and answers keep their real meaning.
class BackgroundWork {
  public:
    class Scope {
      public:
        Scope() { ++Counter(); }
        ~Scope() { --Counter(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    static int32_t Pending() { return Counter(); }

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
