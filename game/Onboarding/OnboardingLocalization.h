// The tutorial's texts: every key is a suffix of "Onboarding.", looked up in the current language's
// loaded texts, then in the tutorial's own table of that language, then of English, else shown as the
// full key.
#pragma once

#include <string>

namespace game {

class OnboardingLocalization {
  public:
    OnboardingLocalization() = delete;
    static constexpr const char* Prefix = "Onboarding.";

    // The full key: the prefix once (a key that has it already keeps it).
    [[nodiscard]] static std::string Key(const std::string& suffix);
    [[nodiscard]] static std::string Get(const std::string& suffix);
    // Forgets the cached tables (tests that change the built-in texts).
    static void ResetForTests();
};

}  // namespace game
