#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/routine.h"
#include "platform/routine_handle.h"

namespace morvale::platform {

class Clock;
class Component;

// The engine's timed routines, resumed in the order they were started.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Clock& clock) : _clock(clock) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine up to its first wait.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAllOf(Component& owner);
    void StopAll();
    // The routine stage of the frame: resumes every routine whose wait is over.
    void ResumeDue();
    size_t runningCount() const;

  private:
    struct Entry {
        uint64_t id = 0;
        Component* owner = nullptr;
        Routine::Handle handle;
        std::shared_ptr<char> alive;
        bool running = false;
        bool stopRequested = false;
        int64_t waitFrame = 0;
        double deadline = 0.0;
        std::weak_ptr<const void> awaited;
        // A sub-routine it runs through co_await Sub(); it ends with its parent.
        RoutineHandle child;
    };

    void Resume(Entry& entry);
    void Arm(Entry& entry);
    bool IsDue(const Entry& entry) const;
    void Stop(Entry& entry);
    void Finish(Entry& entry);
    void Sweep();

    const Clock& _clock;
    std::vector<std::unique_ptr<Entry>> _entries;
    uint64_t _nextId = 0;
    int32_t _resumeDepth = 0;
};

}  // namespace morvale::platform
