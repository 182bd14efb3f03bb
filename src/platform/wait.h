#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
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
//
// Our compiler (GCC 12) destroys a temporary that has a destructor twice when it is made inside
// a co_await expression: a lambda that captures a shared_ptr or a string, written in place,
// ends in a double free. Such a predicate must be named before the co_await:
//
//     auto loaded = [request] { return request->isDone(); };
//     co_await WaitUntil(loaded);
//
// The check below turns the double free into a compile error; lambdas that capture only
// `this`, references or plain values may stay in place.
template <class Predicate>
Wait WaitUntil(Predicate&& predicate) {
    static_assert(std::is_lvalue_reference_v<Predicate> ||
                      std::is_trivially_destructible_v<std::remove_cvref_t<Predicate>>,
                  "name a predicate that owns something before awaiting it (see WaitUntil)");
    RoutineWait wait = detail::MakeWait(RoutineWait::Kind::Until);
    wait.predicate = std::function<bool()>(std::forward<Predicate>(predicate));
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
