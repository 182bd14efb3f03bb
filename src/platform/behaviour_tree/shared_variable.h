#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>

#include "platform/animator.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace morvale::platform {

// What a tree's shared variable holds. Object and component kinds are weak refs: a variable
// whose target was destroyed reads as none.
enum class VariableKind { Bool, Int, Float, String, Vector, Object, Component };

// A kind as layouts name it ("bool", "vector", "animator", "worker" ...). Component kinds
// carry the component class they hold; the game adds its own (TaskRegistry::RegisterComponentKind).
struct VariableType {
    std::string name;
    VariableKind kind = VariableKind::Bool;
    std::type_index component = typeid(void);

    friend bool operator==(const VariableType& a, const VariableType& b) {
        return a.kind == b.kind && a.component == b.component;
    }
};

// The stored value of a shared variable. Components of every kind are stored as
// Ref<Component>; the typed views below cast back to the registered class.
using SharedValue = std::variant<bool, int32_t, float, std::string, Vector3, Ref<GameObject>, Ref<Component>>;

// Maps a C++ field type to its variable kind, and reads and writes the stored value.
template <class T>
struct SharedTraits;

template <class T, VariableKind K>
struct PlainSharedTraits {
    static constexpr VariableKind kind = K;
    static std::type_index component() { return typeid(void); }
    static T Read(const SharedValue& value) {
        const T* held = std::get_if<T>(&value);
        return held != nullptr ? *held : T{};
    }
    static SharedValue Write(const T& value) { return SharedValue(std::in_place_type<T>, value); }
};

// What Read(value).Get() gives, without making the ref on the way.
template <class T>
struct RefTargetTraits;

template <>
struct RefTargetTraits<Ref<GameObject>> {
    static GameObject* Target(const SharedValue& value) {
        const Ref<GameObject>* held = std::get_if<Ref<GameObject>>(&value);
        return held != nullptr ? held->Get() : nullptr;
    }
};

template <class C>
requires std::derived_from<C, Component>
struct RefTargetTraits<Ref<C>> {
    static C* Target(const SharedValue& value) {
        const Ref<Component>* held = std::get_if<Ref<Component>>(&value);
        return held != nullptr ? dynamic_cast<C*>(held->Get()) : nullptr;
    }
};

template <>
struct SharedTraits<bool> : PlainSharedTraits<bool, VariableKind::Bool> {};
template <>
struct SharedTraits<int32_t> : PlainSharedTraits<int32_t, VariableKind::Int> {};
template <>
struct SharedTraits<float> : PlainSharedTraits<float, VariableKind::Float> {};
template <>
struct SharedTraits<std::string> : PlainSharedTraits<std::string, VariableKind::String> {};
template <>
struct SharedTraits<Vector3> : PlainSharedTraits<Vector3, VariableKind::Vector> {};
template <>
struct SharedTraits<Ref<GameObject>> : PlainSharedTraits<Ref<GameObject>, VariableKind::Object> {};

template <class C>
requires std::derived_from<C, Component>
struct SharedTraits<Ref<C>> {
    static constexpr VariableKind kind = VariableKind::Component;
    static std::type_index component() { return typeid(C); }
    static Ref<C> Read(const SharedValue& value) {
        const Ref<Component>* held = std::get_if<Ref<Component>>(&value);
        if (held == nullptr) {
            return {};
        }
        return Ref<C>(dynamic_cast<C*>(held->Get()));
    }
    static SharedValue Write(const Ref<C>& value) { return SharedValue(Ref<Component>(value)); }
};

// A task's field that reads and writes one of its tree's shared variables, or, when the
// layout binds it to none, a value of its own (the field's initial value or a literal from
// the layout). The binding is made when the tree is built, so reads are cheap.
template <class T>
class Shared {
  public:
    using Traits = SharedTraits<T>;
    using ValueType = T;

    Shared() = default;
    Shared(T initial) : _local(std::move(initial)) {}

    T Get() const { return _slot != nullptr ? Traits::Read(*_slot) : _local; }
    T Value() const { return Get(); }
    void Set(const T& value) {
        if (_slot != nullptr) {
            *_slot = Traits::Write(value);
        } else {
            _local = value;
        }
    }
    Shared& operator=(const T& value) {
        Set(value);
        return *this;
    }
    // Bound to a variable of the tree (rather than holding a value of its own).
    bool isShared() const { return _slot != nullptr; }

    // For the kinds that hold refs: the target, or nullptr when none or destroyed. Read where it
    // is stored: tasks ask for theirs every tick.
    auto* Target() const
        requires(Traits::kind == VariableKind::Object || Traits::kind == VariableKind::Component) {
        return _slot != nullptr ? RefTargetTraits<T>::Target(*_slot) : _local.Get();
    }

    // Used by the tree builder.
    void Bind(SharedValue* slot) { _slot = slot; }

  private:
    SharedValue* _slot = nullptr;
    T _local{};
};

using SharedBool = Shared<bool>;
using SharedInt = Shared<int32_t>;
using SharedFloat = Shared<float>;
using SharedString = Shared<std::string>;
using SharedVector3 = Shared<Vector3>;
// A scene object (its transform: position, scale, parent).
using SharedTransform = Shared<Ref<GameObject>>;
using SharedGameObject = Shared<Ref<GameObject>>;
// A component of class C; the game names its own kinds this way
// (using SharedWorker = SharedComponent<Worker>) and registers them by name.
template <class C>
using SharedComponent = Shared<Ref<C>>;
using SharedAnimator = SharedComponent<Animator>;

}  // namespace morvale::platform
