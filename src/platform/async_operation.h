#pragma once

#include <optional>

#include "platform/background_work.h"

namespace morvale::platform {

// An operation that completes on a later frame (an asynchronous scene load); the game polls
// isDone once per frame. While pending it counts as background work, so the headless loop
// paces its frames to wall time.
class AsyncOperation {
  public:
    AsyncOperation() { _pending.emplace(); }

    bool isDone() const { return !_pending.has_value(); }
    float progress() const { return isDone() ? 1.0f : 0.0f; }
    void Complete() { _pending.reset(); }

  private:
    std::optional<BackgroundWork::Scope> _pending;
};

}  // namespace morvale::platform
