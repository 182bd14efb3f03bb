#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace morvale {

template <class... Args>
class EventCallback;

namespace event_broker_detail {

template <class Method>
struct MethodTraits;
template <class R, class C, class... P>
struct MethodTraits<R (C::*)(P...)> {
    using Class = C;
    using Callback = EventCallback<std::remove_cvref_t<P>...>;
};
template <class R, class C, class... P>
struct MethodTraits<R (C::*)(P...) const> : MethodTraits<R (C::*)(P...)> {};
template <class R, class C, class... P>
struct MethodTraits<R (C::*)(P...) noexcept> : MethodTraits<R (C::*)(P...)> {};
template <class R, class C, class... P>
struct MethodTraits<R (C::*)(P...) const noexcept> : MethodTraits<R (C::*)(P...)> {};

template <class Function>
struct FunctionTraits;
template <class R, class... P>
struct FunctionTraits<R (*)(P...)> {
    using Callback = EventCallback<std::remove_cvref_t<P>...>;
};
template <class R, class... P>
struct FunctionTraits<R (*)(P...) noexcept> : FunctionTraits<R (*)(P...)> {};

template <class... Ts>
struct TypeList {};
template <class... Ts>
using List = TypeList<Ts...>;

// The explicit key types a listener may be registered with: its own argument list, <T> for a
// listener without arguments, or <T, U> for a listener that takes only U.
template <class Key, class Args>
struct IsListenerForm : std::false_type {};
template <class... Ts>
struct IsListenerForm<List<Ts...>, List<Ts...>> : std::true_type {};
template <class T>
struct IsListenerForm<List<T>, List<>> : std::true_type {};
template <class T, class U>
struct IsListenerForm<List<T, U>, List<U>> : std::true_type {};

template <class... Ts>
struct First {
    using Type = void;
};
template <class T, class... Ts>
struct First<T, Ts...> {
    using Type = T;
};

template <class... Ts>
struct Second;
template <class T, class U, class... Ts>
struct Second<T, U, Ts...> {
    using Type = U;
};

template <class...>
inline constexpr bool alwaysFalse = false;

}  // namespace event_broker_detail

// The game's publish/subscribe hub. Any code raises an event by name; every listener registered
// for that name and payload type is called at once, in registration order, before the raise
// returns.
//
// Keys. An event key is the name (compared exactly) plus the payload type: the type of the first
// argument for the typed forms, none for the plain form. "Upgrade.hut_capacity" with an
// UpgradeData payload and plain "Upgrade.hut_capacity" are two different events.
//
// Listeners. A listener is a method bound to its object (or a free function). Two listeners are
// equal when object and method are the same, so a component unregisters by naming the same method
// on itself again:
//
//     EventBroker::RegisterEvent("Wave.Start", this, &Tower::OnWaveStart);
//     EventBroker::UnregisterEvent("Wave.Start", this, &Tower::OnWaveStart);
//
// The six forms, chosen by the listener's parameters and the explicit type arguments:
//
//     form                  register                              listener  raise
//     plain                 RegisterEvent(n, this, &C::M)         M()       ExecuteEvent(n)
//     one argument          RegisterEvent(n, this, &C::M)         M(T)      ExecuteEvent(n, t)
//     typed, no argument    RegisterEvent<T>(n, this, &C::M)      M()       ExecuteEvent<T>(n)
//     two arguments         RegisterEvent(n, this, &C::M)         M(T, U)   ExecuteEvent(n, t, u)
//     second argument only  RegisterEvent<T, U>(n, this, &C::M)   M(U)      ExecuteEvent<T, U>(n, u)
//     three arguments       RegisterEvent(n, this, &C::M)         M(T,U,V)  ExecuteEvent(n, t, u, v)
//
// All typed forms of one name and T share the key; a raise calls only the listeners that take
// what it carries (a typed raise without argument does not reach M(T) listeners of that key).
// The broker never checks that a listener's object still exists: unregister before it goes.
//
// Payloads. A payload travels by const reference: a listener takes `float`, `bool`, an enum, or
// `const UpgradeData&`, and its payload type is the parameter without const and reference. Scene
// things travel as pointers (`BuildingSpot*`), which may be null: "BuildingSpot.Open" is raised
// with no spot. Without explicit type arguments a raise takes its key from the argument types as
// written, so `ExecuteEvent("Wave.Progress", 0.5)` would raise a double event that no float
// listener hears; give the type where the argument does not already have it
// (`ExecuteEvent<float>(...)`, `ExecuteEvent<BuildingSpot*>("BuildingSpot.Open", nullptr)`).
// A bare nullptr without a type does not compile.
//
// Changes during a raise. Listeners may register and unregister listeners of the very key being
// raised (segments built from a "Wave.End" listener register their own listeners as they become
// active). A raise calls the listeners registered when it began, in order, each at most once:
//  - a listener unregistered during the raise before its turn is not called (its object may be on
//    its way out);
//  - a listener registered during the raise is not called by it; it hears the next raise. So is
//    one unregistered and registered again before its turn (an object switched off and on by an
//    earlier listener): it counts as new;
//  - a nested raise of the same key from inside a listener is a raise of its own, by the same rules.
// A listener that throws ends the raise: the broker catches nothing, the exception reaches the
// raiser and the listeners after it are not called this time.
//
// Main thread only; the table lives for the whole run and is never cleared by the game.
class EventBroker {
  public:
    // Plain, one, two and three arguments (no type arguments), typed without argument
    // (<T> with a listener that takes nothing) and second argument only (<T, U>).
    template <class... Key, class... Args>
    static void RegisterEvent(std::string_view eventName, const EventCallback<Args...>& listener);
    template <class... Key, class Object, class Method>
    requires std::is_member_function_pointer_v<Method>
    static void RegisterEvent(std::string_view eventName, Object* object, Method method);
    template <class... Key, class Function>
    requires std::is_function_v<std::remove_pointer_t<Function>>
    static void RegisterEvent(std::string_view eventName, Function function);

