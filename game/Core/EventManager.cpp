#include "game/Core/EventManager.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

void EventManager::SafeInvoke(const engine::Event<>& event, std::string_view eventName) {
    auto list = event.Snapshot();
    if (!list) return;
    engine::Debug::Log(
        fmt::format("[EventManager] Invoking event '{}' with {} subscribers.", eventName, list->size()));
    for (const auto& handler : *list) {
        try {
            handler();
        } catch (...) {
            LogSubscriberException(eventName, handler, std::current_exception());
        }
    }
}

bool EventManager::SafeInvoke(const FuncEvent<bool>& event, std::string_view eventName) {
    auto list = event.Snapshot();
    if (!list) return false;
    bool result = false;
    for (const auto& handler : *list) {
        try {
            result = handler();
        } catch (...) {
            LogSubscriberException(eventName, handler, std::current_exception());
        }
    }
    return result;
}

void EventManager::LogSubscriberException(std::string_view eventName, std::string_view subscriberName,
                                          const std::exception_ptr& error) {
    engine::Debug::LogError(fmt::format("[EventManager] Event '{}' subscriber '{}' failed: {}", eventName,
                                        subscriberName, engine::DescribeException(error)));
}

void EventManager::SetInitialGameLoadState(InitialGameLoadState state) {
    currentInitialGameLoadState_ = state;
    SafeInvoke(OnInitialGameLoadStateChanged, state, "SetInitialGameLoadState");
}

}  // namespace game
