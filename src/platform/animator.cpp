/*
 * Runs a small state machine once per frame in LateUpdate: enter the first state if none is
 * playing, take at most one transition, then advance the time and send the events passed. States,
 * transitions and parameters all feed the _settled flag, which lets a frame skip the transition
 * check while nothing has changed. Each entry into a state raises _entries, and code that calls
 * behaviours or event handlers compares that count afterwards to learn whether its state was left
 * or restarted meanwhile.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/time.h"

namespace morvale::platform {

void Animator::SetBool(int32_t id, bool value) {
    // This adds the parameter when it is new. A first value of false changes nothing for the
    // transitions, since a missing parameter already counts as false, so _settled may stay as it
    // is.
    Parameter& parameter = _parameters[id];
    if (parameter.value != value) {
        parameter.value = value;
        _settled = false;
    }
}

bool Animator::GetBool(int32_t id) const {
    auto found = _parameters.find(id);
    return found != _parameters.end() && found->second.value;
}

void Animator::SetTrigger(int32_t id) {
    Parameter& parameter = _parameters[id];
    parameter.value = true;
    // Counts calls, not transitions: setting a trigger twice before a frame adds 2 here but is
    // taken once.
    ++parameter.triggerCount;
    _settled = false;
}

void Animator::ResetTrigger(int32_t id) {
    auto found = _parameters.find(id);
    if (found != _parameters.end() && found->second.value) {
        found->second.value = false;
        _settled = false;
    }
}

void Animator::ResetParameters() {
    for (auto& [id, parameter] : _parameters) {
        parameter.value = false;
    }
    _settled = false;
}

int32_t Animator::TriggerCount(int32_t id) const {
    auto found = _parameters.find(id);
    return found == _parameters.end() ? 0 : found->second.triggerCount;
}

AnimatorState& Animator::AddState(std::string name, float length, bool loop) {
    _states.push_back(std::make_unique<AnimatorState>(std::move(name), length, loop));
    _settled = false;
    return *_states.back();
}

void Animator::AddTriggerTransition(std::string from, std::string to, std::string_view parameter) {
    _transitions.push_back({std::move(from), std::move(to), StringToHash(parameter), true, true});
    _settled = false;
}

void Animator::AddBoolTransition(std::string from, std::string to, std::string_view parameter,
                                 bool whenBool) {
    _transitions.push_back({std::move(from), std::move(to), StringToHash(parameter), false, whenBool});
    _settled = false;
}

void Animator::Play(std::string_view stateName, int32_t layer, float normalizedTime) {
    (void)layer;
    AnimatorState* state = FindState(stateName);
    if (state == nullptr) {
        return;
    }
    float time = normalizedTime * state->length;
    if (state->loop && state->length > 0.0f) {
        // A looping state of 2 seconds played at 1.25 gives 2.5, which wraps to 0.5. A state that
        // does not loop stops at its length, and a negative time becomes 0 below.
        time = std::fmod(time, state->length);
    } else if (time > state->length) {
        time = state->length;
    }
    EnterState(*state, time < 0.0f ? 0.0f : time);
}

const AnimatorState* Animator::currentState() const {
    return _current;
}

bool Animator::IsInState(std::string_view stateName) const {
    return _current != nullptr && _current->name == stateName;
}

void Animator::OnEnable() {
    // The first state is entered at the next LateUpdate. The state that was playing gets no
    // OnStateExit, because EnterState then finds no current state to leave.
    _current = nullptr;
    _stateTime = 0.0f;
    _resting = false;
    _settled = false;
}

void Animator::LateUpdate() {
    if (_states.empty()) {
        return;
    }
    if (_current == nullptr) {
        EnterState(*_states.front(), 0.0f);
    }
    if (!_settled) {
        // A state entered here is also advanced in this same frame. Its entry leaves _settled
        // false, so the next frame looks for a further transition.
        TakeTransitions();
    }
    Advance(Time::deltaTime() * speed);
}

AnimatorState* Animator::FindState(std::string_view name) const {
    for (const auto& state : _states) {
        if (state->name == name) {
            return state.get();
        }
    }
    return nullptr;
}

void Animator::EnterState(AnimatorState& state, float time) {
    // Restarting the current state skips OnStateExit but still runs OnStateEnter below.
    if (_current != nullptr && _current != &state) {
        for (const auto& behaviour : _current->behaviours) {
            behaviour->OnStateExit(*this, *_current, 0);
        }
    }
    // The new state is fully in place before its behaviours run, so one that calls Play or sets a
    // parameter acts on the new state and not the old one.
    _current = &state;
    _stateTime = time;
    _resting = false;
    _settled = false;
    ++_entries;
    uint64_t entry = _entries;
    for (const auto& behaviour : state.behaviours) {
        behaviour->OnStateEnter(*this, state, 0);
        if (_entries != entry) {
            // The behaviour restarted or changed the state; that entry has run its own behaviours.
            return;
        }
    }
}

void Animator::ResolveTransitions() {
    _sharedStateNames = false;
    for (size_t i = 0; i < _states.size() && !_sharedStateNames; ++i) {
        for (size_t j = i + 1; j < _states.size(); ++j) {
            if (_states[i]->name == _states[j]->name) {
                _sharedStateNames = true;
                break;
            }
        }
    }
    for (Transition& transition : _transitions) {
        // An unknown target stays null and its transition is passed over until a state of that
        // name is added, which changes the size and brings the names here again.
        transition.fromState = transition.from.empty() ? nullptr : FindState(transition.from);
        transition.toState = FindState(transition.to);
    }
    _resolvedStates = _states.size();
    _resolvedTransitions = _transitions.size();
}

void Animator::TakeTransitions() {
    // Comparing sizes is enough because both lists only grow. The state pointers stay good as the
    // list grows, since each state is held by its own unique_ptr.
    if (_resolvedStates != _states.size() || _resolvedTransitions != _transitions.size()) {
        ResolveTransitions();
    }
    // Transitions are tried in the order they were added, and the first that fits wins.
    for (Transition& transition : _transitions) {
        if (!transition.from.empty()) {
            bool inFrom = _current != nullptr && (_current == transition.fromState ||
                                                  (_sharedStateNames && _current->name == transition.from));
            if (!inFrom) {
                continue;
            }
        }
        if (transition.value == nullptr && transition.missedAt != _parameters.size()) {
            auto found = _parameters.find(transition.parameter);
            if (found != _parameters.end()) {
                transition.value = &found->second;
            } else {
                transition.missedAt = _parameters.size();
            }
        }
        // A parameter that was never set reads as false, so a bool transition waiting for false
        // can fire before anyone sets it.
        bool value = transition.value != nullptr && transition.value->value;
        AnimatorState* target = transition.toState;
        if (target == nullptr) {
            continue;
        }
        if (transition.isTrigger && value) {
            // Cleared before the entry, so a behaviour that sets the same trigger again in
            // OnStateEnter keeps it for a later frame.
            transition.value->value = false;
            EnterState(*target, 0.0f);
            return;
        }
        // Without the test against the target, a transition from any state would restart its own
        // target each frame while the bool holds. A trigger has no such test and does restart the
        // target.
        if (!transition.isTrigger && value == transition.whenBool && _current != target) {
            EnterState(*target, 0.0f);
            return;
        }
    }
    _settled = true;
}

void Animator::Advance(float seconds) {
    if (_current == nullptr || _resting || seconds <= 0.0f) {
        return;
    }
    AnimatorState& state = *_current;
    uint64_t entry = _entries;
    float from = _stateTime;
    float to = from + seconds;
    // A looping state without length would never leave the loop below, as each pass would subtract
    // 0.
    if (state.loop && state.length <= 0.0f) {
        return;
    }
    if (to < state.length) {
        // The time is stored before the events go out, so handlers read the new time. The end of
        // this step is left out and begins the next one, so an event on the border is sent once.
        _stateTime = to;
        // Most states (walking, standing) have no event at all.
        if (!state.events.empty()) {
            SendEvents(from, to, false);
        }
        return;
    }
    if (state.loop) {
        // A long step may pass the end more than once; every pass sends its events.
        while (to >= state.length) {
            if (!SendEvents(from, state.length, true) || _entries != entry) {
                return;
            }
            // With length 1, from 0.75 and a step of 2.5, to is 3.25: the passes cover 0.75 to 1,
            // then 0 to 1 twice, and 0.25 is left for the last call.
            to -= state.length;
            from = 0.0f;
        }
        _stateTime = to;
        SendEvents(0.0f, to, false);
        return;
    }
    _stateTime = state.length;
    if (!SendEvents(from, state.length, true) || _entries != entry) {
        return;
    }
    if (AnimatorState* next = state.next.empty() ? nullptr : FindState(state.next)) {
        // Time left over past the end is dropped: the next state starts at 0. An empty or unknown
        // next name leaves the animator resting until a state is entered.
        EnterState(*next, 0.0f);
    } else {
        _resting = true;
    }
}

bool Animator::SendEvents(float from, float to, bool throughEnd) {
    if (_current == nullptr) {
        return false;
    }
    auto inside = [&](const AnimationEvent& event) {
        return event.time >= from && (event.time < to || (throughEnd && event.time <= to));
    };
    // Most frames pass no event: only then is the list copied.
    if (std::none_of(_current->events.begin(), _current->events.end(), inside)) {
        return true;
    }
    return DeliverEvents(from, to, throughEnd);
}

bool Animator::DeliverEvents(float from, float to, bool throughEnd) {
    auto inside = [&](const AnimationEvent& event) {
        return event.time >= from && (event.time < to || (throughEnd && event.time <= to));
    };
    uint64_t entry = _entries;
    // Copied: a handler may change the state (and with it the list).
    std::vector<AnimationEvent> events = _current->events;
    for (const AnimationEvent& event : events) {
        if (!inside(event)) {
            continue;
        }
        for (Component* receiver : gameObject()->GetComponents<Component>()) {
            receiver->OnAnimationEvent(event);
        }
        // Checked after all components had the event, so they all see it even if the first one
        // changes the state; the events after it are dropped.
        if (!isActiveAndEnabled() || _entries != entry) {
            return false;
        }
    }
    return true;
}

}  // namespace morvale::platform