    // Removes the first equal listener of the key; the key's list stays, even when empty.
    template <class... Key, class... Args>
    static void UnregisterEvent(std::string_view eventName, const EventCallback<Args...>& listener);
    template <class... Key, class Object, class Method>
    requires std::is_member_function_pointer_v<Method>
    static void UnregisterEvent(std::string_view eventName, Object* object, Method method);
    template <class... Key, class Function>
    requires std::is_function_v<std::remove_pointer_t<Function>>
    static void UnregisterEvent(std::string_view eventName, Function function);

    // Raising a key nobody registered for is normal and does nothing.
    template <class... Key, class... Values>
    static void ExecuteEvent(std::string_view eventName, const Values&... values);

    // Tests only: forgets every listener so that one test's listeners cannot reach the next.
    // Never call it from inside a raise.
    static void ResetForTesting();

    // How the table keeps one listener, whatever its object, method and arguments; EventCallback
    // builds it.
    struct Listener {
        struct Kind {
            void (*invoke)(const Listener& self, const void* const* args);
            bool (*sameTarget)(const Listener& a, const Listener& b);
            const std::type_info* binding;    // object class, method type and argument list
            const std::type_info* arguments;  // the argument list alone
        };
        static constexpr std::size_t methodSize = 2 * sizeof(void*);

        void* object = nullptr;
        alignas(std::max_align_t) std::byte method[methodSize] = {};
        const Kind* kind = nullptr;

        friend bool operator==(const Listener& a, const Listener& b) {
            return a.object == b.object && *a.kind->binding == *b.kind->binding && a.kind->sameTarget(a, b);
        }
    };

  private:
    template <class... Args>
    friend class EventCallback;

    struct KeyView {
        std::string_view name;
        std::type_index payload;
    };

    template <class... Key, class... Args>
    static std::type_index ListenerPayload(event_broker_detail::TypeList<Key...>,
                                           event_broker_detail::TypeList<Args...>);
    template <class... Types>
    static std::type_index PayloadOf();
    template <class... Shape>
    static void Raise(std::string_view eventName, std::type_index payload,
                      const std::type_identity_t<Shape>&... args);

    static void Register(KeyView key, const Listener& listener);
    static void Unregister(KeyView key, const Listener& listener);
    static void RaiseListeners(KeyView key, const std::type_info& arguments, const void* const* args);
};

// A listener value: a method bound to its object, or a free function, that takes Args (plain types:
// no const, no reference; the method itself may take them by value or by const reference).
template <class... Args>
class EventCallback {
    static_assert((std::is_same_v<Args, std::remove_cvref_t<Args>> && ...),
                  "name the payload types without const or reference: EventCallback<UpgradeData>");

  public:
    template <class Object, class Method>
    requires std::is_member_function_pointer_v<Method> EventCallback(Object* object, Method method);

