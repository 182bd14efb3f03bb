#pragma once

#include <cstdint>
#include <memory>

namespace morvale::platform {

// Names one started routine, for StopCoroutine and for waiting on it. An empty handle, or
// one whose routine has ended or was stopped, is not running.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    RoutineHandle(uint64_t id, std::weak_ptr<const void> alive) : _id(id), _alive(std::move(alive)) {}

    bool IsRunning() const { return !_alive.expired(); }
    uint64_t id() const { return _id; }
    const std::weak_ptr<const void>& alive() const { return _alive; }

  private:
    uint64_t _id = 0;
    std::weak_ptr<const void> _alive;
};

}  // namespace morvale::platform
