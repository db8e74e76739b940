// Facts of the installed app build: its version and the three links offered to the player.
#pragma once

#include <string>

namespace game {

class AppInfo {
  public:
    AppInfo() = delete;

    [[nodiscard]] static const std::string& Version();
    [[nodiscard]] static const std::string& PrivacyUrl();
    [[nodiscard]] static const std::string& SupportUrl();
    [[nodiscard]] static const std::string& TermsOfUseUrl();
    // The attribution switch file: "ac_{0}.json" on the configuration files' host, {0} the version.
    [[nodiscard]] static const std::string& ACUrl();
};

}  // namespace game
