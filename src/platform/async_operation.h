#pragma once

namespace morvale::platform {

// An operation that completes on a later frame (an asynchronous scene load); the game polls
// isDone once per frame. It completes by frames, not by the clock on the wall, so it is no
// background work: the headless loop does not wait for it.
class AsyncOperation {
  public:
    bool isDone() const { return _done; }
    float progress() const { return isDone() ? 1.0f : 0.0f; }
    void Complete() { _done = true; }

  private:
    bool _done = false;
};

}  // namespace morvale::platform
