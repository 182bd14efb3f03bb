#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/animator_state.h"
#include "platform/component.h"

namespace morvale::platform {

// Animation addressed by named parameters. The game sets bools and triggers by name (or by
// the id StringToHash makes of the name); tests read them back. States are optional: an
// animator with states plays one at a time in game time, moves between them by transitions on
// its parameters, and sends the events of the playing state to the components of its object.
//
// Parameters keep their values while the object is hidden; the state machine starts again
// from its first state on every activation.
class Animator : public Component {
  public:
    // FNV-1a: stable across runs and builds and usable at compile time, so ids may be kept in
    // tables (the game's table of parameter names makes its ids with it).
    static constexpr int32_t StringToHash(std::string_view name) {
        uint32_t hash = 2166136261u;
        for (char c : name) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
        return static_cast<int32_t>(hash);
    }

    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int32_t id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int32_t id) const;
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int32_t id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int32_t id);
    // Every bool false and every trigger unset, as a new animator has them (trigger counts stay):
    // for a pooled object that starts a new life.
    void ResetParameters();
    // Set and not yet taken by a transition or reset.
    bool IsTriggerSet(std::string_view name) const { return GetBool(name); }
    bool IsTriggerSet(int32_t id) const { return GetBool(id); }
    // How often the trigger was set since the animator was made.
    int32_t TriggerCount(std::string_view name) const { return TriggerCount(StringToHash(name)); }
    int32_t TriggerCount(int32_t id) const;

    // The first state added is where the machine starts.
    AnimatorState& AddState(std::string name, float length, bool loop = false);
    // From `from` ("" for any state) to `to` when the trigger `parameter` is set (taking it), or,
    // for a bool, when the parameter equals `whenBool`.
    void AddTriggerTransition(std::string from, std::string to, std::string_view parameter);
    void AddBoolTransition(std::string from, std::string to, std::string_view parameter, bool whenBool);

    // Restarts the named state at a normalized time (0 its start, 1 its end; a looping state
    // wraps). Unknown names are ignored.
    void Play(std::string_view stateName, int32_t layer = 0, float normalizedTime = 0.0f);
    const AnimatorState* currentState() const;
    // Whether it plays states at all (the first is entered at the first LateUpdate after activation).
    bool HasStates() const { return !_states.empty(); }
    bool IsInState(std::string_view stateName) const;
    // Seconds into the current state.
    float stateTime() const { return _stateTime; }
    float speed = 1.0f;

    void OnEnable() override;
    void LateUpdate() override;

  private:
    struct Parameter {
        bool value = false;
        int32_t triggerCount = 0;
    };
    struct Transition {
        std::string from;
        std::string to;
        int32_t parameter = 0;
        bool isTrigger = true;
        bool whenBool = true;
        // The states the names stand for, found once (see ResolveTransitions).
        AnimatorState* fromState = nullptr;
        AnimatorState* toState = nullptr;
        // The parameter once it exists (the map keeps its entries in place).
        Parameter* value = nullptr;
        // How many parameters there were when it was last looked for in vain: entries are never
        // removed, so until that number grows it is not there either.
        size_t missedAt = SIZE_MAX;
    };

    AnimatorState* FindState(std::string_view name) const;
    void EnterState(AnimatorState& state, float time);
    void TakeTransitions();
    // Looks the transitions' states up by name again once states or transitions were added, so
    // the per-frame check compares pointers instead of names.
    void ResolveTransitions();
    void Advance(float seconds);
    // Sends the events in [from, to), or [from, to] when `throughEnd`; false once the animator
    // was switched off or sent elsewhere by one of them.
    bool SendEvents(float from, float to, bool throughEnd);
    // The part of SendEvents for a step that passes an event, kept apart so the check that most
    // frames end with stays a short call.
    [[gnu::noinline]] bool DeliverEvents(float from, float to, bool throughEnd);

    // What every frame reads comes first, together (after `speed`), so a frame touches as few
    // of the animator's bytes as it can.
    AnimatorState* _current = nullptr;
    float _stateTime = 0.0f;
    bool _resting = false;
    // No transition could be taken at the last look, and nothing they depend on (the current
    // state, a parameter's value, the lists of states and transitions) has changed since: every
    // one of those changes clears it, so the look is skipped only while it would find nothing.
    bool _settled = false;
    // Counts state changes, so an event handler that changes the state stops the old one.
    uint64_t _entries = 0;
    std::vector<std::unique_ptr<AnimatorState>> _states;
    std::unordered_map<int32_t, Parameter> _parameters;
    std::vector<Transition> _transitions;
    // The sizes of _states and _transitions when the transitions were last resolved; two
    // states of one name make the check compare names, as a name may stand for either.
    size_t _resolvedStates = 0;
    size_t _resolvedTransitions = 0;
    bool _sharedStateNames = false;
};

}  // namespace morvale::platform
