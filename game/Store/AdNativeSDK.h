// The bridge between the advert managers and notices from outside the game code (the app's Android
// layer on a phone; nothing sends them on the desktop). The managers also submit through it.
#pragma once

#include <string>

namespace game {

class AdNativeSDK {
  public:
    AdNativeSDK() = delete;

    static void ShowRewardAd();
    static void ShowIntAd();
    static void ShowRewardAdIm() {}
    static void ShowIntAdIm() {}
    static void ReportJsonStr(const std::string& /*json*/) {}

    static void showRewardAdCallback(const std::string& f);
    static void rewardAdSuccessCallback(const std::string& f);
    static void rewardAdFailedCallback(const std::string& f);
    static void showIntAdCallback(const std::string& f);
    static void intAdSuccessCallback(const std::string& f);
};

}  // namespace game
