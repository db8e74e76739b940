// Ref<T>: the handle every outside reference to an engine object uses. It never dangles: it reads as
// empty once the object is destroyed (a destroyed object compares equal to none), and it does not keep
// the object's memory alive by itself. Dereferencing an empty Ref throws MissingReferenceException.
#pragma once

#include "engine/object/Exceptions.h"
#include "engine/object/Object.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

namespace detail {
// During Instantiate, copies of Refs made while cloning register here so that references into the
// cloned tree can be re-pointed to the copies afterwards.
void RegisterClonedRef(void* ref, void (*remap)(void* ref, const void* context));
void UnregisterClonedRef(void* ref);
bool CloneInProgress();
Object* RemapClonedObject(const void* context, Object* original);

// The cloner's side: opens the registration (true for the outermost clone), then either re-points the
// registered Refs through `originalToCopy` (an unordered_map<const Object*, Object*>) or drops them.
bool BeginClonedRefs();
void EndClonedRefs(bool outer, const void* originalToCopy);
void AbandonClonedRefs(bool outer);
}  // namespace detail

template <class T>
class Ref {
  public:
    // Holds a strong reference for the duration of one member access, so that an object destroyed
    // immediately inside its own method call is not freed under it.
    class Pin {
      public:
        explicit Pin(std::shared_ptr<T> p) : p_(std::move(p)) {}
        T* operator->() const { return p_.get(); }

      private:
        std::shared_ptr<T> p_;
    };

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : weak_(p), raw_(p.get()) { Track(); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const std::shared_ptr<U>& p) : weak_(std::shared_ptr<T>(p)), raw_(p.get()) {
        Track();
    }
    Ref(T* p) { Assign(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : weak_(other.weak()), raw_(other.raw()) {
        Track();
    }

    Ref(const Ref& other) : weak_(other.weak_), raw_(other.raw_) { Track(); }
    Ref(Ref&& other) noexcept : weak_(std::move(other.weak_)), raw_(other.raw_) {
        other.raw_ = nullptr;
        Track();
    }
    Ref& operator=(const Ref& other) {
        weak_ = other.weak_;
        raw_ = other.raw_;
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        weak_ = std::move(other.weak_);
        raw_ = other.raw_;
        other.raw_ = nullptr;
        return *this;
    }
    Ref& operator=(T* p) {
        Assign(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        weak_.reset();
        raw_ = nullptr;
        return *this;
    }
    ~Ref() {
        if (detail::CloneInProgress()) detail::UnregisterClonedRef(this);
    }

    // The object, or null when it is absent or destroyed.
    T* get() const {
        if (!raw_ || weak_.expired()) return nullptr;
        if (static_cast<const Object*>(raw_)->IsDestroyed()) return nullptr;
        return raw_;
    }
    std::shared_ptr<T> lock() const {
        auto s = weak_.lock();
        if (!s || static_cast<const Object*>(s.get())->IsDestroyed()) return nullptr;
        return s;
    }
    explicit operator bool() const { return get() != nullptr; }

    Pin operator->() const {
        auto s = lock();
        if (!s) throw MissingReferenceException(MissingText());
        return Pin(std::move(s));
    }
    T& operator*() const {
        T* p = get();
        if (!p) throw MissingReferenceException(MissingText());
        return *p;
    }

    // Casts to a related type; empty when the object is not a U.
    template <class U>
    Ref<U> As() const {
        auto s = weak_.lock();
        return Ref<U>(std::dynamic_pointer_cast<U>(s));
    }

    const std::weak_ptr<T>& weak() const { return weak_; }
    T* raw() const { return raw_; }

    void Reset() {
        weak_.reset();
        raw_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    void Assign(T* p) {
        raw_ = p;
        if (!p) {
            weak_.reset();
            return;
        }
        auto base = static_cast<Object*>(p)->weak_from_this().lock();
        if (base)
            weak_ = std::shared_ptr<T>(base, p);
        else
            weak_.reset();
        if (!base) raw_ = nullptr;
        Track();
    }

    void Track() {
        if (raw_ && detail::CloneInProgress()) detail::RegisterClonedRef(this, &Ref::RemapThunk);
    }

    static void RemapThunk(void* self, const void* context) {
        auto* ref = static_cast<Ref*>(self);
        if (!ref->raw_) return;
        Object* replaced = detail::RemapClonedObject(context, static_cast<Object*>(ref->raw_));
        if (replaced) ref->Assign(dynamic_cast<T*>(replaced));
    }

    static std::string MissingText() {
        return "The object of type referenced here has been destroyed or was never assigned.";
    }

    std::weak_ptr<T> weak_;
    T* raw_ = nullptr;
};

// Makes a Ref from any engine object pointer.
template <class T>
Ref<T> MakeRef(T* object) {
    return Ref<T>(object);
}

}  // namespace engine
