#include "platform/background_work.h"

#include <utility>
#include <vector>

namespace morvale::platform {
namespace {

struct Entry {
    int32_t id;
    FrameHooks::Hook hook;
};

std::vector<Entry>& Hooks() {
    static std::vector<Entry> hooks;
    return hooks;
}

}  // namespace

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
