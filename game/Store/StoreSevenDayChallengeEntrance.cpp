/*
 * Shows or hides the entrance and decides whether it can be clicked, from the state of the
 * BizEventIcon function. Enabling the component hooks up the tap and refreshes the look. A tap
 * refreshes again before it is passed on, so a change since enabling is noticed.
 */
#include "game/Store/StoreSevenDayChallengeEntrance.h"

#include "game/Gifts/FunctionController.h"
#include "game/Gifts/FunctionIconViewController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Onboarding/OnboardingController.h"

#include "engine/core/GameObject.h"
#include "engine/events/Delegate.h"

namespace game {

// A null function counts as locked. While onboarding is enabled its refusal comes first; after
// that, a function with no unlock rule counts as unlocked.
bool StoreSevenDayChallengeEntrance::IsUnlocked(const std::shared_ptr<FunctionModel>& function) {
    if (!function) return false;
    if (OnboardingController::Enabled() && !OnboardingController::CanUse(function)) return false;
    auto rule = GameCommonController::GetUnlockDetail(function->UnlockId);
    return !rule || rule->IsUnlock;
}

bool StoreSevenDayChallengeEntrance::Refresh() {
    auto function = FunctionController::GetFunctionByEnum(FunctionEnum::BizEventIcon);
    if (!function || !function->IsOpen || !function->IsShow) {
        gameObject()->SetActive(false);
        return false;
    }
    if (engine::Button* b = button.get()) b->SetInteractable(IsUnlocked(function));
    return true;
}

void StoreSevenDayChallengeEntrance::OnEnable() {
    if (engine::Button* b = button.get())
        b->onClick().AddListener(engine::Bind<&StoreSevenDayChallengeEntrance::OpenChallenge>(this));
    Refresh();
}

void StoreSevenDayChallengeEntrance::OnDisable() {
    if (engine::Button* b = button.get())
        b->onClick().RemoveListener(engine::Bind<&StoreSevenDayChallengeEntrance::OpenChallenge>(this));
}

void StoreSevenDayChallengeEntrance::OpenChallenge() {
    if (!Refresh()) return;
    // Refresh returns true for a locked function too, so the lock has to be asked separately.
    if (!IsUnlocked(FunctionController::GetFunctionByEnum(FunctionEnum::BizEventIcon))) return;
    FunctionIconViewController::AddListener(FunctionEnum::BizEventIcon);
}

}  // namespace game
