/*
 * Routes a box's free draw to the lesson that pays it: Resolve names the source, which the caller
 * hands back to Draw and later to RevealFinished.
 */
#include "game/Onboarding/OnboardingDrawEntitlements.h"

#include "game/Onboarding/OnboardingGrowth.h"

namespace game {

OnboardingDrawSource OnboardingDrawEntitlements::Resolve(int boxId) {
    // Growth is asked first, so when both lessons would pay the same box, the failure-growth draw
    // stays for a later call.
    if (OnboardingGrowth::IsFreeDraw(boxId)) return OnboardingDrawSource::Growth;
    if (OnboardingFailureGrowth::IsFreeDraw(boxId)) return OnboardingDrawSource::FailureGrowth;
    return OnboardingDrawSource::None;
}

std::optional<std::vector<IsHasRewardModel>> OnboardingDrawEntitlements::Draw(OnboardingDrawSource source,
                                                                              int boxId) {
    switch (source) {
        case OnboardingDrawSource::Growth:
            return OnboardingGrowth::Draw(boxId);
        case OnboardingDrawSource::FailureGrowth:
            return OnboardingFailureGrowth::Draw(boxId);
        default:
            return std::nullopt;
    }
}

void OnboardingDrawEntitlements::RevealFinished(OnboardingDrawSource source) {
    if (source == OnboardingDrawSource::Growth) OnboardingGrowth::RevealFinished();
}

}  // namespace game
