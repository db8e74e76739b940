// Rewarded adverts: one request at a time; while it runs all game time is paused and the wait overlay
// shows. The answer comes later through the callback, Completed meaning the reward is earned.
#pragma once

#include "game/Store/AdStage.h"
#include "game/Store/AdStatus.h"

#include <functional>
#include <string>

namespace game {

class RewardedAdManager {
  public:
    RewardedAdManager() = delete;

    using AdResultCallback =
        std::function<void(AdStatus status, const std::string& message, double rewardAmount)>;

    static constexpr const char* kBusyMessage = "广告请求正在处理中，请稍后重试";

    // Busy: the callback at once with Skipped and kBusyMessage. Otherwise the request is recorded,
    // game time paused, the wait overlay (LoadingView) opened and the advert asked for; the callback
    // comes once, when the advert ends.
    static void ShowRewardedAd(AdResultCallback callback, AdStage adStage,
                               const std::string& currentCustomData);
    // A show request is active or an advert is displayed.
    [[nodiscard]] static bool IsBusy();

    // Tests stand in for the advert: the request's callback goes to the hook, which may answer it
    // as an advert network would (late, or more than once).
    static void SetShowHookForTests(std::function<void(AdResultCallback)> hook);
    static void ResetForTests();
};

}  // namespace game
