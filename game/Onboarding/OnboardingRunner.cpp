#include "game/Onboarding/OnboardingRunner.h"

#include "game/Level/Gifts/Object.h"
#include "game/Onboarding/OnboardingAttempt.h"
#include "game/Onboarding/OnboardingController.h"

#include "engine/object/Ref.h"

namespace game {
namespace {
// Read as empty once the gift is destroyed, so a dead gift is never the allowed one.
engine::Ref<Object>& AllowedGift() {
    static engine::Ref<Object> gift;
    return gift;
}
}  // namespace

bool OnboardingRunner::AllowsGift(const Object* gift) {
    if (choiceDialogOpen_) return false;
    if (!strongActive_) return true;
    const Object* allowed = AllowedGift().get();
    return waitingForPlayer_ && allowed && gift == allowed;
}

void OnboardingRunner::SetAllowedGift(Object* gift, bool waitingForPlayer) {
    AllowedGift() = gift;
    waitingForPlayer_ = waitingForPlayer;
}

bool OnboardingRunner::ReturnHomeForNextLesson() {
    return OnboardingController::TeachingEnabled() && needsHomeGuide_ && OnboardingAttempt::SubLevel == 1;
}

void OnboardingRunner::Notify(const std::string& completion, int /*elementId*/) {
    if (!OnboardingController::OperationGuidesEnabled()) return;
    if (completion == "gift-picked") giftPicked_ = true;
}

void OnboardingRunner::Reset() {
    strongActive_ = needsHomeGuide_ = choiceDialogOpen_ = waitingForPlayer_ = giftPicked_ = overlayVisible_ =
        false;
    AllowedGift() = nullptr;
    activeRule_.reset();
}

}  // namespace game
