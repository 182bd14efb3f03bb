#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ref_target.h"
#include "platform/routine.h"
#include "platform/routine_handle.h"

namespace morvale::platform {

class Collider2D;
class Engine;
class GameObject;
class RoutineScheduler;
struct AnimationEvent;

// A piece of behaviour on a scene object. The engine calls the hooks below; game code
// overrides the ones it needs.
//
// Awake runs once, when the object first becomes active in the hierarchy (even if this
// component is disabled). OnEnable runs on every activation, OnDisable on every deactivation.
// Start runs once, on the frame after the component became active, before its first Update.
// A component added to an object that is already active wakes and enables at once.
class Component : public RefTarget {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return _gameObject; }
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, awake and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return _onEnableCalled; }

    // Runs the routine at once up to its first wait, then resumes it after Update every frame
    // its wait is over. It stops when this component is disabled or destroyed. Starting one on a
    // component whose object is not active does nothing and returns an empty handle.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // For a component whose Update or LateUpdate has nothing to do until something tells it:
    // the engine passes it by, keeping its place in the order, until it is woken (or switched
    // off and on, which wakes it). Only while enabled.
    void SleepUpdate();
    void WakeUpdate();
    void SleepLateUpdate();
    void WakeLateUpdate();
    // `next` has its Update called right after this one's in every frame from this one on (until
    // one of them is switched off or sleeps).
    bool UpdatedRightBefore(const Component& next) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine's own versions note that this component has none of its own, so that later
    // frames pass it by.
    virtual void Update() { _hasUpdate = false; }
    virtual void LateUpdate() { _hasLateUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // Contacts of this object's trigger colliders with other colliders.
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
    // The player tapped this object's collider.
    virtual void OnTap() {}
    // An event of an animation played by the animator on this object.
    virtual void OnAnimationEvent(const AnimationEvent& event) { (void)event; }

  private:
    friend class Engine;
    friend class GameObject;
    friend class RoutineScheduler;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _onEnableCalled = false;
    bool _started = false;
    bool _destroyed = false;
    // The frame in which OnEnable last ran; Start waits for a later frame.
    int64_t _enableFrame = 0;
    // Slot in the engine's list of enabled components, -1 when not in it; likewise in its lists
    // of those waiting for Start and of those with an Update and a LateUpdate.
    int64_t _activeSlot = -1;
    int64_t _startSlot = -1;
    int64_t _updateSlot = -1;
    int64_t _lateUpdateSlot = -1;
    bool _hasUpdate = true;
    bool _hasLateUpdate = true;
    // Routines this component owns that have not finished.
    int32_t _routineCount = 0;
};

}  // namespace morvale::platform
