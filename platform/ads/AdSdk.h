// The advert-mediation SDK's main interface as the desktop provides it: no consent dialog (a request
// is dismissed on the next frame), the debug-log switch, start-up (success on the next frame, or a
// failure at the simulator settings' rate), and the facades that hand out the advert clients, which on
// the desktop are the simulated ones.
#pragma once

#include "platform/ads/AdClients.h"

#include <functional>
#include <string>

namespace platform {

class AdSdk {
  public:
    AdSdk() = delete;

    static void showGDPRConsentDialog(std::function<void()> onConsentDismiss);
    static void setLogDebug(bool enabled);
    [[nodiscard]] static bool logDebug();
    // Answers once, on a later frame: onSuccess, or onFail with a message.
    static void initSDK(const std::string& appId, const std::string& appKey, std::function<void()> onSuccess,
                        std::function<void(const std::string&)> onFail);

    [[nodiscard]] static IRewardedVideoClient& RewardedVideo();
    [[nodiscard]] static IInterstitialClient& Interstitial();
    [[nodiscard]] static ISplashClient& Splash();

    // Starts asked of the SDK since the last reset.
    [[nodiscard]] static int InitCalls();
    // Rewarded shows asked of the SDK since the last reset.
    [[nodiscard]] static int RewardedShowCount();
    static void CountRewardedShow();
    // Tests: the clients (and their simulators) dropped, the counts at 0; a new run of the app.
    static void Reset();
};

}  // namespace platform
