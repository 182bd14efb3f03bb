#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/application.h"
#include "platform/clock.h"
#include "platform/component_kind.h"
#include "platform/game_object.h"
#include "platform/routine_scheduler.h"
#include "platform/scene_manager.h"
#include "platform/templates.h"

namespace morvale::platform {

class PhysicsWorld;

// The engine: owns every scene object, the clock, the timed routines, the object templates,
// the scenes and the application facts, and runs the frames. There is one at a time; game code
// reaches it through Engine::Current() or the free functions (Instantiate, Destroy ...).
// Tests make a fresh one per case and step it:
//
//     Engine engine;
//     auto* object = GameObject::Create("Tower");
//     auto* tower = object->AddComponent<Tower>();
//     engine.StepFrames(60);
//
// A frame runs: the frame hooks (platform services), physics sync and trigger callbacks,
// input and taps, Start of newly active components, Update, timed routines, LateUpdate,
// render, then the end of the frame (freeing destroyed objects, loading a requested scene).
class Engine {
  public:
    enum class Stage { Physics, Input };

    Engine();
    // Disables and destroys every object (OnDisable, OnDestroy) before freeing it, so
    // listeners that components registered elsewhere are removed.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current() {
        if (_current == nullptr) [[unlikely]] {
            NoCurrent();
        }
        return *_current;
    }
    static bool HasCurrent();

    // Headless frames: each advances real time by exactly 1/60 s.
    void StepFrames(int32_t frames = 1);
    // Steps until the predicate holds (checked before the first frame and after each);
    // false if it still does not after maxFrames frames.
    bool StepUntil(const std::function<bool()>& predicate, int32_t maxFrames);
    // One frame that advances real time by the given step (the windowed program).
    void Step(double realSeconds);
    bool inFrame() const { return _inFrame; }
    // A construction scope is open: objects made now are not switched on yet.
    bool constructing() const { return _constructionDepth > 0; }

    // Builds the scene at once instead of at the end of a frame; only between frames (the
    // program's first scene, test fixtures).
    void LoadSceneNow(std::string_view name);

    void SetRenderHook(std::function<void()> hook) { _renderHook = std::move(hook); }
    void SetStageHook(Stage stage, std::function<void()> hook);

    Clock& clock() { return _clock; }
    RoutineScheduler& routines() { return _routines; }
    Templates& templates() { return _templates; }
    SceneManager& scenes() { return _scenes; }
    Application::State& application() { return _application; }
    // The 2D physics of this engine's scene; its Step is the frame's physics stage.
    PhysicsWorld& physics();

    GameObject* CreateObject(std::string name, GameObject* parent);
    GameObject* Instantiate(std::string_view templateName, GameObject* parent, Vector3 position);
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    // Every live object, in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachOfType<T>(includeInactive, [&found](T* match) {
            found.push_back(match);
            return false;
        });
        return found;
    }
    // The first in object order, the search stopping there.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* first = nullptr;
        ForEachOfType<T>(includeInactive, [&first](T* match) {
            first = match;
            return true;
        });
        return first;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return _objects; }

    // Delivered to every enabled component.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationQuit();

    // Objects created while a scope is open take part in no lifecycle calls until the
    // outermost scope closes; then they wake and enable together, in tree order. Templates
    // and scene builders run inside one, so a factory can set its components' fields before
    // their Awake.
    class ConstructionScope {
      public:
        explicit ConstructionScope(Engine& engine);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

      private:
        Engine& _engine;
    };

  private:
    // Calls `visit` with every T in object order until it returns true. The kind is asked
    // before the object's activity: most objects hold no T, and walking up the parents is dear.
    template <class T, class Visit>
    void ForEachOfType(bool includeInactive, Visit visit) const {
        for (const auto& object : _objects) {
            if (object->_destroyed) {
                continue;
            }
            int8_t active = includeInactive ? 1 : -1;  // -1: not asked yet
            for (const auto& component : object->_components) {
                if (component->_destroyed || !IsComponentKind<T>(*component)) {
                    continue;
                }
                if (active < 0) {
                    active = object->activeInHierarchy() ? 1 : 0;
                }
                if (active == 0) {
                    break;
                }
                if (T* match = dynamic_cast<T*>(component.get())) {
                    if (visit(match)) {
                        return;
                    }
                }
            }
        }
    }

    friend class Component;
    friend class GameObject;

    void RunFrame(double realStep);
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void EndOfFrame();
    void FreeDestroyed();
    void ApplySceneLoad(const std::string& name);
    void CompactEnabled();

    // One of the engine's lists of components in the order they were enabled: a component
    // leaves a hole, closed at the end of the frame. Each list keeps the order of _enabled.
    struct ComponentList {
        std::vector<Component*> items;
        // Beside each entry: passed by until woken (see Component::SleepUpdate). Kept apart
        // from the component, so a sleeping one costs the frame no look at it.
        std::vector<uint8_t> asleep;
        size_t holes = 0;
        void Add(Component& component, int64_t Component::*slot);
        void Remove(Component& component, int64_t Component::*slot);
        void Compact(int64_t Component::*slot);
    };

    // Lifecycle.
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void WakeAndEnable(Component& component);
    void Disable(Component& component);
    void SetUpdateAsleep(Component& component, bool asleep);
    void SetLateUpdateAsleep(Component& component, bool asleep);
    // `next` runs its Update right after `first` in every frame from this one on, with no other
    // Update between them.
    bool UpdatesRightAfter(const Component& first, const Component& next) const;
    void LiveStateChanged(GameObject& object, bool wasLive);
    void KillSubtree(GameObject& object, std::vector<GameObject*>& subtree);
    void Detach(GameObject& object);

    [[noreturn]] static void NoCurrent();

    static Engine* _current;

    Clock _clock;
    RoutineScheduler _routines{_clock};
    Templates _templates;
    SceneManager _scenes;
    Application::State _application;

    std::vector<std::unique_ptr<GameObject>> _objects;
    // Enabled components in the order they were enabled; disabling leaves a hole that the
    // end of the frame closes.
    std::vector<Component*> _enabled;
    size_t _enabledHoles = 0;
    // Of the enabled: those not started yet, those with an Update, those with a LateUpdate.
    ComponentList _starting;
    ComponentList _updating;
    ComponentList _lateUpdating;
    // How many entries of _updating and _lateUpdating there were when this frame's Update
    // began; those enabled later wait for the next frame, for LateUpdate as well.
    size_t _updateCount = 0;
    size_t _lateUpdateCount = 0;
    int32_t _constructionDepth = 0;
    std::vector<GameObject*> _constructed;
    bool _hasDestroyedObjects = false;
    std::vector<GameObject*> _objectsWithDestroyedComponents;
    bool _inFrame = false;
    bool _shuttingDown = false;
    std::function<void()> _renderHook;
    std::function<void()> _physicsStage;
    std::function<void()> _inputStage;
    std::unique_ptr<PhysicsWorld> _physics;
};

}  // namespace morvale::platform
