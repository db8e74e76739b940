// Task<T>: a C++20 coroutine on the main thread that starts at once, like an async method, and is
// awaited with co_await. Its result or exception lives in a shared state, so a task can be awaited,
// polled or dropped (fire and forget). A task bound to an owner is never resumed once the owner died:
// it ends as cancelled instead, and its frame is destroyed without running further.
#pragma once

#include "engine/object/Exceptions.h"
#include "engine/object/Object.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class T = void>
class Task;

namespace detail {

struct PromiseBase;

// Logs an exception nobody observed (called when the last reference to a failed task goes away).
void LogUnobservedTaskException(const std::exception_ptr& error);

struct TaskStateBase {
    bool done = false;
    bool observed = false;
    std::exception_ptr error;
    std::vector<std::function<void()>> continuations;
    PromiseBase* running = nullptr;  // the coroutine producing this state, while its frame exists

    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase() {
        if (error && !observed) LogUnobservedTaskException(error);
    }

    void Complete() {
        done = true;
        auto run = std::move(continuations);
        continuations.clear();
        for (auto& fn : run) fn();
    }
    void OnCompleted(std::function<void()> fn) {
        if (done)
            fn();
        else
            continuations.push_back(std::move(fn));
    }
    void RethrowIfFailed() {
        observed = true;
        if (error) std::rethrow_exception(error);
    }
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

struct PromiseBase;
// Live coroutine frames, so that the runtime's shutdown can free the ones that will never resume.
void RegisterFrame(PromiseBase* promise);
void UnregisterFrame(PromiseBase* promise);
bool ResumptionSuspended();

// Every promise of ours: the owner binding and the pin that keeps a member coroutine's object alive.
struct PromiseBase {
    PromiseBase() { RegisterFrame(this); }
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    ~PromiseBase() { UnregisterFrame(this); }

    std::weak_ptr<Object> owner;
    bool bound = false;
    std::shared_ptr<Object> pin;
    std::coroutine_handle<> handle;
    std::shared_ptr<TaskStateBase> baseState;  // the same state as the typed promise holds

    bool OwnerDead() const {
        if (!bound) return false;
        auto s = owner.lock();
        return !s || s->IsDestroyed();
    }
};

// Ends a suspended coroutine whose owner died: completes its task as cancelled and frees the frame.
void AbortSuspended(PromiseBase* promise);
// Frees every coroutine frame still suspended (runtime shutdown); nothing is resumed meanwhile.
void DestroyAllSuspendedFrames();

// A suspended coroutine and how to resume it: never resumed after its owner died.
struct Resumer {
    std::coroutine_handle<> handle;
    PromiseBase* promise = nullptr;

    void Resume() const {
        if (ResumptionSuspended()) return;
        if (promise && promise->OwnerDead()) {
            AbortSuspended(promise);
            return;
        }
        handle.resume();
    }
};

template <class P>
Resumer MakeResumer(std::coroutine_handle<P> h) {
    if constexpr (std::is_base_of_v<PromiseBase, P>) {
        return Resumer{h, &h.promise()};
    } else {
        return Resumer{h, nullptr};
    }
}

template <class State>
struct PromiseCommon : PromiseBase {
    std::shared_ptr<State> shared = std::make_shared<State>();

    PromiseCommon() { baseState = shared; }
    // Member coroutines of engine objects keep their object's memory alive while the frame exists.
    template <class Self, class... Rest>
    explicit PromiseCommon(Self& self, Rest&...) : PromiseCommon() {
        if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<Self>>) {
            pin = std::const_pointer_cast<Object>(static_cast<const Object&>(self).weak_from_this().lock());
        } else if constexpr (std::is_pointer_v<std::remove_cvref_t<Self>>) {
            using Pointee = std::remove_pointer_t<std::remove_cvref_t<Self>>;
            if constexpr (std::is_base_of_v<Object, std::remove_cv_t<Pointee>>) {
                if (self)
                    pin = std::const_pointer_cast<Object>(
                        static_cast<const Object*>(self)->weak_from_this().lock());
            }
        }
    }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) noexcept {
            // The frame goes first (locals are destroyed, the pin released), then awaiters run.
            std::shared_ptr<State> s = std::move(h.promise().shared);
            h.promise().baseState.reset();
            s->running = nullptr;
            h.destroy();
            s->Complete();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept { shared->error = std::current_exception(); }
};

template <class T>
struct TaskPromise : PromiseCommon<TaskState<T>> {
    using PromiseCommon<TaskState<T>>::PromiseCommon;
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) {
        this->shared->value.emplace(std::forward<U>(v));
    }
};

