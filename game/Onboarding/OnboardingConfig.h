// The tutorial's switches and timings: the common configuration's onboarding section, or the packaged
// defaults when it has none.
#pragma once

#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"

#include <optional>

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
    // Rule overrides, read by the lesson rules when present.
    std::optional<engine::json::Json> Rules;
};
ENGINE_JSON_RECORD(OnboardingConfig, Enabled, AutoOpenSignIn, OperationGuidesEnabled, ArrivalSeconds,
                   SuccessSeconds, DepartureSeconds, WeakExitSeconds, DangerStableSeconds, Rules)

}  // namespace game
