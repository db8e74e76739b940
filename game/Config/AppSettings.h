// The fixed settings of the app build: advert-mediation and attribution ids and keys (the keys are
// secrets: never log them), the development flag and the advert retry limit.
#pragma once

#include <string>

namespace game {

class AppSettings {
  public:
    AppSettings() = delete;

    static constexpr int MaxRetryAttempts = 3;

    [[nodiscard]] static bool IsDev();
    [[nodiscard]] static const std::string& APP_ID();
    [[nodiscard]] static const std::string& APP_KEY();
    [[nodiscard]] static const std::string& RewardID();
    [[nodiscard]] static const std::string& InterstitialID();
    [[nodiscard]] static const std::string& OpenAppID();
    [[nodiscard]] static const std::string& AFKey();
    [[nodiscard]] static const std::string& AppID();
    [[nodiscard]] static const std::string& MailURL();
    [[nodiscard]] static const std::string& PrivatePolicyURL();
    [[nodiscard]] static const std::string& TermsOfServiceURL();
};

}  // namespace game