template <>
struct TaskPromise<void> : PromiseCommon<TaskState<void>> {
    using PromiseCommon<TaskState<void>>::PromiseCommon;
    Task<void> get_return_object();
    void return_void() noexcept {}
};

template <class T>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;
    bool await_ready() const noexcept { return !state || state->done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto resumer = MakeResumer(h);
        state->continuations.push_back([resumer] { resumer.Resume(); });
    }
    T await_resume() {
        if (!state) throw std::logic_error("co_await on an empty Task");
        state->RethrowIfFailed();
        // Copyable results stay in the state for other awaiters; move-only ones are handed over.
        if constexpr (std::is_void_v<T>)
            return;
        else if constexpr (std::is_copy_constructible_v<T>)
            return *state->value;
        else
            return std::move(*state->value);
    }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
  public:
    using promise_type = detail::TaskPromise<T>;
    using State = detail::TaskState<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool IsValid() const { return static_cast<bool>(state_); }
    bool IsCompleted() const { return state_ && state_->done; }
    bool IsFaulted() const { return IsCompleted() && state_->error; }
    bool IsCanceled() const {
        if (!IsFaulted()) return false;
        try {
            std::rethrow_exception(state_->error);
        } catch (const OperationCanceledException&) {
            return true;
        } catch (...) {
            return false;
        }
    }
    bool IsCompletedSuccessfully() const { return IsCompleted() && !state_->error; }
    std::exception_ptr Exception() const {
        if (!state_) return nullptr;
        state_->observed = true;
        return state_->error;
    }

    // The result of a completed task; rethrows its exception.
    decltype(auto) Result() const {
        if (!IsCompleted()) throw std::logic_error("Task::Result on a task that has not completed");
        state_->RethrowIfFailed();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
    }

    // Binds the running coroutine to an owner: once the owner is destroyed the coroutine is never
    // resumed again; the task ends as cancelled.
    Task& BindTo(Object* owner) {
        if (state_ && state_->running && owner) {
            state_->running->owner = owner->weak_from_this();
            state_->running->bound = true;
            if (owner->IsDestroyed()) state_->running->owner.reset();
        }
        return *this;
    }
    // Lets the task run on its own; an exception it ends with is logged.
    void Forget() const {}

    // Runs fn when the task completes (at once when it has).
    void OnCompleted(std::function<void()> fn) const {
        if (state_) state_->OnCompleted(std::move(fn));
    }

    auto operator co_await() const noexcept { return detail::TaskAwaiter<T>{state_}; }

    const std::shared_ptr<State>& state() const { return state_; }

  private:
    std::shared_ptr<State> state_;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    this->handle = std::coroutine_handle<TaskPromise>::from_promise(*this);
    this->shared->running = this;
    return Task<T>(this->shared);
}
inline Task<void> TaskPromise<void>::get_return_object() {
    this->handle = std::coroutine_handle<TaskPromise>::from_promise(*this);
    this->shared->running = this;
    return Task<void>(this->shared);
}
}  // namespace detail

// A task completed by hand: the bridge from callbacks to co_await.
template <class T = void>
class CompletionSource {
  public:
    CompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

    engine::Task<T> Task() const { return engine::Task<T>(state_); }
    bool IsCompleted() const { return state_->done; }

    template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
    bool TrySetResult(U value) {
        if (state_->done) return false;
        state_->value.emplace(std::move(value));
        state_->Complete();
        return true;
    }
    template <class U = T, class = std::enable_if_t<std::is_void_v<U>>>
    bool TrySetResult() {
        if (state_->done) return false;
        state_->Complete();
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (state_->done) return false;
        state_->error = std::move(error);
        state_->Complete();
        return true;
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }

  private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<T> FromResult(T value) {
    CompletionSource<T> source;
    source.TrySetResult(std::move(value));
    return source.Task();
}
inline Task<void> CompletedTask() {
    CompletionSource<void> source;
    source.TrySetResult();
    return source.Task();
}
template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    CompletionSource<T> source;
    source.TrySetException(std::move(error));
    return source.Task();
}

}  // namespace engine
