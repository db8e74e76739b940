#include "game/Onboarding/OnboardingEnergy.h"

#include "game/Economy/UserAssetsManager.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingConfig.h"
#include "game/Onboarding/OnboardingProgress.h"
#include "game/Onboarding/OnboardingRule.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/Store/HeartStoreLayer.h"
#include "game/UI/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"

namespace game {

bool OnboardingEnergy::Enabled() {
    if (!OnboardingController::OperationGuidesEnabled()) return false;
    // Only a configured rule of the lesson's trigger that is switched off turns it off (a skipped lesson
    // still gives its top-up).
    const OnboardingRule* baseline = OnboardingRule::BuiltIn(GuideId);
    if (!baseline) return true;
    const OnboardingRule* remote = OnboardingController::GuideConfig().RuleFor(baseline->Trigger);
    return !remote || remote->Enabled;
}

bool OnboardingEnergy::Pending() {
    if (!Enabled()) return false;
    const OnboardingProgress* progress = OnboardingController::Progress();
    return progress && progress->EnergyRestorePending &&
           !UserAssetsManager::Instance().OnboardingEnergyClaimed() &&
           !OnboardingController::GuideDone(GuideId);
}

bool OnboardingEnergy::ProtectWindow() {
    if (Pending()) return true;
    const std::optional<std::string> shown = OnboardingRunner::ActiveRule();
    return shown && *shown == GuideId;
}

void OnboardingEnergy::Reconcile() {
    if (!OnboardingController::OperationGuidesEnabled()) return;
    if (!UserAssetsManager::Instance().OnboardingEnergyClaimed()) return;
    OnboardingProgress* progress = OnboardingController::Progress();
    const bool marked = progress && progress->EnergyRestorePending;
    if (!marked && OnboardingController::GuideDone(GuideId)) return;
    if (progress) progress->EnergyRestorePending = false;
    OnboardingController::CompleteGuide(GuideId);
}

bool OnboardingEnergy::Claim(HeartStoreLayer* window) {
    if (!Pending() || !window || !window->IsTutorialWindowReady() || !window->btnCoin.get()) return false;
    const std::optional<std::string> shown = OnboardingRunner::ActiveRule();
    const bool teaching = OnboardingController::TeachingEnabled() &&
                          !OnboardingController::GuideSkipped(OnboardingRunner::LessonKey(GuideId));
    if (teaching && !(shown && *shown == GuideId)) return false;
    if (!OnboardingRunner::AllowsUI(window->btnCoin->gameObject())) return false;
    if (!UserAssetsManager::Instance().TryRestoreOnboardingEnergy()) {
        engine::Debug::LogWarning("[OnboardingEnergy] The tutorial's energy top-up was refused");
        return false;
    }
    Reconcile();
    OnboardingRunner::Notify("energy-restored");
    return true;
}

void OnboardingEnergy::OpenForInsufficientEnergy() {
    if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::HEART);
}

}  // namespace game
