#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace morvale::platform {

class Routine;

// What a suspended routine waits for. The scheduler turns durations into deadlines when the
// routine suspends, so a wait always counts from the moment it began.
struct RoutineWait {
    enum class Kind { NextFrame, GameTime, RealTime, Until, Routine };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;
    std::function<bool()> predicate;
    // Kind::Routine: a routine to start and wait for (co_await SubRoutine()) ...
    std::shared_ptr<Routine> child;
    // ... or one already running (co_await StartCoroutine(...)), by its liveness token.
    std::weak_ptr<const void> running;
};

// The return type of a timed routine: a C++20 coroutine that a component starts with
// StartCoroutine and that waits with co_await WaitForSeconds(s), WaitForSecondsRealtime(s),
// NextFrame(), WaitUntil(predicate) or another routine.
//
// A routine that is a member function may use its component freely: it is stopped before the
// component goes. A lambda routine must take what it needs as parameters, not captures,
// because the lambda object is gone once the routine first waits.
class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(_handle); }
    // Hands the coroutine over to the scheduler, which destroys it when it ends.
    Handle Release() { return std::exchange(_handle, {}); }

  private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }

    Handle _handle;
};

}  // namespace morvale::platform
