#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/ref_target.h"

namespace morvale::platform {

// A weak handle to a scene object or a component. It reads as none (`!ref`,
// `ref.Get() == nullptr`) from the moment its target is destroyed, so it can be kept across
// frames, in containers and in statics (`Instance`) without ever dangling.
//
// Two refs are equal when they were made from the same target, alive or not, so a list of
// refs can still find and remove an entry whose target has just been destroyed. Comparing
// with nullptr asks whether the target is alive.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (target != nullptr) {
            _token = static_cast<const RefTarget*>(target)->token();
        }
    }
    template <class U>
    requires(std::convertible_to<U*, T*> && !std::same_as<U, T>) Ref(const Ref<U>& other)
        : _target(other._target), _token(other._token) {}

    T* Get() const { return _token.expired() ? nullptr : _target; }
    T* operator->() const {
        T* target = Get();
        assert(target != nullptr && "use of a destroyed or empty Ref");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() {
        _target = nullptr;
        _token.reset();
    }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) {
        return a._target == b._target && !a._token.owner_before(b._token) && !b._token.owner_before(a._token);
    }
    friend bool operator<(const Ref& a, const Ref& b) { return std::less<T*>()(a._target, b._target); }

    // The identity of the target, alive or not; for hashing.
    const void* Identity() const { return _target; }

  private:
    template <class U>
    friend class Ref;

    T* _target = nullptr;
    std::weak_ptr<const void> _token;
};

}  // namespace morvale::platform

template <class T>
struct std::hash<morvale::platform::Ref<T>> {
    size_t operator()(const morvale::platform::Ref<T>& ref) const noexcept {
        return std::hash<const void*>()(ref.Identity());
    }
};
