// The advert network's rewarded advert, as the desktop stands in for it: a show plays for a short
// while of real time and then reports that the viewer earned the reward. A setting (the environment
// variable ZEPHRIN_AD_FAIL=1, or SetFailing) makes every show fail instead, as with no fill.
#pragma once

#include <functional>
#include <string>

namespace platform {

class RewardedAdService {
  public:
    RewardedAdService() = delete;

    // (earned, message): earned is true when the advert played to its end.
    using Done = std::function<void(bool earned, const std::string& message)>;

    static constexpr double kShowSeconds = 1.5;

    // Starts a show; false, without calling `done`, when one is playing.
    static bool Show(Done done);
    // Ends the playing show now, unearned (the viewer closed it); false when none plays.
    static bool Cancel();
    [[nodiscard]] static bool IsShowing();

    static void SetFailing(bool failing);
    [[nodiscard]] static bool Failing();
    // Shows started since the start or the last reset.
    [[nodiscard]] static int ShowCount();
    // Nothing playing, the setting read again, the count back to 0.
    static void Reset();
};

}  // namespace platform
