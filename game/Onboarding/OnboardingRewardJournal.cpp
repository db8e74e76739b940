/*
 * Creates the payout journal on the first call to Instance and keeps it for later calls, with a
 * silent reward refresh as its callback.
 */
#include "game/Onboarding/OnboardingRewardJournal.h"

#include "game/Economy/RewardPresentation.h"

namespace game {

ClaimJournal& OnboardingRewardJournal::Instance() {
    static ClaimJournal journal(
        kFileName,
        {"[OnboardingRewardJournal]", "An interrupted onboarding payout must recover on restart.",
         "Invalid onboarding journal save key."},
        [] { RewardPresentation::RefreshSilently(); });
    return journal;
}

}  // namespace game
