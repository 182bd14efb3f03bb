#include "core/event_broker.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <string>
#include <vector>

namespace morvale {
namespace {

struct Entry {
    EventBroker::Listener listener;
    // Set when the listener leaves while its list is being raised: the slot stays until the last
    // raise of the list has finished, so positions do not shift under a running raise.
    bool removed = false;
};

struct ListenerList {
    std::vector<Entry> entries;
    int raising = 0;
    bool hasRemoved = false;
};

struct Key {
    std::string name;
    std::type_index payload;
};

struct KeyLess {
    using is_transparent = void;

    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        if (a.payload != b.payload) {
            return a.payload < b.payload;
        }
        return std::string_view(a.name) < std::string_view(b.name);
    }
};

using Table = std::map<Key, ListenerList, KeyLess>;

// Listeners may unregister while the program shuts down (objects torn down by other static
// destructors), so the table is never destroyed.
Table& Events() {
    union Immortal {
        Table table;
        Immortal() : table() {}
        ~Immortal() {}
    };
    static Immortal events;
    return events.table;
}

Entry* FindRegistered(ListenerList& list, const EventBroker::Listener& listener) {
    for (Entry& entry : list.entries) {
        if (!entry.removed && entry.listener == listener) {
            return &entry;
        }
    }
    return nullptr;
}

class RaiseScope {
  public:
    explicit RaiseScope(ListenerList& list) : _list(list) { ++_list.raising; }
    ~RaiseScope() {
        if (--_list.raising == 0 && _list.hasRemoved) {
            std::erase_if(_list.entries, [](const Entry& entry) { return entry.removed; });
            _list.hasRemoved = false;
        }
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;

  private:
    ListenerList& _list;
};

}  // namespace

void EventBroker::Register(KeyView key, const Listener& listener) {
    Table& events = Events();
    auto found = events.find(key);
    if (found == events.end()) {
        found = events.emplace(Key{std::string(key.name), key.payload}, ListenerList{}).first;
    }
    ListenerList& list = found->second;
    if (FindRegistered(list, listener) == nullptr) {
        list.entries.push_back(Entry{listener});
    }
}

void EventBroker::Unregister(KeyView key, const Listener& listener) {
    Table& events = Events();
    const auto found = events.find(key);
    if (found == events.end()) {
        return;
    }
    ListenerList& list = found->second;
    Entry* entry = FindRegistered(list, listener);
    if (entry == nullptr) {
        return;
    }
    if (list.raising > 0) {
        entry->removed = true;
        list.hasRemoved = true;
    } else {
        list.entries.erase(list.entries.begin() + (entry - list.entries.data()));
    }
}

void EventBroker::RaiseListeners(KeyView key, const std::type_info& arguments, const void* const* args) {
    Table& events = Events();
    const auto found = events.find(key);
    if (found == events.end()) {
        return;
    }
    // Map nodes never move, so the list stays put while listeners add other keys.
    ListenerList& list = found->second;
    RaiseScope scope(list);
    // Listeners that arrive during this raise are appended past this point and wait for the next.
    const std::size_t count = list.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // One key can hold listeners of different argument lists (a typed event heard with and
        // without its argument); each raise calls those that take what it carries.
        if (list.entries[i].removed || *list.entries[i].listener.kind->arguments != arguments) {
            continue;
        }
        // A copy: the listener may register others and so move the list's storage.
        const Listener listener = list.entries[i].listener;
        listener.kind->invoke(listener, args);
    }
}

void EventBroker::ResetForTesting() {
    Events().clear();
}

}  // namespace morvale
