#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace morvale::platform::ui {

// The listeners of an interface event (a button's click, a switch's change). A listener may
// destroy the element it listens to: the call goes over a copy of the list.
template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t listenerCount() const { return _listeners.size(); }
    void Invoke(Args... args) const {
        const std::vector<Listener> listeners = _listeners;
        for (const Listener& listener : listeners) {
            listener(args...);
        }
    }

  private:
    std::vector<Listener> _listeners;
};

}  // namespace morvale::platform::ui