    template <class Function>
    requires std::is_function_v<std::remove_pointer_t<Function>> EventCallback(Function function);

    friend bool operator==(const EventCallback& a, const EventCallback& b) {
        return a._listener == b._listener;
    }

  private:
    friend class EventBroker;

    template <class Class, class Method>
    static void InvokeMethod(const EventBroker::Listener& self, const void* const* args);
    template <class Function>
    static void InvokeFunction(const EventBroker::Listener& self, const void* const* args);
    template <class Target>
    static bool SameTarget(const EventBroker::Listener& a, const EventBroker::Listener& b);
    template <class Target>
    static Target Load(const EventBroker::Listener& self);
    template <class Target>
    void Store(Target target);

    EventBroker::Listener _listener;
};

template <class... Args>
template <class Object, class Method>
requires std::is_member_function_pointer_v<Method> EventCallback<Args...>::EventCallback(Object* object,
                                                                                         Method method) {
    using Class = typename event_broker_detail::MethodTraits<Method>::Class;
    static_assert(std::is_base_of_v<Class, Object>, "the method must belong to the object's class");
    static_assert(std::is_invocable_v<Method, Class*, const Args&...>,
                  "the method cannot take the event's arguments (payloads arrive as const references)");
    static const EventBroker::Listener::Kind kind{
        &InvokeMethod<Class, Method>, &SameTarget<Method>,
        &typeid(event_broker_detail::TypeList<Class, Method, Args...>),
        &typeid(event_broker_detail::TypeList<Args...>)};
    // The object is kept as the method's own class, so the same object always gives the same
    // address, however the caller's pointer was typed.
    _listener.object = static_cast<Class*>(object);
    _listener.kind = &kind;
    Store(method);
}

template <class... Args>
template <class Function>
requires std::is_function_v<std::remove_pointer_t<Function>> EventCallback<Args...>::EventCallback(
    Function function) {
    using Pointer = std::add_pointer_t<std::remove_pointer_t<Function>>;
    static_assert(std::is_invocable_v<Pointer, const Args&...>,
                  "the function cannot take the event's arguments (payloads arrive as const references)");
    static const EventBroker::Listener::Kind kind{&InvokeFunction<Pointer>, &SameTarget<Pointer>,
                                                  &typeid(event_broker_detail::TypeList<Pointer, Args...>),
                                                  &typeid(event_broker_detail::TypeList<Args...>)};
    _listener.kind = &kind;
    Store(static_cast<Pointer>(function));
}

template <class... Args>
template <class Target>
void EventCallback<Args...>::Store(Target target) {
    static_assert(sizeof(Target) <= EventBroker::Listener::methodSize &&
                  std::is_trivially_copyable_v<Target>);
    std::memcpy(_listener.method, &target, sizeof(Target));
}

template <class... Args>
template <class Target>
Target EventCallback<Args...>::Load(const EventBroker::Listener& self) {
    Target target;
    std::memcpy(&target, self.method, sizeof(Target));
    return target;
}

template <class... Args>
template <class Target>
bool EventCallback<Args...>::SameTarget(const EventBroker::Listener& a, const EventBroker::Listener& b) {
    return Load<Target>(a) == Load<Target>(b);
}

template <class... Args>
template <class Class, class Method>
void EventCallback<Args...>::InvokeMethod(const EventBroker::Listener& self, const void* const* args) {
    Class* object = static_cast<Class*>(self.object);
    const Method method = Load<Method>(self);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (object->*method)(*static_cast<const Args*>(args[I])...);
    }
    (std::index_sequence_for<Args...>{});
}

template <class... Args>
template <class Function>
void EventCallback<Args...>::InvokeFunction(const EventBroker::Listener& self, const void* const* args) {
    const Function function = Load<Function>(self);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        function(*static_cast<const Args*>(args[I])...);
    }
    (std::index_sequence_for<Args...>{});
}

template <class... Key, class... Args>
std::type_index EventBroker::ListenerPayload(event_broker_detail::TypeList<Key...>,
                                             event_broker_detail::TypeList<Args...>) {
    if constexpr (sizeof...(Key) == 0) {
        return PayloadOf<Args...>();
    } else {
        static_assert(
            event_broker_detail::IsListenerForm<event_broker_detail::TypeList<std::remove_cvref_t<Key>...>,
                                                event_broker_detail::TypeList<Args...>>::value,
            "explicit key types must be the listener's arguments, <T> for a listener without "
            "arguments, or <T, U> for a listener that takes only U");
        return PayloadOf<std::remove_cvref_t<Key>...>();
    }
}

