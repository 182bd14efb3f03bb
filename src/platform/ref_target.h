#pragma once

#include <memory>

namespace morvale::platform {

class Engine;

// Anything a Ref<T> can point at (scene objects and components). It owns a liveness token;
// the engine drops the token the moment the thing is destroyed, and every Ref to it then
// reads as none, even while its memory waits for the end of the frame.
class RefTarget {
  public:
    RefTarget() : _token(std::make_shared<char>(0)) {}
    RefTarget(const RefTarget&) = delete;
    RefTarget& operator=(const RefTarget&) = delete;
    virtual ~RefTarget() = default;

    std::weak_ptr<const void> token() const { return _token; }
    bool isAlive() const { return _token != nullptr; }

  private:
    friend class Engine;
    void Kill() { _token.reset(); }

    std::shared_ptr<char> _token;
};

}  // namespace morvale::platform
