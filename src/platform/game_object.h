#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/component_kind.h"
#include "platform/ref.h"
#include "platform/ref_target.h"
#include "platform/vector.h"

namespace morvale::platform {

class Engine;

// A scene object: a name, a tag, a transform, an active flag of its own and components.
// It is active in the hierarchy when it and all its parents are active. The engine owns it;
// create one with GameObject::Create or Instantiate, end it with Destroy.
//
// The transform is 2D with a z for draw order: a local position, scale and rotation about z
// (degrees) relative to the parent; the world position follows the parent.
class GameObject : public RefTarget {
  public:
    // Creates an active object at the origin of its parent (or of the world).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // The first object with this name that is active in the hierarchy; nullptr if none.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);

    // Only the engine can make one (see Create).
    class Key {
        friend class Engine;
        Key() = default;
    };
    explicit GameObject(Key) {}
    ~GameObject() override;

    std::string name;
    std::string tag;
    bool CompareTag(std::string_view other) const { return tag == other; }

    bool activeSelf() const { return _active; }
    // It and all its parents are active (and none is destroyed). Kept up to date as objects
    // switch on and off, move to other parents and are destroyed, so asking is cheap.
    bool activeInHierarchy() const { return _chainActive && _chainAlive; }
    void SetActive(bool active);

    // Transform.
    GameObject* parent() const { return _parent; }
    const std::vector<GameObject*>& children() const { return _children; }
    int32_t childCount() const { return static_cast<int32_t>(_children.size()); }
    GameObject* GetChild(int32_t index) const { return _children.at(static_cast<size_t>(index)); }
    GameObject* root();
    // Keeps the world position by default, like moving an object in the scene tree.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject* ancestor) const;
    // Its place among its parent's children, which is the interface's drawing order (later ones
    // lie on top). An index past the end makes it the last; a root object has none (-1).
    int32_t GetSiblingIndex() const;
    void SetSiblingIndex(int32_t index);

    // Kept until the object or one above it moves: most are asked many times a frame.
    Vector3 position() const {
        if (!_worldDirty) {
            return _world.position;
        }
        return _parent == nullptr ? _localPosition : World().position;
    }
    void SetPosition(Vector3 position);
    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) {
        _localPosition = position;
        MarkMoved();
    }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) {
        _localScale = scale;
        MarkMoved();
    }
    Vector3 lossyScale() const;
    float localRotationZ() const { return _localRotationZ; }
    void SetLocalRotationZ(float degrees) {
        _localRotationZ = degrees;
        MarkMoved();
    }
    float rotationZ() const;
    void SetRotationZ(float degrees);
    // position(), lossyScale() and rotationZ() at once, in one walk from the root down with the
    // same arithmetic, so the same values, as the three apart.
    struct WorldTransform {
        Vector3 position;
        Vector3 scale;
        float rotationZ = 0.0f;
    };
    WorldTransform World() const;
    // Changes whenever the world transform is worked out anew after a move of this object or
    // of a parent; the same stamp means the same World() (see WorldUnchangedSince).
    uint64_t worldStamp() const { return _worldStamp; }
    bool WorldUnchangedSince(uint64_t stamp) const { return !_worldDirty && _worldStamp == stamp; }

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& lookup : _lookups) {
            if (lookup.type == type) {
                return static_cast<T*>(lookup.found);
            }
        }
        T* found = nullptr;
        for (const auto& component : _components) {
            if (!component->_destroyed && IsComponentKind<T>(*component)) {
                if (T* match = dynamic_cast<T*>(component.get())) {
                    found = match;
                    break;
                }
            }
        }
        _lookups.push_back({type, found});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : _components) {
            if (!component->_destroyed && IsComponentKind<T>(*component)) {
                if (T* match = dynamic_cast<T*>(component.get())) {
                    found.push_back(match);
                }
            }
        }
        return found;
    }
    // This object first, then its descendants depth first; objects that are not active are
    // skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !IsActiveChain()) {
            return nullptr;
        }
        if (T* match = GetComponent<T>()) {
            return match;
        }
        for (GameObject* child : _children) {
            if (T* match = child->GetComponentInChildren<T>(includeInactive)) {
                return match;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object != nullptr; object = object->_parent) {
            if (T* match = object->GetComponent<T>()) {
                return match;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    bool isPersistent() const { return _persistent; }
    bool isDestroyed() const { return _destroyed; }

  private:
    friend class Component;
    friend class Engine;
    friend class PhysicsWorld;
    friend void DontDestroyOnLoad(GameObject* object);

    void Attach(std::unique_ptr<Component> component);
    // Active flags of it and its parents, ignoring destruction and construction.
    bool IsActiveChain() const { return _chainActive; }
    // Works out _chainActive and _chainAlive again from its own flags and its parent's, and
    // for the objects below it while they change.
    void RefreshChain();
    // Active in the hierarchy and not part of a template or scene still being built: the
    // state in which its components receive their lifecycle calls.
    bool IsLive() const;
    bool IsUnderConstruction() const;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !IsActiveChain()) {
            return;
        }
        for (const auto& component : _components) {
            if (!component->_destroyed && IsComponentKind<T>(*component)) {
                if (T* match = dynamic_cast<T*>(component.get())) {
                    found.push_back(match);
                }
            }
        }
        for (GameObject* child : _children) {
            child->CollectInChildren(found, includeInactive);
        }
    }

    // What GetComponent found, by type, since the components last changed (added or
    // destroyed): the figures ask for their parts every frame, and the cast is dear.
    struct Lookup {
        const std::type_info* type;
        void* found;
    };
    void ForgetLookups() { _lookups.clear(); }
    // The cached world transform is out of date for this object and everything below it. An
    // object whose cache is stale has only stale ones below it, so marking stops there.
    void MarkMoved() {
        if (!_worldDirty) {
            MarkSubtreeMoved();
        }
    }
    void MarkSubtreeMoved();
    // Works out the cached world transform from the parent's; then it is up to date.
    void PlaceUnder(const WorldTransform& parent) const;
    void Worked() const;

    mutable std::vector<Lookup> _lookups;
    Engine* _engine = nullptr;
    GameObject* _parent = nullptr;
    std::vector<GameObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Vector3 _localPosition;
    Vector3 _localScale{1.0f, 1.0f, 1.0f};
    float _localRotationZ = 0.0f;
    mutable WorldTransform _world;
    mutable uint64_t _worldStamp = 0;
    mutable bool _worldDirty = true;
    // Every child's cached world transform is out of date (so a move need not tell them again);
    // cleared when one of them works its own out.
    mutable bool _childrenStale = false;
    // Colliders of this object that the physics world holds: a move must tell it.
    int32_t _physicsColliders = 0;
    bool _active = true;
    // Every object from it up to the root is active; none of them is destroyed.
    bool _chainActive = true;
    bool _chainAlive = true;
    bool _constructing = false;
    bool _destroyed = false;
    bool _persistent = false;
    bool _hasDestroyedComponents = false;
};

// Builds an instance of a registered object template, named after the template, under
// `parent` (nullptr for the scene root) at the world position given. Returns nullptr for an
// unknown template.
GameObject* Instantiate(std::string_view templateName, GameObject* parent = nullptr, Vector3 position = {});
// Deactivates the object now (OnDisable), calls OnDestroy, makes every Ref to it, its
// descendants and their components read as none now, and frees them at the end of the frame.
void Destroy(GameObject* object);
// The same for a single component.
void Destroy(Component* component);
// The object's topmost ancestor, with everything under it, survives scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace morvale::platform
