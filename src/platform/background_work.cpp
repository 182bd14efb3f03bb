#include "platform/background_work.h"

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

namespace morvale::platform {
namespace {

// A waiter waits this long at most before the others get their turn and the pending work is
// counted again.
constexpr auto kWaitSlice = std::chrono::milliseconds(5);

struct WaiterEntry {
    int32_t id;
    BackgroundWork::Waiter waiter;
};

std::vector<WaiterEntry>& Waiters() {
    static std::vector<WaiterEntry> waiters;
    return waiters;
}

struct Entry {
    int32_t id;
    FrameHooks::Hook hook;
};

std::vector<Entry>& Hooks() {
    static std::vector<Entry> hooks;
    return hooks;
}

}  // namespace

void BackgroundWork::WaitUntil(Clock::time_point until) {
    for (Clock::time_point now = Clock::now(); Pending() > 0 && now < until; now = Clock::now()) {
        const Clock::time_point slice = std::min(until, now + kWaitSlice);
        bool waited = false;
        // A waiter may add or remove waiters; run over a copy.
        const std::vector<WaiterEntry> copy = Waiters();
        for (const WaiterEntry& entry : copy) {
            waited = entry.waiter(slice) || waited;
        }
        if (!waited) {
            std::this_thread::sleep_until(slice);
        }
    }
}

int32_t BackgroundWork::AddWaiter(Waiter waiter) {
    static int32_t nextId = 0;
    Waiters().push_back({++nextId, std::move(waiter)});
    return nextId;
}

void BackgroundWork::RemoveWaiter(int32_t id) {
    std::erase_if(Waiters(), [id](const WaiterEntry& e) { return e.id == id; });
}

int32_t FrameHooks::Add(Hook hook) {
    static int32_t nextId = 0;
    Hooks().push_back({++nextId, std::move(hook)});
    return nextId;
}

void FrameHooks::Remove(int32_t id) {
    auto& hooks = Hooks();
    std::erase_if(hooks, [id](const Entry& e) { return e.id == id; });
}

void FrameHooks::RunAll() {
    // A hook may add or remove hooks; run over a copy.
    std::vector<Entry> copy = Hooks();
    for (const Entry& e : copy) {
        e.hook();
    }
}

}  // namespace morvale::platform
