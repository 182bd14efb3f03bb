/*
 * Passes a component's requests on to the engine of its object. Most calls do nothing while there
 * is no object, since the engine is reached only through it. The component's own flags decide what
 * is let through: a destroyed one can neither be switched nor start a routine.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/game_object.h"

namespace morvale::platform {

const std::string& Component::name() const {
    return _gameObject->name;
}

void Component::SetEnabled(bool enabled) {
    if (_destroyed || _enabled == enabled) {
        return;
    }
    // Stored before the engine is called, because WakeAndEnable reads it. On an object that is not
    // live only the flag changes, and a later activation acts on it.
    _enabled = enabled;
    if (_gameObject == nullptr || !_gameObject->IsLive()) {
        return;
    }
    Engine& engine = *_gameObject->_engine;
    if (enabled) {
        engine.WakeAndEnable(*this);
    } else {
        engine.Disable(*this);
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // Routines stop when their component is disabled, so one started while it is disabled (or
    // its object inactive) never runs at all.
    if (_destroyed || !_enabled || _gameObject == nullptr || !_gameObject->IsLive() ||
        _gameObject->_engine->_shuttingDown) {
        return {};
    }
    return _gameObject->_engine->routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    if (_gameObject != nullptr) {
        _gameObject->_engine->routines().Stop(handle);
    }
}

// The mark belongs to the component's slot in the update list, so it has no effect without one,
// and a slot given out anew starts awake.
void Component::SleepUpdate() {
    if (_gameObject != nullptr) {
        _gameObject->_engine->SetUpdateAsleep(*this, true);
    }
}

void Component::WakeUpdate() {
    if (_gameObject != nullptr) {
        _gameObject->_engine->SetUpdateAsleep(*this, false);
    }
}

bool Component::UpdatedRightBefore(const Component& next) const {
    return _gameObject != nullptr && _gameObject->_engine->UpdatesRightAfter(*this, next);
}

void Component::SleepLateUpdate() {
    if (_gameObject != nullptr) {
        _gameObject->_engine->SetLateUpdateAsleep(*this, true);
    }
}

void Component::WakeLateUpdate() {
    if (_gameObject != nullptr) {
        _gameObject->_engine->SetLateUpdateAsleep(*this, false);
    }
}

void Component::StopAllCoroutines() {
    if (_gameObject != nullptr) {
        _gameObject->_engine->routines().StopAllOf(*this);
    }
}

}  // namespace morvale::platform
