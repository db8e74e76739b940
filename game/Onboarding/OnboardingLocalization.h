// The tutorial's texts: "Onboarding." + a suffix in the current language.
#pragma once

#include "game/Locale/LocaleManager.h"

#include <string>

namespace game {

class OnboardingLocalization {
  public:
    OnboardingLocalization() = delete;
    // The current language's text, else the key itself.
    [[nodiscard]] static std::string Get(const std::string& suffix) {
        return LocaleManager::Text("Onboarding." + suffix);
    }
};

}  // namespace game
