// The tutorial's switches, timings and rule overrides: the common configuration's onboarding section,
// or the packaged defaults when it has none.
#pragma once

#include "game/Onboarding/OnboardingRule.h"

#include "engine/json/JsonRecord.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace game {

struct OnboardingConfig {
    bool Enabled = false;
    bool AutoOpenSignIn = true;
    bool OperationGuidesEnabled = true;
    float ArrivalSeconds = 0.55f;
    float SuccessSeconds = 0.65f;
    float DepartureSeconds = 0.35f;
    float WeakExitSeconds = 0.18f;
    float DangerStableSeconds = 0.25f;
    // Rule overrides, matched by trigger; when present the list replaces the built-in one. A null
    // entry (or one that could not be read) is skipped.
    std::optional<std::vector<engine::json::Lenient<OnboardingRule>>> Rules = BuiltInRules();

    // The fifteen built-in rules as a rule list.
    [[nodiscard]] static std::vector<engine::json::Lenient<OnboardingRule>> BuiltInRules();

    // The timings as used, each with its floor.
    [[nodiscard]] float ArrivalTime() const { return std::max(ArrivalSeconds, 0.1f); }
    [[nodiscard]] float SuccessTime() const { return std::max(SuccessSeconds, 0.1f); }
    [[nodiscard]] float DepartureTime() const { return std::max(DepartureSeconds, 0.05f); }
    [[nodiscard]] float WeakExitTime() const { return std::max(WeakExitSeconds, 0.05f); }
    [[nodiscard]] float DangerStableTime() const { return std::max(DangerStableSeconds, 0.05f); }

    // The first readable rule of the list with this trigger; null without a list or without one.
    [[nodiscard]] const OnboardingRule* RuleFor(OnboardingTrigger trigger) const;
    // A rule of this trigger exists and is switched off (the growth and energy lessons ask this).
    [[nodiscard]] bool DisablesTrigger(OnboardingTrigger trigger) const {
        const OnboardingRule* rule = RuleFor(trigger);
        return rule && !rule->Enabled;
    }
};
ENGINE_JSON_RECORD(OnboardingConfig, Enabled, AutoOpenSignIn, OperationGuidesEnabled, ArrivalSeconds,
                   SuccessSeconds, DepartureSeconds, WeakExitSeconds, DangerStableSeconds, Rules)

inline const OnboardingRule* OnboardingConfig::RuleFor(OnboardingTrigger trigger) const {
    if (!Rules) return nullptr;
    for (const auto& rule : *Rules)
        if (rule && rule->Trigger == trigger) return &*rule;
    return nullptr;
}

}  // namespace game
