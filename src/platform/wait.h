#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "platform/routine.h"
#include "platform/routine_handle.h"

namespace morvale::platform {

// The awaitable of a routine: co_await WaitForSeconds(1.5f). Every wait ends at the earliest
// in the frame after the one it began in, after Update.
class Wait {
  public:
    explicit Wait(RoutineWait wait) : _wait(std::move(wait)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(_wait); }
    void await_resume() const noexcept {}

  private:
    RoutineWait _wait;
};

namespace detail {
inline RoutineWait MakeWait(RoutineWait::Kind kind, double seconds = 0.0) {
    RoutineWait wait;
    wait.kind = kind;
    wait.seconds = seconds;
    return wait;
}
}  // namespace detail

// Game time: stretched by the game speed, frozen while it is 0.
inline Wait WaitForSeconds(float seconds) {
    return Wait(detail::MakeWait(RoutineWait::Kind::GameTime, seconds));
}
// Real time, whatever the game speed.
inline Wait WaitForSecondsRealtime(float seconds) {
    return Wait(detail::MakeWait(RoutineWait::Kind::RealTime, seconds));
}
inline Wait NextFrame() {
    return Wait(detail::MakeWait(RoutineWait::Kind::NextFrame));
}
// Checked once per frame after Update.
inline Wait WaitUntil(std::function<bool()> predicate) {
    RoutineWait wait = detail::MakeWait(RoutineWait::Kind::Until);
    wait.predicate = std::move(predicate);
    return Wait(std::move(wait));
}

// co_await SubRoutine(): runs it as a routine of the same component and waits for its end.
inline Wait operator co_await(Routine&& routine) {
    RoutineWait wait = detail::MakeWait(RoutineWait::Kind::Routine);
    wait.child = std::make_shared<Routine>(std::move(routine));
    return Wait(std::move(wait));
}
// co_await StartCoroutine(...) or a kept handle: waits until that routine has ended.
inline Wait operator co_await(const RoutineHandle& handle) {
    RoutineWait wait = detail::MakeWait(RoutineWait::Kind::Routine);
    wait.running = handle.alive();
    return Wait(std::move(wait));
}

}  // namespace morvale::platform
