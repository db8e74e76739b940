/*
 * Runs the energy lesson from the moment the player is out of energy until the store closes again.
 * A saved pending mark starts it, the store's coin button claims the top-up, and the claim clears
 * the mark and completes the lesson. The runner's two methods at the end open the store, present
 * the lesson there and take it away afterwards. The asset store's claimed flag has the last word:
 * Reconcile brings the lesson's saved state into line with it.
 */
#include "game/Onboarding/OnboardingEnergy.h"

#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Onboarding/HomeOnboardingView.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingConfig.h"
#include "game/Onboarding/OnboardingProgress.h"
#include "game/Onboarding/OnboardingRule.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/Store/HeartStoreLayer.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

#include <stdexcept>
#include <string>

namespace game {

bool OnboardingEnergy::Enabled() {
    if (!OnboardingController::OperationGuidesEnabled()) return false;
    // Only a configured rule of the lesson's trigger that is switched off turns it off (a skipped lesson
    // still gives its top-up).
    const OnboardingRule* baseline = OnboardingRule::BuiltIn(GuideId);
    // Without a built-in rule there is no trigger to look up, so the operation switch alone
    // decides.
    if (!baseline) return true;
    const OnboardingRule* remote = OnboardingController::GuideConfig().RuleFor(baseline->Trigger);
    return !remote || remote->Enabled;
}

bool OnboardingEnergy::Pending() {
    if (!Enabled()) return false;
    const OnboardingProgress* progress = OnboardingController::Progress();
    // The claimed flag is checked beside the lesson's own record, because a tutorial restart
    // empties the completed list and must not make the top-up available again.
    return progress && progress->EnergyRestorePending &&
           !UserAssetsManager::Instance().OnboardingEnergyClaimed() &&
           !OnboardingController::GuideDone(GuideId);
}

bool OnboardingEnergy::TeachingPending() {
    // Skips are looked up under the runner's LessonKey, completions under the plain GuideId. A
    // skipped lesson is no longer taught but stays Pending, so its top-up can still be claimed.
    return Pending() && OnboardingController::TeachingEnabled() &&
           !OnboardingController::GuideSkipped(OnboardingRunner::LessonKey(GuideId));
}

bool OnboardingEnergy::ProtectWindow() {
    // Claiming ends Pending at once while the lesson is still on screen; the second test keeps the
    // window protected until the guide has left.
    if (Pending()) return true;
    const std::optional<std::string> shown = OnboardingRunner::ActiveRule();
    return shown && *shown == GuideId;
}

HeartStoreLayer* OnboardingEnergy::OpenWindow() {
    for (HeartStoreLayer* store : engine::GameObject::FindObjectsOfType<HeartStoreLayer>())
        if (store->isActiveAndEnabled()) return store;
    return nullptr;
}

namespace {

// The lesson is over: the pending mark cleared and "energy-restore" completed, saved. True when saved.
bool SettleClaimed() {
    OnboardingProgress* progress = OnboardingController::Progress();
    if (!progress) return false;
    progress->EnergyRestorePending = false;
    // CompleteGuide saves only when it adds the id; a cleared mark of a completed lesson is saved here.
    if (!OnboardingController::GuideDone(OnboardingEnergy::GuideId))
        return OnboardingController::CompleteGuide(OnboardingEnergy::GuideId);
    return OnboardingController::Save();
}

void OpenStore() {
    Pages* pages = Pages::Instance();
    if (!pages) return;
    pages->Open(LAYERS::HEART, true, false, {}, [](engine::Transform* screen) {
        // The screen handed to the callback may be null or lack the component, so both are
        // checked. Unscaled time lets the window animate even while the game's time scale is zero.
        if (auto* store = screen ? screen->gameObject()->GetComponent<HeartStoreLayer>() : nullptr)
            store->UseUnscaledWindowAnimation();
    });
}

}  // namespace

void OnboardingEnergy::Reconcile() {
    if (!OnboardingController::OperationGuidesEnabled()) return;
    if (!UserAssetsManager::Instance().OnboardingEnergyClaimed()) return;
    const OnboardingProgress* progress = OnboardingController::Progress();
    if (!progress) return;
    // Mark cleared and lesson completed: nothing is left to settle. Without this return every call
    // after a claim would save the player data again.
    if (!progress->EnergyRestorePending && OnboardingController::GuideDone(GuideId)) return;
    if (!SettleClaimed())
        engine::Debug::LogWarning("[OnboardingEnergy] The finished energy lesson could not be saved yet");
}

bool OnboardingEnergy::Claim(HeartStoreLayer* window) {
    if (!Pending() || !window || !window->IsTutorialWindowReady() || !window->btnCoin.get()) return false;
    const std::optional<std::string> shown = OnboardingRunner::ActiveRule();
    // While the lesson is still to be taught, the button pays only once the guide is really
    // showing it. After a skip TeachingPending is false and the button pays without a guide.
    if (TeachingPending() && !(shown && *shown == GuideId)) return false;
    // The runner can block input to parts of the screen, and the claim respects that for the coin
    // button too.
    if (!OnboardingRunner::AllowsUI(window->btnCoin->gameObject())) return false;
    // The energy and the finished lesson are saved together: a top-up whose lesson stayed pending
    // would be offered again by a store that can no longer pay it.
    std::string why;
    const bool committed = UserAssetsClaimJournal::Apply([&why] {
        // Throwing is how this body refuses the claim; the reason is kept in why for the log line
        // below.
        if (!UserAssetsManager::Instance().TryRestoreOnboardingEnergy()) {
            why = "the asset store declined the top-up";
            throw std::runtime_error(why);
        }
        if (!SettleClaimed()) {
            why = "the finished lesson could not be saved";
            throw std::runtime_error(why);
        }
    });
    if (!committed) {
        // An empty why means that neither step in the body refused, so the line is logged without
        // a reason.
        engine::Debug::LogWarning("[OnboardingEnergy] The tutorial's energy top-up was refused" +
                                  (why.empty() ? std::string() : ": " + why));
        return false;
    }
    // Sent only after the commit, so the runner never reacts to a top-up that was not kept.
    OnboardingRunner::Notify("energy-restored");
    return true;
}

void OnboardingEnergy::OpenForInsufficientEnergy() {
    if (!Pages::Instance()) return;  // 1.
    Reconcile();                     // 2.
    OnboardingProgress* progress = OnboardingController::Progress();
    // Only a player with nothing left gets the lesson: with 1 energy that is still too little for
    // a level, the store opens but no mark is set. Holders of "InfiniteEnergy" are left out as
    // well.
    if (progress && Enabled() && UserAssetsController::GetUserAssetsEnergyDatas() <= 0 &&
        !UserAssetsController::HasPrivilege("InfiniteEnergy") &&
        !UserAssetsManager::Instance().OnboardingEnergyClaimed() &&
        !OnboardingController::GuideDone(GuideId)) {  // 3.
        progress->EnergyRestorePending = true;
        if (!OnboardingController::Save())
            engine::Debug::LogWarning("[OnboardingEnergy] The energy lesson's mark could not be saved yet");
        // Sent even if the save failed, since the mark already holds in memory for this session.
        OnboardingRunner::Notify("energy-insufficient");
    }
    OpenStore();  // 4.
}

// ---- the runner's side of the lesson ---------------------------------------------------------------------

bool OnboardingRunner::EvaluateEnergy() {
    OnboardingEnergy::Reconcile();  // 1.
    if (!OnboardingEnergy::TeachingPending()) return false;
    HeartStoreLayer* store = OnboardingEnergy::OpenWindow();
    if (!store) {  // 2.
        const HomeOnboardingView* home = nullptr;
        // With several active home views the last one found is used.
        for (HomeOnboardingView* view : engine::GameObject::FindObjectsOfType<HomeOnboardingView>())
            if (view->isActiveAndEnabled()) home = view;
        // Opening the store ends this pass: the shown lesson is cleared, and the energy lesson is
        // presented by a later pass that finds the store open.
        if (home && home->IsHomeVisible()) OpenStore();
        Clear();
        return true;
    }
    // The target is looked up only when the store reports itself ready; until then the lesson
    // stays cleared and true is still returned.
    OnboardingTarget* target = store->IsTutorialReady()  // 3.
                                   ? OnboardingTarget::Find(OnboardingEnergy::GuideId)
                                   : nullptr;
    const std::optional<OnboardingRule> rule = Rule(OnboardingEnergy::GuideId);
    if (target && rule)
        Present(&*rule, "EnergyRestore", OnboardingEnergy::GuideId, target, nullptr, false);
    else
        Clear();
    return true;
}

bool OnboardingRunner::HandleEnergyFrame() {
    // False leaves the frame to the caller, as another lesson or none is showing.
    if (!IsShownTrigger(OnboardingTrigger::EnergyRestore)) return false;
    HeartStoreLayer* store = OnboardingEnergy::OpenWindow();
    // The lesson points into the store, so it cannot stay once the store is closed or another
    // window covers it.
    if (!store || !store->IsTopWindow()) {  // 1.
        Clear();
        return true;
    }
    if (!UserAssetsManager::Instance().OnboardingEnergyClaimed()) return false;  // 2.
    // 3. The praise stays its time, the guide leaves, then the store closes.
    if (phase_ != OnboardingPhase::Success || age_ < OnboardingController::GuideConfig().SuccessTime())
        return true;
    // The store may be gone by the time the departure ends, so the callback holds a Ref and checks
    // it again. It also closes the store only if that is still the top window.
    engine::Ref<HeartStoreLayer> window = store;
    Depart([window] {
        HeartStoreLayer* live = window.get();
        Pages* pages = Pages::Instance();
        if (!live || !pages || !live->IsTopWindow()) return;
        live->UseUnscaledWindowAnimation();
        pages->Hide(LAYERS::HEART);
    });
    return true;
}

}  // namespace game
