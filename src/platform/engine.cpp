/*
 * Owns the scene objects and drives their components frame by frame. WakeAndEnable and Disable put
 * components into the stage lists and take them out; RunFrame walks those lists in a fixed order.
 * Callbacks may create, switch or destroy anything during a walk, so a removal only leaves a null
 * hole and a destroyed object is only marked; EndOfFrame frees the objects and closes the holes.
 * Scenes and templates are built inside a ConstructionScope, which holds back waking until the
 * whole tree stands.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/background_work.h"
#include "platform/physics/physics_world.h"

namespace morvale::platform {

Engine* Engine::_current = nullptr;

namespace {

// Resets the in-frame flag also when a frame ends by an exception (a failing routine).
class FrameGuard {
  public:
    explicit FrameGuard(bool& inFrame) : _inFrame(inFrame) { _inFrame = true; }
    ~FrameGuard() { _inFrame = false; }
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;

  private:
    bool& _inFrame;
};

// The holes of a component list are closed once they are a good part of it: every frame a few
// components switch off (bullets, indicators), and walking past a hole costs less than moving
// every entry up. Closing keeps the order, so when it happens changes nothing else.
bool WorthClosing(size_t holes, size_t size) {
    // One hole in 8 entries is closed, one in 9 is left for later. The first test keeps an empty
    // list, where 0 >= 0 holds, from counting.
    return holes > 0 && holes * 8 >= size;
}

}  // namespace

Engine::Engine() {
    if (_current != nullptr) {
        std::fputs("morvale: a second Engine while one exists\n", stderr);
        std::abort();
    }
    _current = this;
    _physics = std::make_unique<PhysicsWorld>();
}

Engine::~Engine() {
    // From here on StartCoroutine refuses, so the callbacks below cannot start new routines.
    _shuttingDown = true;
    _routines.StopAll();
    _scenes.CancelPending();
    // OnDisable and OnDestroy may create or destroy objects; go on until none is left.
    for (int32_t round = 0; round < 8; ++round) {
        // Collected before destroying, because a callback that creates an object changes
        // `_objects`.
        std::vector<GameObject*> roots;
        for (const auto& object : _objects) {
            if (!object->_destroyed && object->_parent == nullptr) {
                roots.push_back(object.get());
            }
        }
        if (roots.empty()) {
            break;
        }
        for (GameObject* root : roots) {
            Destroy(*root);
        }
    }
    _routines.StopAll();
    // These lists hold plain pointers into the objects, so they are emptied before the objects go.
    _enabled.clear();
    _starting.items.clear();
    _updating.items.clear();
    _lateUpdating.items.clear();
    _lateUpdating.asleep.clear();
    _starting.asleep.clear();
    _updating.asleep.clear();
    _objects.clear();
    // Reset last, so that destructors run by the clear above still find the engine.
    _current = nullptr;
}

void Engine::NoCurrent() {
    std::fputs("morvale: no Engine exists\n", stderr);
    std::abort();
}

bool Engine::HasCurrent() {
    return _current != nullptr;
}

PhysicsWorld& Engine::physics() {
    return *_physics;
}

void Engine::StepFrames(int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
        RunFrame(Clock::kHeadlessStep);
    }
}

bool Engine::StepUntil(const std::function<bool()>& predicate, int32_t maxFrames) {
    // Asked before the first frame, so a condition that already holds steps nothing. With
    // maxFrames 3 it is asked up to four times.
    if (predicate()) {
        return true;
    }
    for (int32_t i = 0; i < maxFrames; ++i) {
        RunFrame(Clock::kHeadlessStep);
        if (predicate()) {
            return true;
        }
    }
    return false;
}

void Engine::Step(double realSeconds) {
    // A negative step counts as zero: the frame still runs, but time does not go back.
    RunFrame(realSeconds < 0.0 ? 0.0 : realSeconds);
}

// A new hook replaces the earlier one of its stage; an empty one switches the stage off, as
// RunFrame tests before calling.
void Engine::SetStageHook(Stage stage, std::function<void()> hook) {
    switch (stage) {
        case Stage::Physics:
            _physicsStage = std::move(hook);
            break;
        case Stage::Input:
            _inputStage = std::move(hook);
            break;
    }
}

void Engine::RunFrame(double realStep) {
    assert(!_inFrame && "a frame stepped from inside a frame");
    FrameGuard guard(_inFrame);
    // First, because RunStarts compares against the new frame number and components enabled during
    // the frame record it.
    _clock.BeginFrame(realStep);
    FrameHooks::RunAll();
    _physics->Step();
    if (_physicsStage) {
        _physicsStage();
    }
    if (_inputStage) {
        _inputStage();
    }
    // Starts come directly before updates, so a component has its Start and its first Update in
    // the same frame.
    RunStarts();
    RunUpdates();
    _routines.ResumeDue();
    RunLateUpdates();
    if (_renderHook) {
        _renderHook();
    }
    EndOfFrame();
}

void Engine::RunStarts() {
    // Components enabled during this stage start in the next frame, like those enabled later.
    const int64_t frame = _clock.frameCount();
    size_t count = _starting.items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = _starting.items[i];
        // A null entry is a hole. A component enabled during frame 7 is passed over in frame 7 and
        // started in frame 8.
        if (component == nullptr || component->_enableFrame >= frame) {
            continue;
        }
        // Removed and marked before the call, so a Start that switches its component off and on
        // again does not queue it a second time.
        _starting.Remove(*component, &Component::_startSlot);
        component->_started = true;
        component->Start();
    }
}

void Engine::RunUpdates() {
    // Components enabled from here on (new, or switched off and on again, which moves them to the
    // end) wait for the next frame, for LateUpdate as well.
    _updateCount = _updating.items.size();
    _lateUpdateCount = _lateUpdating.items.size();
    // Walked by index because an Update may enable components and so reallocate the list. Entries
    // keep their positions until the end of the frame.
    for (size_t i = 0; i < _updateCount; ++i) {
        if (_updating.asleep[i] != 0) {
            continue;
        }
        Component* component = _updating.items[i];
        // Components enabled during RunStarts are within the count but not started yet; this test
        // holds them back.
        if (component != nullptr && component->_started) {
            component->Update();
            // Still here after its call (it may have switched itself off) and found to have none.
            if (!component->_hasUpdate && component->_updateSlot == static_cast<int64_t>(i)) {
                // The component stays enabled and only gives up its slot. `_hasUpdate` remains
                // false, so enabling it again does not list it here.
                _updating.Remove(*component, &Component::_updateSlot);
            }
        }
    }
}

void Engine::RunLateUpdates() {
    // The count is the one RunUpdates took, so whatever an Update or a routine enabled since then
    // is left out.
    size_t count = std::min(_lateUpdateCount, _lateUpdating.items.size());
    for (size_t i = 0; i < count; ++i) {
        if (_lateUpdating.asleep[i] != 0) {
            continue;
        }
        Component* component = _lateUpdating.items[i];
        if (component != nullptr && component->_started) {
            component->LateUpdate();
            if (!component->_hasLateUpdate && component->_lateUpdateSlot == static_cast<int64_t>(i)) {
                _lateUpdating.Remove(*component, &Component::_lateUpdateSlot);
            }
        }
    }
}

void Engine::EndOfFrame() {
    FreeDestroyed();
    if (std::optional<std::string> scene = _scenes.TakeDue(_clock.frameCount())) {
        ApplySceneLoad(*scene);
    }
    // After the scene load, which leaves holes of its own.
    CompactEnabled();
}

void Engine::LoadSceneNow(std::string_view name) {
    assert(!_inFrame && "LoadSceneNow inside a frame; use SceneManager::LoadScene");
    // An unknown name leaves the present scene untouched.
    if (_scenes.FindBuilder(name) == nullptr) {
        return;
    }
    ApplySceneLoad(std::string(name));
    CompactEnabled();
}

void Engine::ApplySceneLoad(const std::string& name) {
    std::vector<GameObject*> sceneRoots;
    for (const auto& object : _objects) {
        // Only roots are needed, as Destroy takes their subtrees along. A persistent root keeps
        // its whole tree.
        if (!object->_destroyed && object->_parent == nullptr && !object->_persistent) {
            sceneRoots.push_back(object.get());
        }
    }
    for (GameObject* root : sceneRoots) {
        Destroy(*root);
    }
    FreeDestroyed();
    // Copied: a builder may register builders.
    const SceneManager::Builder* found = _scenes.FindBuilder(name);
    // Without a builder the function is empty: the old scene is still cleared and the load
    // completed, but nothing is built.
    SceneManager::Builder builder = found != nullptr ? *found : SceneManager::Builder();
    {
        // Objects made by the builder wake when this scope ends, so their Awake finds the complete
        // scene.
        ConstructionScope scope(*this);
        _scenes.CompleteLoad(name);
        if (builder) {
            builder();
        }
    }
}

void Engine::FreeDestroyed() {
    // Done before the dead objects are released, since this list may name some of them. Those are
    // skipped here and go as a whole below.
    for (GameObject* object : _objectsWithDestroyedComponents) {
        if (!object->_destroyed) {
            std::erase_if(object->_components, [](const auto& component) { return component->_destroyed; });
            object->ForgetLookups();
            object->_hasDestroyedComponents = false;
        }
    }
    _objectsWithDestroyedComponents.clear();
    if (_hasDestroyedObjects) {
        // Cleared before the destructors run, so that an object destroyed by one of them is noted
        // for the next pass.
        _hasDestroyedObjects = false;
        // Moved out first: destructors of components may look at the object list.
        std::vector<std::unique_ptr<GameObject>> dead;
        // Stable, so the survivors keep their order.
        auto alive = std::stable_partition(_objects.begin(), _objects.end(),
                                           [](const auto& object) { return !object->_destroyed; });
        std::move(alive, _objects.end(), std::back_inserter(dead));
        _objects.erase(alive, _objects.end());
        dead.clear();
    }
}

void Engine::CompactEnabled() {
    _starting.Compact(&Component::_startSlot);
    _updating.Compact(&Component::_updateSlot);
    _lateUpdating.Compact(&Component::_lateUpdateSlot);
    if (!WorthClosing(_enabledHoles, _enabled.size())) {
        return;
    }
    size_t next = 0;
    // Writing while walking is sound here: `next` never passes the entry being read.
    for (Component* component : _enabled) {
        if (component != nullptr) {
            component->_activeSlot = static_cast<int64_t>(next);
            _enabled[next++] = component;
        }
    }
    _enabled.resize(next);
    _enabledHoles = 0;
}

// The slot field is passed as a member pointer, so one list type serves the start, update and late
// update slots.
void Engine::ComponentList::Add(Component& component, int64_t Component::*slot) {
    component.*slot = static_cast<int64_t>(items.size());
    items.push_back(&component);
    asleep.push_back(0);
}

// Does nothing for a component without a slot. The entry is set to null rather than erased, which
// keeps the other slots and a walk in progress valid.
void Engine::ComponentList::Remove(Component& component, int64_t Component::*slot) {
    if (component.*slot >= 0) {
        items[static_cast<size_t>(component.*slot)] = nullptr;
        asleep[static_cast<size_t>(component.*slot)] = 0;
        component.*slot = -1;
        ++holes;
    }
}

void Engine::ComponentList::Compact(int64_t Component::*slot) {
    if (!WorthClosing(holes, items.size())) {
        return;
    }
    // From [p, null, q] p keeps slot 0 and q moves from 2 to 1, its sleep mark with it; the size
    // becomes 2.
    size_t next = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (Component* component = items[i]) {
            component->*slot = static_cast<int64_t>(next);
            asleep[next] = asleep[i];
            items[next++] = component;
        }
    }
    items.resize(next);
    asleep.resize(next);
    holes = 0;
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(GameObject::Key());
    GameObject* raw = object.get();
    raw->_engine = this;
    raw->name = std::move(name);
    // Inside a ConstructionScope the object is only noted down; the end of the outermost scope
    // activates it.
    if (_constructionDepth > 0) {
        raw->_constructing = true;
        _constructed.push_back(raw);
    }
    _objects.push_back(std::move(object));
    // A destroyed parent is ignored, and the object becomes a root.
    if (parent != nullptr && !parent->_destroyed) {
        raw->_parent = parent;
        parent->_children.push_back(raw);
        raw->RefreshChain();
    }
    return raw;
}

GameObject* Engine::Instantiate(std::string_view templateName, GameObject* parent, Vector3 position) {
    const Templates::Factory* found = _templates.Find(templateName);
    if (found == nullptr) {
        return nullptr;
    }
    // Copied: a factory may register templates.
    Templates::Factory factory = *found;
    ConstructionScope scope(*this);
    GameObject* root = CreateObject(std::string(templateName), nullptr);
    factory(*root);
    // Parent and position are set while the scope is still open, so Awake and OnEnable see the
    // final place. Unless an outer scope is open, they have run by the time the caller gets the
    // root.
    root->SetParent(parent, false);
    root->SetPosition(position);
    return root;
}

Engine::ConstructionScope::ConstructionScope(Engine& engine) : _engine(engine) {
    ++_engine._constructionDepth;
}

Engine::ConstructionScope::~ConstructionScope() {
    // Only the outermost scope activates, so a template instantiated by a scene builder waits for
    // the whole scene.
    if (--_engine._constructionDepth > 0) {
        return;
    }
    // Taken out first: callbacks below may open scopes of their own, which need an empty list.
    std::vector<GameObject*> built = std::move(_engine._constructed);
    _engine._constructed.clear();
    // The tops of the built trees: objects whose parent was not built with them.
    std::vector<GameObject*> tops;
    for (GameObject* object : built) {
        // Relies on the parents' marks, so the marks are cleared in a separate loop afterwards,
        // and for all objects before the first callback runs.
        if (object->_parent == nullptr || !object->_parent->_constructing) {
            tops.push_back(object);
        }
    }
    for (GameObject* object : built) {
        object->_constructing = false;
    }
    for (GameObject* object : tops) {
        // A callback of an earlier tree may have destroyed or switched off this one.
        if (!object->_destroyed && object->IsLive()) {
            _engine.Activate(*object);
        }
    }
}

void Engine::Activate(GameObject& object) {
    if (!object.IsLive()) {
        return;
    }
    // The size is read again each time, so components added by a callback are reached too.
    // WakeAndEnable skips the steps they have already been through.
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        if (!component._destroyed) {
            WakeAndEnable(component);
        }
        if (!object.IsLive()) {
            return;
        }
    }
    // A copy, because callbacks may add, move or destroy children. The parent test below drops
    // those that have left.
    std::vector<GameObject*> children = object._children;
    for (GameObject* child : children) {
        if (child->_parent == &object) {
            Activate(*child);
        }
        if (!object.IsLive()) {
            return;
        }
    }
}

// Disables every enabled component of the subtree. It looks at what is enabled, not at what
// was live: an object that an OnDisable destroys or moves while its parent switches off has
// already lost its live state, but its components are still running.
void Engine::Deactivate(GameObject& object) {
    for (size_t i = 0; i < object._components.size(); ++i) {
        // For a component that is already off this only stops its routines, so repeated sweeps do
        // not repeat OnDisable.
        Disable(*object._components[i]);
        if (object.IsLive()) {
            // A callback activated it again, which enabled everything there is.
            return;
        }
    }
    std::vector<GameObject*> children = object._children;
    for (GameObject* child : children) {
        if (child->_parent == &object) {
            Deactivate(*child);
        }
        if (object.IsLive()) {
            return;
        }
    }
}

void Engine::WakeAndEnable(Component& component) {
    if (!component._awoken) {
        // Set before the call, so that a nested activation from inside Awake does not run it
        // twice.
        component._awoken = true;
        component.Awake();
        if (component._destroyed || !component._gameObject->IsLive()) {
            return;
        }
    }
    // Read after Awake, which may have switched the component off, or off and on again and so
    // already enabled it.
    if (component._enabled && !component._onEnableCalled) {
        component._onEnableCalled = true;
        component._enableFrame = _clock.frameCount();
        component._activeSlot = static_cast<int64_t>(_enabled.size());
        _enabled.push_back(&component);
        // Start runs once in a lifetime: a component switched off before its Start is queued
        // again, one already started is not.
        if (!component._started) {
            _starting.Add(component, &Component::_startSlot);
        }
        if (component._hasUpdate) {
            _updating.Add(component, &Component::_updateSlot);
        }
        if (component._hasLateUpdate) {
            _lateUpdating.Add(component, &Component::_lateUpdateSlot);
        }
        // Last, when the slots are assigned, so OnEnable may put the component to sleep or switch
        // it off.
        component.OnEnable();
    }
}

void Engine::Disable(Component& component) {
    // Before the test below, so routines are stopped even when OnEnable has not run.
    _routines.StopAllOf(component);
    if (!component._onEnableCalled) {
        return;
    }
    // Cleared ahead of OnDisable, so isActiveAndEnabled() is already false there and a nested call
    // does not run it again.
    component._onEnableCalled = false;
    if (component._activeSlot >= 0) {
        _enabled[static_cast<size_t>(component._activeSlot)] = nullptr;
        component._activeSlot = -1;
        ++_enabledHoles;
    }
    _starting.Remove(component, &Component::_startSlot);
    _updating.Remove(component, &Component::_updateSlot);
    _lateUpdating.Remove(component, &Component::_lateUpdateSlot);
    component.OnDisable();
}

void Engine::SetUpdateAsleep(Component& component, bool asleep) {
    // Without a slot (not enabled, or known to have no Update) the request is dropped.
    if (component._updateSlot >= 0) {
        _updating.asleep[static_cast<size_t>(component._updateSlot)] = asleep ? 1 : 0;
    }
}

bool Engine::UpdatesRightAfter(const Component& first, const Component& next) const {
    // Both in the list, the second started (so it runs this frame), and adjacent: whatever is
    // enabled later comes at the end, and closing holes keeps neighbours together.
    return first._updateSlot >= 0 && next._started && next._updateSlot == first._updateSlot + 1 &&
           _updating.asleep[static_cast<size_t>(next._updateSlot)] == 0;
}

void Engine::SetLateUpdateAsleep(Component& component, bool asleep) {
    if (component._lateUpdateSlot >= 0) {
        _lateUpdating.asleep[static_cast<size_t>(component._lateUpdateSlot)] = asleep ? 1 : 0;
    }
}

void Engine::LiveStateChanged(GameObject& object, bool wasLive) {
    if (object.IsLive()) {
        if (!wasLive) {
            Activate(object);
        }
    } else {
        // Also when it was not live: it may have been taken out of a parent that was switching
        // off before the sweep reached it.
        Deactivate(object);
    }
}

void Engine::Destroy(GameObject& object) {
    if (object._destroyed) {
        return;
    }
    // Marked first, so that nothing the callbacks do can wake it again.
    object._destroyed = true;
    object.RefreshChain();
    Deactivate(object);
    std::vector<GameObject*> subtree;
    // Gathered after Deactivate, so a child that an OnDisable moved out of the tree survives.
    KillSubtree(object, subtree);
    // Two passes: every OnDestroy of the subtree runs before the second pass marks and kills the
    // components, so the callbacks can still reach each other.
    for (GameObject* member : subtree) {
        for (size_t i = 0; i < member->_components.size(); ++i) {
            Component& component = *member->_components[i];
            _routines.StopAllOf(component);
            // A component that never woke gets no OnDestroy.
            if (component._awoken && !component._destroyed) {
                component.OnDestroy();
            }
        }
    }
    for (GameObject* member : subtree) {
        for (const auto& component : member->_components) {
            _routines.StopAllOf(*component);
            component->_destroyed = true;
            component->Kill();
        }
        member->ForgetLookups();
        member->Kill();
    }
    // Only the top leaves its parent, and only after the callbacks; links inside the dead tree
    // stay.
    Detach(object);
    _hasDestroyedObjects = true;
}

void Engine::KillSubtree(GameObject& object, std::vector<GameObject*>& subtree) {
    object._destroyed = true;
    // Parents are added before their children, which is also the order of the OnDestroy calls.
    subtree.push_back(&object);
    for (GameObject* child : object._children) {
        KillSubtree(*child, subtree);
    }
}

void Engine::Detach(GameObject& object) {
    if (object._parent != nullptr) {
        std::erase(object._parent->_children, &object);
        object._parent = nullptr;
        object.RefreshChain();
        object.MarkMoved();
    }
}

void Engine::Destroy(Component& component) {
    if (component._destroyed) {
        return;
    }
    Disable(component);
    if (component._awoken) {
        component.OnDestroy();
    }
    // Needed after OnDestroy: the component may still be marked enabled on a live object, so the
    // callback could have started a routine.
    _routines.StopAllOf(component);
    component._destroyed = true;
    component.Kill();
    GameObject& object = *component._gameObject;
    object.ForgetLookups();
    // The flag lists the object once however many of its components are destroyed. They stay in
    // its component list until FreeDestroyed.
    if (!object._hasDestroyedComponents) {
        object._hasDestroyedComponents = true;
        _objectsWithDestroyedComponents.push_back(&object);
    }
}

void Engine::NotifyApplicationPause(bool paused) {
    // The count is fixed first, so components enabled by a callback are not told; holes left by
    // those switched off are skipped.
    size_t count = _enabled.size();
    for (size_t i = 0; i < count; ++i) {
        if (Component* component = _enabled[i]) {
            component->OnApplicationPause(paused);
        }
    }
}

// Only tells the enabled components; the teardown itself is left to the destructor.
void Engine::NotifyApplicationQuit() {
    size_t count = _enabled.size();
    for (size_t i = 0; i < count; ++i) {
        if (Component* component = _enabled[i]) {
            component->OnApplicationQuit();
        }
    }
}

}  // namespace morvale::platform
