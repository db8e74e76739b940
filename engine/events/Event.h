// Event<Args...> (and FuncEvent<R, Args...> for handlers that answer a value): an ordered list of
// subscriptions. The list is immutable and swapped atomically on
// every change (a compare-and-swap retried until it holds), so a raise works on the list it took and
// later changes apply from the next raise.
#pragma once

#include "engine/events/Delegate.h"

#include <atomic>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

// The subscription list of an event whose handlers answer R.
template <class R, class... Args>
class FuncEvent {
  public:
    using Handler = Delegate<R(Args...)>;
    using List = std::vector<Handler>;

    FuncEvent() = default;
    FuncEvent(const FuncEvent&) = delete;
    FuncEvent& operator=(const FuncEvent&) = delete;

    // Adds the handler at the end.
    void Subscribe(Handler handler) {
        Swap([&](const List* current) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            next->push_back(handler);
            return next;
        });
    }
    // A lambda or std::function made into a handler here would be a new handler, equal to no
    // subscription: unsubscribe with the delegate that was subscribed (or a copy of it).
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Handler>)
    void Unsubscribe(const F&) = delete;
    // Removes the last subscription equal to the handler; nothing when there is none.
    void Unsubscribe(const Handler& handler) {
        Swap([&](const List* current) -> std::shared_ptr<List> {
            if (!current) return nullptr;
            auto next = std::make_shared<List>(*current);
            for (auto it = next->rbegin(); it != next->rend(); ++it) {
                if (*it == handler) {
                    next->erase(std::next(it).base());
                    break;
                }
            }
            return next->empty() ? nullptr : next;
        });
    }
    FuncEvent& operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Handler>)
    FuncEvent& operator-=(const F&) = delete;
    FuncEvent& operator-=(const Handler& handler) {
        Unsubscribe(handler);
        return *this;
    }

    // The current list; empty (null) when there is no subscriber.
    std::shared_ptr<const List> Snapshot() const { return list_.load(); }
    int Count() const {
        auto l = list_.load();
        return l ? static_cast<int>(l->size()) : 0;
    }
    bool HasSubscribers() const { return Count() > 0; }
    void Clear() { list_.store(nullptr); }

  private:
    template <class Change>
    void Swap(Change change) {
        std::shared_ptr<const List> current = list_.load();
        for (;;) {
            std::shared_ptr<const List> next = change(current.get());
            if (list_.compare_exchange_weak(current, next)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_;
};

template <class... Args>
class Event : public FuncEvent<void, Args...> {
  public:
    // Calls every subscriber of the current list in order, without guards: an exception stops the
    // raise and reaches the caller.
    void Raise(Args... args) const {
        auto list = this->Snapshot();
        if (!list) return;
        for (const auto& handler : *list) handler(args...);
    }
    void operator()(Args... args) const { Raise(args...); }
};

}  // namespace engine
