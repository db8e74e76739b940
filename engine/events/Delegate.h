// Delegate<R(Args...)>: a callable bound to its subscriber. Two delegates of the same object and the
// same member function compare equal (unsubscribing builds a new one and relies on that). Each delegate
// carries the subscriber name the game's logs print, recorded when it is made: "Class.Method" (the C++
// namespaces "game::" and "engine::" dropped, other namespaces dotted), the function's name for a free
// function, and "UnknownSubscriber" for a lambda.
#pragma once

#include "engine/object/Object.h"
#include "engine/object/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {

// "game::Inventory::HandleObjectClick" -> "Inventory.HandleObjectClick".
std::string DottedSubscriberName(std::string_view qualified);

template <auto Fn>
std::string_view FunctionSpelling() {
    // "... [with auto Fn = &game::Inventory::HandleObjectClick; ...]"
    std::string_view s = __PRETTY_FUNCTION__;
    auto begin = s.find("Fn = ");
    if (begin == std::string_view::npos) return {};
    begin += 5;
    auto end = s.find_first_of(";]", begin);
    std::string_view name = s.substr(begin, end - begin);
    if (!name.empty() && name.front() == '&') name.remove_prefix(1);
    return name;
}

template <auto Fn>
struct MethodKey {
    static constexpr char id = 0;
};

template <class T>
struct MemberTraits;
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...)> {
    using Class = C;
    using Signature = R(A...);
};
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...) const> {
    using Class = C;
    using Signature = R(A...);
};

}  // namespace detail

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
  public:
    Delegate() = default;

    // A lambda or other callable: equal only to its own copies.
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, Delegate>>>
    Delegate(F fn) : fn_(std::move(fn)), identity_(std::make_shared<char>(0)), name_(UnknownName()) {
        key_ = identity_.get();
    }

    // A member function of an object. Engine objects are held by a strong reference so that their
    // memory lives as long as the subscription; other objects must outlive it.
    template <auto Method, class C>
    static Delegate Bind(C* object) {
        Delegate d;
        using Traits = detail::MemberTraits<decltype(Method)>;
        static_assert(std::is_base_of_v<typename Traits::Class, C>, "method of another class");
        if constexpr (std::is_base_of_v<Object, C>) {
            std::shared_ptr<Object> keep = static_cast<Object*>(object)->weak_from_this().lock();
            d.fn_ = [object, keep](Args... args) -> R {
                return (object->*Method)(std::forward<Args>(args)...);
            };
        } else {
            d.fn_ = [object](Args... args) -> R { return (object->*Method)(std::forward<Args>(args)...); };
        }
        d.target_ = static_cast<const void*>(object);
        d.key_ = &detail::MethodKey<Method>::id;
        d.name_ = NameOf<Method>();
        return d;
    }

    // A free (or static member) function.
    template <auto Function>
    static Delegate Bind() {
        Delegate d;
        d.fn_ = [](Args... args) -> R { return Function(std::forward<Args>(args)...); };
        d.key_ = &detail::MethodKey<Function>::id;
        d.name_ = NameOf<Function>();
        return d;
    }

    R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }

    const std::string& SubscriberName() const { return *name_; }
    const void* Target() const { return target_; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.key_ == b.key_ && a.target_ == b.target_;
    }

  private:
    template <auto Fn>
    static std::shared_ptr<const std::string> NameOf() {
        static const auto name =
            std::make_shared<const std::string>(detail::DottedSubscriberName(detail::FunctionSpelling<Fn>()));
        return name;
    }
    static std::shared_ptr<const std::string> UnknownName() {
        static const auto name = std::make_shared<const std::string>("UnknownSubscriber");
        return name;
    }
    std::function<R(Args...)> fn_;
    const void* target_ = nullptr;
    const void* key_ = nullptr;
    std::shared_ptr<const void> identity_;  // a lambda's identity, shared by its copies
    std::shared_ptr<const std::string> name_ = UnknownName();
};

// engine::Bind<&Class::Method>(this): the usual way to make a subscription of a member function.
template <auto Method, class C>
Delegate<typename detail::MemberTraits<decltype(Method)>::Signature> Bind(C* object) {
    return Delegate<typename detail::MemberTraits<decltype(Method)>::Signature>::template Bind<Method>(
        object);
}

}  // namespace engine
