// The game's publish-and-subscribe hub: typed static events, each with a raise operation that calls
// every subscriber synchronously in its own error guard, and the initial-load state of the level scene.
#pragma once

#include "game/Core/FuncEvent.h"

#include "engine/events/Event.h"

#include <exception>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <utility>

namespace game {

enum class InitialGameLoadState : int { Loading = 0, Ready = 1, Failed = 2 };

// Adding an event is one declaration and one raise:
//     static inline engine::Event<int> OnCoinsChanged;
//     static void CoinsChanged(int coins) { SafeInvoke(OnCoinsChanged, coins, "CoinsChanged"); }
class EventManager {
  public:
    EventManager() = delete;

    // ---- Guards ---------------------------------------------------------------------------------
    // Events without arguments: logs the invoking line, then calls each subscriber in its own guard.
    static void SafeInvoke(const engine::Event<>& event, std::string_view eventName);

    // Events with arguments: SafeInvoke(event, args..., eventName). Each subscriber gets the same
    // values, in its own guard; no invoking line.
    template <class... Args, class... Rest>
    requires(sizeof...(Args) >= 1 && sizeof...(Rest) == sizeof...(Args) + 1) static void SafeInvoke(
        const engine::Event<Args...>& event, Rest&&... argsThenName) {
        auto all = std::forward_as_tuple(argsThenName...);
        std::string_view eventName = std::get<sizeof...(Args)>(all);
        InvokeEach(event, eventName, all, std::index_sequence_for<Args...>{});
    }

    // Events answering bool: the answer of the last subscriber that returned normally; false when none
    // did (also when nothing is subscribed).
    [[nodiscard]] static bool SafeInvoke(const FuncEvent<bool>& event, std::string_view eventName);

    // The error line of one failed subscriber.
    template <class Signature>
    static void LogSubscriberException(std::string_view eventName,
                                       const engine::Delegate<Signature>& subscription,
                                       const std::exception_ptr& error) {
        LogSubscriberException(eventName, std::string_view(subscription.SubscriberName()), error);
    }
    static void LogSubscriberException(std::string_view eventName, std::string_view subscriberName,
                                       const std::exception_ptr& error);

    // ---- Initial-load state of the level scene ------------------------------------------------------
    static InitialGameLoadState CurrentInitialGameLoadState() { return currentInitialGameLoadState_; }
    // Stores the state and announces it, also when it equals the stored one.
    static void SetInitialGameLoadState(InitialGameLoadState state);
    static void BeginInitialGameLoad() { SetInitialGameLoadState(InitialGameLoadState::Loading); }
    static void CompleteInitialGameLoad() { SetInitialGameLoadState(InitialGameLoadState::Ready); }
    static void FailInitialGameLoad() { SetInitialGameLoadState(InitialGameLoadState::Failed); }
    static inline engine::Event<InitialGameLoadState> OnInitialGameLoadStateChanged;

    // True while the current loss of a level came from the level clock running out (main thread).
    static inline bool timeout = false;

  private:
    template <class... Args, class Tuple, std::size_t... I>
    static void InvokeEach(const engine::Event<Args...>& event, std::string_view eventName, const Tuple& all,
                           std::index_sequence<I...>) {
        auto list = event.Snapshot();
        if (!list) return;
        for (const auto& handler : *list) {
            try {
                handler(std::get<I>(all)...);
            } catch (...) {
                LogSubscriberException(eventName, handler, std::current_exception());
            }
        }
    }

    static inline InitialGameLoadState currentInitialGameLoadState_ = InitialGameLoadState::Loading;
};

}  // namespace game
