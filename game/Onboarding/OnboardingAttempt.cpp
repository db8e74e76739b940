#include "game/Onboarding/OnboardingAttempt.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingRunner.h"

#include <array>
#include <string_view>

namespace game {

void OnboardingAttempt::Begin(const UserLevelDataModel& level) {
    Package = level.PackageId;
    SubLevel = level.CurrentSubLevel;
    ++Version;
    Reviving = false;
    FreeReviveUsed = false;
    // The runner's state of the last level; whether a home lesson is due is not the level's.
    OnboardingRunner::SetStrongActive(false);
    OnboardingRunner::SetChoiceDialogOpen(false);
    OnboardingRunner::SetAllowedGift(nullptr, false);
}

bool OnboardingAttempt::IsTutorial() {
    static constexpr std::array<std::string_view, 3> kTeachingPacks{"CL0_Main", "CL1_Main", "CL2_Main"};
    if (!Package || SubLevel != 1) return false;
    if (Cache::Game_cache::mode != Gamemode::Classicmode) return false;
    if (!OnboardingController::OperationGuidesEnabled()) return false;
    for (std::string_view pack : kTeachingPacks)
        if (*Package == pack) return true;
    return false;
}

bool OnboardingAttempt::CanFreeRevive() {
    if (!IsTutorial() || FreeReviveUsed || Reviving || EventManager::timeout) return false;
    const Inventory* dock = Inventory::Existing();
    return dock && dock->OccupiedCount() >= dock->TutorialCapacity();
}

bool OnboardingAttempt::BeginRevive() {
    if (!CanFreeRevive()) return false;
    Reviving = true;
    return true;
}

void OnboardingAttempt::FinishRevive(bool success) {
    Reviving = false;
    if (!success) return;
    FreeReviveUsed = true;
    OnboardingRunner::Notify("revived");
}

}  // namespace game
