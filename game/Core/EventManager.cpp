/*
 * Calls an event's subscribers one after another over a snapshot of the list, catching and logging
 * what each throws, so that one failure neither stops the rest nor reaches the raiser. Around that
 * guard sit raises that do more: some update shared state before the subscribers run, some refresh
 * analytics properties afterwards, and some hold the event back. Analytics is reached through
 * hooks that may be unset.
 */
#include "game/Core/EventManager.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManagerServices.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Onboarding/OnboardingRunner.h"

#include "engine/json/DateTime.h"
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

bool EventManager::SafeInvoke(const engine::FuncEvent<bool>& event, std::string_view eventName) {
    auto list = event.Snapshot();
    if (!list) return false;
    bool result = false;
    for (const auto& handler : *list) {
        try {
            // Each normal return overwrites the one before, while a throw leaves the last answer
            // standing: true then a throw gives true, true then false gives false.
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

void EventManager::PauseClock(const void* owner) {
    // Taken before the insert, because only the step from no owner to one raises the event. A
    // second panel pausing raises nothing, and neither does the same panel pausing twice: the set
    // holds it once, so a single resume releases it.
    const bool first = clockPauseOwners_.empty();
    clockPauseOwners_.insert(owner);
    if (first) SafeInvoke(OnPauseClock, "PauseClock");
}

void EventManager::ResumeClock(const void* owner) {
    // An owner that holds no pause erases nothing, so it cannot lift the pause of the others.
    clockPauseOwners_.erase(owner);
    if (clockPauseOwners_.empty()) SafeInvoke(OnResumeClock, "ResumeClock");
}

void EventManager::SetInitialGameLoadState(InitialGameLoadState state) {
    // Stored first, so that a subscriber reading CurrentInitialGameLoadState() sees the state
    // being announced.
    currentInitialGameLoadState_ = state;
    SafeInvoke(OnInitialGameLoadStateChanged, state, "SetInitialGameLoadState");
}

}  // namespace game

// ---- Raises that do work of their own -----------------------------------------------------------------

namespace game {

namespace {

// Does nothing while the hook is unset.
void RefreshSuperProperties() {
    if (!EventManagerServices::SetupGlobalData) return;
    try {
        EventManagerServices::SetupGlobalData();
    } catch (...) {
        // The refresh logs its own failures; one that slips through must not reach the raiser either.
        engine::Debug::LogError("[EventManager] SetupGlobalData failed: " +
                                engine::DescribeException(std::current_exception()));
    }
}

}  // namespace

void EventManager::ShowRewardsView(std::vector<std::shared_ptr<NormalRewardModel>> rewards, bool isNeedClaim,
                                   bool isOneByOne, LAYERS layFrom) {
    // Attached before the raise, so that subscribers find the batch on the rewards. Without
    // subscribers nothing is attached here, yet the loop below still finishes a batch that a
    // reward already carried.
    if (OnShowRewardsView.HasSubscribers()) RewardPresentation::AttachCurrent(rewards);
    SafeInvoke(OnShowRewardsView, rewards, isNeedClaim, isOneByOne, layFrom, "ShowRewardsView");
    for (const auto& reward : rewards) {
        if (reward && reward->Presentation) reward->Presentation->FinishIfUnowned();
    }
}

void EventManager::ActiveVip(VipLevel vipLevel) {
    SafeInvoke(OnActiveVip, vipLevel, "ActiveVip");
    RefreshSuperProperties();
}

void EventManager::UserAssetsServiceExpireEvent(ServiceType serviceType) {
    SafeInvoke(OnUserAssetsServiceExpireEvent, serviceType, "UserAssetsServiceExpireEvent");
    RefreshSuperProperties();
}

void EventManager::UserLevelUpgradeEvent(UserLevelUpgradeType upgradeType) {
    SafeInvoke(OnUserLevelUpgradeEvent, upgradeType, "UserLevelUpgradeEvent");
    RefreshSuperProperties();
}

void EventManager::UserAssetsCurrencyUpdate(int amountChanged, CURRENCY currency, std::string eventName) {
    SafeInvoke(OnUserAssetsCurrencyUpdate, amountChanged, currency, eventName, "UserAssetsCurrencyUpdate");
    // Comes after the raise, so that whatever the subscribers changed is in place when the
    // properties are refreshed.
    RefreshSuperProperties();
}

void EventManager::EnergyUpdate(int amountChange, std::string stage) {
    SafeInvoke(OnEnergyUpdate, amountChange, stage, "EnergyUpdate");
    RefreshSuperProperties();
}

void EventManager::PageToldPage(LAYERS layerSay, LAYERS layerDo, bool openOrClose, std::string info) {
    if (!OnPageToldPage.HasSubscribers()) {
        engine::Debug::LogWarning("OnPageToldPage has no subscribers.");
        return;
    }
    SafeInvoke(OnPageToldPage, layerSay, layerDo, openOrClose, info, "PageToldPage");
}

void EventManager::ObjectClicked(Object* clickedObject) {
    if (!OnboardingRunner::AllowsGift(clickedObject)) return;  // the tutorial swallows the click
    if (!OnObjectClicked.HasSubscribers()) return;
    SafeInvoke(OnObjectClicked, clickedObject, "ObjectClicked");
}

void EventManager::GameOver(bool isFinal) {
    // The cache is written before the raise, so game-over subscribers already read the failed
    // status, and the end time does not include their work.
    Cache::Game_cache::game_status = GameZTName(GameZT::FAIL);
    Cache::Game_cache::is_level_pass = false;
    Cache::Game_cache::level_end_time = engine::DateTime::UtcNow().ToString();
    SafeInvoke(OnGameOver, isFinal, "GameOver");
    try {
        // An unset hook sends nothing; one that throws is only logged, since the subscribers have
        // already been told.
        if (EventManagerServices::FailedLevel) EventManagerServices::FailedLevel(0, 0);
    } catch (...) {
        engine::Debug::LogError("[EventManager] GameOver 埋点失败: " +
                                engine::DescribeException(std::current_exception()));
    }
}

void EventManager::StarProcessBegin() {
    engine::Debug::Log("[测试关卡结算] 结算宝箱");
    SafeInvoke(OnStarProcessBegin, "StarProcessBegin");
}

}  // namespace game
