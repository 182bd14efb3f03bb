/*
 * Keeps the tree of scene objects and derives each object's world transform and live state from
 * its parents. A move marks the cached world transforms of the object and those below it out of
 * date, and a later World() works them out again from the root down. Switching on or off and
 * changing parent refresh the chain flags down the tree, then hand the engine the live state from
 * before the change. Creation and destruction are passed to the current engine.
 */
#include "platform/game_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine.h"
#include "platform/physics/physics_world.h"

namespace morvale::platform {
namespace {

// Positive angles turn x towards y, so (1, 0) turned by 90 degrees becomes about (0, 1); z is kept
// because it only sets draw order.
Vector3 RotateZ(Vector3 v, float degrees) {
    if (degrees == 0.0f) {
        return v;
    }
    float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(radians);
    float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Under a parent scaled to zero on an axis no local value gives the wanted one, so that axis
// becomes 0 instead of infinity or NaN.
float SafeDivide(float value, float by) {
    return by == 0.0f ? 0.0f : value / by;
}

// Every world transform worked out gets a stamp of its own.
uint64_t nextWorldStamp = 0;

}  // namespace

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) {
    for (const auto& object : Engine::Current().objects()) {
        if (object->name == name && object->activeInHierarchy()) {
            return object.get();
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (const auto& object : Engine::Current().objects()) {
        if (object->tag == tag && object->activeInHierarchy()) {
            return object.get();
        }
    }
    return nullptr;
}

GameObject::~GameObject() = default;

void GameObject::RefreshChain() {
    const bool active = _active && (_parent == nullptr || _parent->_chainActive);
    const bool alive = !_destroyed && (_parent == nullptr || _parent->_chainAlive);
    if (active == _chainActive && alive == _chainAlive) {
        // What lies below was worked out from these same flags.
        return;
    }
    // Stored before the recursion, because each child reads its parent's flags and not the whole
    // chain.
    _chainActive = active;
    _chainAlive = alive;
    for (GameObject* child : _children) {
        child->RefreshChain();
    }
}

bool GameObject::IsLive() const {
    return activeInHierarchy() && !IsUnderConstruction();
}

bool GameObject::IsUnderConstruction() const {
    for (const GameObject* object = this; object != nullptr; object = object->_parent) {
        if (object->_constructing) {
            return true;
        }
    }
    return false;
}

void GameObject::SetActive(bool active) {
    if (_destroyed || _active == active) {
        return;
    }
    // Taken before the flag changes, since IsLive reads the current flags and the engine is given
    // the earlier answer.
    bool wasLive = IsLive();
    _active = active;
    RefreshChain();
    _engine->LiveStateChanged(*this, wasLive);
}

GameObject* GameObject::root() {
    GameObject* object = this;
    while (object->_parent != nullptr) {
        object = object->_parent;
    }
    return object;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* object = _parent; object != nullptr; object = object->_parent) {
        if (object == ancestor) {
            return true;
        }
    }
    return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    // Hanging an object below itself or one of its descendants would close a loop, and the walks
    // up the parents, such as root(), would never end.
    if (_destroyed || parent == _parent || parent == this || (parent != nullptr && parent->_destroyed) ||
        (parent != nullptr && parent->IsChildOf(this))) {
        return;
    }
    // Read while the old parent still applies. World scale is not carried over: the local scale
    // stays, so the size can change under the new parent.
    Vector3 world = position();
    float worldRotation = rotationZ();
    bool wasLive = IsLive();
    if (_parent != nullptr) {
        std::erase(_parent->_children, this);
    }
    _parent = parent;
    MarkMoved();
    if (parent != nullptr) {
        parent->_children.push_back(this);
    }
    RefreshChain();
    if (worldPositionStays) {
        SetPosition(world);
        SetRotationZ(worldRotation);
    }
    _engine->LiveStateChanged(*this, wasLive);
}

int32_t GameObject::GetSiblingIndex() const {
    if (_parent == nullptr) {
        return -1;
    }
    const auto& siblings = _parent->_children;
    return static_cast<int32_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void GameObject::SetSiblingIndex(int32_t index) {
    if (_parent == nullptr || _destroyed) {
        return;
    }
    auto& siblings = _parent->_children;
    // Taken out first, so the index counts places among the others: with A, B, C, moving A to 1
    // gives B, A, C. The index is clamped, so -5 puts it first and 99 last.
    std::erase(siblings, this);
    const auto place = static_cast<size_t>(std::clamp(index, 0, static_cast<int32_t>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(place), this);
}

GameObject::WorldTransform GameObject::World() const {
    if (!_worldDirty) {
        return _world;
    }
    // Worked out from the parent's (itself cached), one level at a time from the root down.
    if (_parent == nullptr) {
        _world = {_localPosition, _localScale, _localRotationZ};
        Worked();
    } else {
        PlaceUnder(_parent->World());
    }
    return _world;
}

// Scales the local position, then turns it, then adds the parent's position. With a parent at (10,
// 0), scale 2 and 90 degrees, local (1, 0) becomes (2, 0), then (0, 2), then world (10, 2), up to
// rounding.
void GameObject::PlaceUnder(const WorldTransform& parent) const {
    const Vector3 scaled{_localPosition.x * parent.scale.x, _localPosition.y * parent.scale.y,
                         _localPosition.z * parent.scale.z};
    _world.position =
        parent.position + (parent.rotationZ == 0.0f ? scaled : RotateZ(scaled, parent.rotationZ));
    _world.scale = {parent.scale.x * _localScale.x, parent.scale.y * _localScale.y,
                    parent.scale.z * _localScale.z};
    _world.rotationZ = parent.rotationZ + _localRotationZ;
    Worked();
}

// Closes each refill of _world. The parent's flag is cleared because one child is now fresh; left
// set, the parent's next move would skip this child, which would go on returning its old position.
void GameObject::Worked() const {
    _worldStamp = ++nextWorldStamp;
    _worldDirty = false;
    if (_parent != nullptr) {
        _parent->_childrenStale = false;
    }
}

void GameObject::MarkSubtreeMoved() {
    _worldDirty = true;
    // Comes before the early return, so physics hears of this object's own move even when its
    // children are already stale.
    if (_physicsColliders > 0) {
        _engine->physics().NoteMoved(*this);
    }
    if (_childrenStale) {
        return;
    }
    for (GameObject* child : _children) {
        child->MarkMoved();
    }
    _childrenStale = true;
}

void GameObject::SetPosition(Vector3 position) {
    // Marked first, because the paths below may fill the cache at once and a later mark would
    // throw that away.
    MarkMoved();
    if (_parent == nullptr) {
        _localPosition = position;
        return;
    }
    const WorldTransform parent = _parent->World();
    if (parent.rotationZ == 0.0f && parent.scale == Vector3{1.0f, 1.0f, 1.0f}) {
        // Under a parent that neither turns nor scales (the pools, the field), dividing and
        // multiplying by one would change no value: the same transform as below without them.
        _localPosition = position - parent.position;
        _world.position = parent.position + _localPosition;
        _world.scale = _localScale;
        _world.rotationZ = parent.rotationZ + _localRotationZ;
        Worked();
        return;
    }
    // PlaceUnder run backwards: with the parent at (10, 0), scale 2 and 90 degrees, world (10, 2)
    // becomes (0, 2), then (2, 0), then local (1, 0).
    const Vector3 away = position - parent.position;
    Vector3 offset = parent.rotationZ == 0.0f ? away : RotateZ(away, -parent.rotationZ);
    Vector3 scale = parent.scale;
    _localPosition = {SafeDivide(offset.x, scale.x), SafeDivide(offset.y, scale.y),
                      SafeDivide(offset.z, scale.z)};
    // The parent's transform is at hand: the world position is worked out now, as World() would,
    // rather than by a walk up at the next read (a walking figure is read every frame).
    PlaceUnder(parent);
}

Vector3 GameObject::lossyScale() const {
    if (_parent == nullptr) {
        return _localScale;
    }
    Vector3 parentScale = _parent->lossyScale();
    return {parentScale.x * _localScale.x, parentScale.y * _localScale.y, parentScale.z * _localScale.z};
}

float GameObject::rotationZ() const {
    return _parent == nullptr ? _localRotationZ : _parent->rotationZ() + _localRotationZ;
}

void GameObject::SetRotationZ(float degrees) {
    MarkMoved();
    _localRotationZ = _parent == nullptr ? degrees : degrees - _parent->rotationZ();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    added._gameObject = this;
    _components.push_back(std::move(component));
    // GetComponent also remembers that it found nothing, so an old entry could hide the new
    // component, even from code run by the wake-up below.
    ForgetLookups();
    if (IsLive()) {
        _engine->WakeAndEnable(added);
    }
}

GameObject* Instantiate(std::string_view templateName, GameObject* parent, Vector3 position) {
    return Engine::Current().Instantiate(templateName, parent, position);
}

void Destroy(GameObject* object) {
    if (object != nullptr) {
        Engine::Current().Destroy(*object);
    }
}

void Destroy(Component* component) {
    if (component != nullptr) {
        Engine::Current().Destroy(*component);
    }
}

void DontDestroyOnLoad(GameObject* object) {
    if (object != nullptr) {
        object->root()->_persistent = true;
    }
}

}  // namespace morvale::platform
