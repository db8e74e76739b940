// FuncEvent<R, Args...>: an event whose handlers answer a value, with the same immutable list swapped
// atomically on every change as engine::Event (a raise works on the list it took).
#pragma once

#include "engine/events/Delegate.h"

#include <atomic>
#include <iterator>
#include <memory>
#include <vector>

namespace game {

template <class R, class... Args>
class FuncEvent {
  public:
    using Handler = engine::Delegate<R(Args...)>;
    using List = std::vector<Handler>;

    FuncEvent() = default;
    FuncEvent(const FuncEvent&) = delete;
    FuncEvent& operator=(const FuncEvent&) = delete;

    void Subscribe(Handler handler) {
        Swap([&](const List* current) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            next->push_back(handler);
            return next;
        });
    }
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

    // The current list; null when there is no subscriber.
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

}  // namespace game
