#include "platform/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/clock.h"
#include "platform/component.h"

namespace morvale::platform {
namespace {

// Accumulated 1/60 steps land a hair off whole seconds; a wait of one second must still end
// after exactly 60 frames.
constexpr double kDeadlineSlack = 1e-9;

// Entries are swept only when no resume is under way, also when a routine throws.
class DepthGuard {
  public:
    explicit DepthGuard(int32_t& depth) : _depth(depth) { ++_depth; }
    ~DepthGuard() { --_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    int32_t& _depth;
};

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.valid()) {
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->id = ++_nextId;
    entry->owner = &owner;
    entry->handle = routine.Release();
    entry->alive = std::make_shared<char>(0);
    RoutineHandle handle(entry->id, entry->alive);
    Entry& ref = *entry;
    _entries.push_back(std::move(entry));
    ++owner._routineCount;
    Resume(ref);
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!handle.IsRunning()) {
        return;
    }
    for (auto& entry : _entries) {
        if (entry->id == handle.id() && entry->alive) {
            Stop(*entry);
            return;
        }
    }
}

void RoutineScheduler::StopAllOf(Component& owner) {
    if (owner._routineCount == 0) {
        return;
    }
    // Stopping may destroy coroutine frames whose locals start nothing, but be safe against
    // growth: walk by index.
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& entry = *_entries[i];
        if (entry.owner == &owner && entry.alive) {
            Stop(entry);
        }
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i]->alive) {
            Stop(*_entries[i]);
        }
    }
    Sweep();
}

void RoutineScheduler::ResumeDue() {
    {
        DepthGuard guard(_resumeDepth);
        // Routines started during this stage have already run to their first wait; they are
        // appended past the end and wait for the next frame.
        size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& entry = *_entries[i];
            if (entry.alive && !entry.running && IsDue(entry)) {
                Resume(entry);
            }
        }
    }
    Sweep();
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(),
                                             [](const auto& entry) { return entry->alive != nullptr; }));
}

void RoutineScheduler::Resume(Entry& entry) {
    {
        DepthGuard guard(_resumeDepth);
        entry.running = true;
        entry.handle.resume();
        entry.running = false;
    }
    std::exception_ptr failure = entry.handle.promise().exception;
    if (entry.handle.done() || entry.stopRequested || failure) {
        Finish(entry);
        if (failure) {
            std::rethrow_exception(failure);
        }
        return;
    }
    Arm(entry);
}

void RoutineScheduler::Arm(Entry& entry) {
    RoutineWait& wait = entry.handle.promise().wait;
    entry.waitFrame = _clock.frameCount();
    entry.awaited.reset();
    entry.child = {};
    switch (wait.kind) {
        case RoutineWait::Kind::GameTime:
            entry.deadline = _clock.time() + wait.seconds;
            break;
        case RoutineWait::Kind::RealTime:
            entry.deadline = _clock.unscaledTime() + wait.seconds;
            break;
        case RoutineWait::Kind::Routine:
            if (wait.child) {
                Routine child = std::move(*wait.child);
                wait.child.reset();
                // Start may append to _entries and move the vector's storage, but entries
                // live behind unique_ptr, so `entry` stays valid.
                entry.child = Start(*entry.owner, std::move(child));
                entry.awaited = entry.child.alive();
            } else {
                entry.awaited = wait.running;
            }
            break;
        case RoutineWait::Kind::NextFrame:
        case RoutineWait::Kind::Until:
            break;
    }
}

bool RoutineScheduler::IsDue(const Entry& entry) const {
    if (_clock.frameCount() <= entry.waitFrame) {
        return false;
    }
    const RoutineWait& wait = entry.handle.promise().wait;
    switch (wait.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::GameTime:
            return _clock.time() + kDeadlineSlack >= entry.deadline;
        case RoutineWait::Kind::RealTime:
            return _clock.unscaledTime() + kDeadlineSlack >= entry.deadline;
        case RoutineWait::Kind::Until:
            return !wait.predicate || wait.predicate();
        case RoutineWait::Kind::Routine:
            return entry.awaited.expired();
    }
    return true;
}

void RoutineScheduler::Stop(Entry& entry) {
    if (entry.running) {
        // A routine that stops itself, or disables its own component, runs on to its next
        // wait; its frame cannot be destroyed while it executes.
        entry.stopRequested = true;
        return;
    }
    Finish(entry);
}

void RoutineScheduler::Finish(Entry& entry) {
    if (!entry.alive) {
        return;
    }
    entry.alive.reset();
    --entry.owner->_routineCount;
    if (entry.child.IsRunning()) {
        Stop(entry.child);
    }
    // Destroying the frame runs the destructors of its locals, which may stop other routines.
    Routine::Handle handle = std::exchange(entry.handle, {});
    handle.destroy();
}

void RoutineScheduler::Sweep() {
    if (_resumeDepth > 0) {
        return;
    }
    std::erase_if(_entries, [](const auto& entry) { return entry->alive == nullptr; });
}

}  // namespace morvale::platform