template <class... Types>
std::type_index EventBroker::PayloadOf() {
    using Payload = typename event_broker_detail::First<Types...>::Type;
    // The plain form's key carries void, which no payload can be.
    static_assert(sizeof...(Types) == 0 || !std::is_void_v<Payload>, "void is not a payload");
    return std::type_index(typeid(Payload));
}

template <class... Key, class... Args>
void EventBroker::RegisterEvent(std::string_view eventName, const EventCallback<Args...>& listener) {
    Register({eventName, ListenerPayload(event_broker_detail::TypeList<Key...>{},
                                         event_broker_detail::TypeList<Args...>{})},
             listener._listener);
}

template <class... Key, class Object, class Method>
requires std::is_member_function_pointer_v<Method>
void EventBroker::RegisterEvent(std::string_view eventName, Object* object, Method method) {
    RegisterEvent<Key...>(eventName,
                          typename event_broker_detail::MethodTraits<Method>::Callback(object, method));
}

template <class... Key, class Function>
requires std::is_function_v<std::remove_pointer_t<Function>>
void EventBroker::RegisterEvent(std::string_view eventName, Function function) {
    using Pointer = std::add_pointer_t<std::remove_pointer_t<Function>>;
    RegisterEvent<Key...>(eventName,
                          typename event_broker_detail::FunctionTraits<Pointer>::Callback(function));
}

template <class... Key, class... Args>
void EventBroker::UnregisterEvent(std::string_view eventName, const EventCallback<Args...>& listener) {
    Unregister({eventName, ListenerPayload(event_broker_detail::TypeList<Key...>{},
                                           event_broker_detail::TypeList<Args...>{})},
               listener._listener);
}

template <class... Key, class Object, class Method>
requires std::is_member_function_pointer_v<Method>
void EventBroker::UnregisterEvent(std::string_view eventName, Object* object, Method method) {
    UnregisterEvent<Key...>(eventName,
                            typename event_broker_detail::MethodTraits<Method>::Callback(object, method));
}

template <class... Key, class Function>
requires std::is_function_v<std::remove_pointer_t<Function>>
void EventBroker::UnregisterEvent(std::string_view eventName, Function function) {
    using Pointer = std::add_pointer_t<std::remove_pointer_t<Function>>;
    UnregisterEvent<Key...>(eventName,
                            typename event_broker_detail::FunctionTraits<Pointer>::Callback(function));
}

template <class... Key, class... Values>
void EventBroker::ExecuteEvent(std::string_view eventName, const Values&... values) {
    namespace d = event_broker_detail;
    if constexpr (sizeof...(Key) == 0) {
        static_assert(!(std::is_null_pointer_v<Values> || ...),
                      "say which pointer a null payload is: ExecuteEvent<BuildingSpot*>(name, nullptr)");
        Raise<std::decay_t<Values>...>(eventName, PayloadOf<std::decay_t<Values>...>(), values...);
    } else if constexpr (sizeof...(Key) == sizeof...(Values)) {
        Raise<std::remove_cvref_t<Key>...>(eventName, PayloadOf<std::remove_cvref_t<Key>...>(), values...);
    } else if constexpr (sizeof...(Key) == 1 && sizeof...(Values) == 0) {
        Raise<>(eventName, PayloadOf<std::remove_cvref_t<Key>...>());
    } else if constexpr (sizeof...(Key) == 2 && sizeof...(Values) == 1) {
        Raise<std::remove_cvref_t<typename d::Second<Key...>::Type>>(
            eventName, PayloadOf<std::remove_cvref_t<Key>...>(), values...);
    } else {
        static_assert(d::alwaysFalse<Key...>,
                      "explicit key types must match the arguments, or be <T> with no argument, or <T, U> "
                      "with one argument U");
    }
}

template <class... Shape>
void EventBroker::Raise(std::string_view eventName, std::type_index payload,
                        const std::type_identity_t<Shape>&... args) {
    // One extra slot so that a raise without arguments still has an array.
    const void* const pointers[] = {std::addressof(args)..., nullptr};
    RaiseListeners({eventName, payload}, typeid(event_broker_detail::TypeList<Shape...>), pointers);
}

}  // namespace morvale
