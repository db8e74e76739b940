/*
 * Holds the running attempt as static state and guards its single free revive with two flags.
 * BeginRevive raises Reviving; FinishRevive lowers it and, on success alone, spends the revive
 * until the next Begin.
 */
#include "game/Onboarding/OnboardingAttempt.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Onboarding/OnboardingChapters.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingRunner.h"

namespace game {

void OnboardingAttempt::Begin(const UserLevelDataModel& level) {
    Package = level.PackageId;
    SubLevel = level.CurrentSubLevel;
    ++Version;
    Reviving = false;
    FreeReviveUsed = false;
    if (OnboardingRunner* runner = OnboardingRunner::Ensure()) runner->BeginLevel();
}

bool OnboardingAttempt::IsTutorial() {
    if (!Package || SubLevel != 1) return false;
    if (Cache::Game_cache::mode != Gamemode::Classicmode) return false;
    if (!OnboardingController::OperationGuidesEnabled()) return false;
    return OnboardingChapters::TeachesInLevel(*Package);
}

bool OnboardingAttempt::CanFreeRevive() {
    if (!IsTutorial() || FreeReviveUsed || Reviving || EventManager::timeout) return false;
    const Inventory* dock = Inventory::Existing();
    // Without a dock there is no revive. With a tutorial capacity of 5, five or more occupied
    // places qualify and four do not.
    return dock && dock->OccupiedCount() >= dock->TutorialCapacity();
}

bool OnboardingAttempt::BeginRevive() {
    if (!CanFreeRevive()) return false;
    Reviving = true;
    return true;
}

void OnboardingAttempt::FinishRevive(bool success) {
    Reviving = false;
    // A failed revive leaves FreeReviveUsed false and sends no notice, so the same attempt may try
    // again.
    if (!success) return;
    FreeReviveUsed = true;
    OnboardingRunner::Notify("revived");
}

}  // namespace game
