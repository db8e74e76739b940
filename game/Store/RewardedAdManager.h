// Rewarded adverts (a revive, energy, a doubled reward, a box opening): one request at a time; while
// it runs all game time is paused and the wait overlay shows. The answer comes later through the
// callback, Completed meaning the reward is earned. The level asks whether a request is being shown
// (the clock and the HUD stand still meanwhile).
#pragma once

#include "game/Core/MonoSingleton.h"
#include "game/Store/AdStage.h"
#include "game/Store/AdStatus.h"

#include <functional>
#include <string>

namespace game {

class RewardedAdManager : public MonoSingleton<RewardedAdManager> {
  public:
    using AdResultCallback =
        std::function<void(AdStatus status, const std::string& message, double rewardAmount)>;

    static constexpr const char* kBusyMessage = "广告请求正在处理中，请稍后重试";

    // A show request is active or its advert is displayed.
    [[nodiscard]] bool IsBusy() const;
    // Whether the live manager, if any, is busy.
    [[nodiscard]] static bool AnyBusy() {
        const RewardedAdManager* ads = Existing();
        return ads && ads->IsBusy();
    }

    // Busy: the callback at once with Skipped and kBusyMessage. Otherwise the request is recorded,
    // game time paused, the wait overlay (LoadingView) opened and the advert asked for; the callback
    // comes once, when the advert ends.
    static void ShowRewardedAd(AdResultCallback callback, AdStage adStage,
                               const std::string& currentCustomData);

    // Tests stand in for the advert: the request's callback goes to the hook, which may answer it
    // as an advert network would (late, or more than once).
    static void SetShowHookForTests(std::function<void(AdResultCallback)> hook);
    static void ResetForTests();

  protected:
    bool hasActiveShowRequest_ = false;
    bool hasDisplayed_ = false;
};

}  // namespace game
