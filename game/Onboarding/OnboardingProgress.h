// The tutorial's stored progress inside the player's game data; the tutorial reads and writes it.
#pragma once

#include "game/Gifts/FunctionEnum.h"
#include "game/Economy/IsHasRewardModel.h"

#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// Review is numbered above Complete, so a test for stages from Complete on takes in Review as
// well.
enum class OnboardingGrowthStage : int {
    None = 0,
    Introduction = 1,
    Box = 2,
    ReturnFromBox = 3,
    Upgrade = 4,
    UpgradeResult = 5,
    Start = 6,
    Complete = 7,
    Review = 8,
};

struct OnboardingProgress {
    int GuideVersion = 0;
    bool TutorialsDisabled = false;
    // Holds keys made by LessonKey, not bare rule ids: a skipped "dock-danger" is stored with its
    // package behind a colon. The runner looks for the key before it appends, so skipping a lesson
    // again does not add it twice.
    std::vector<std::string> SkippedGuides;
    bool EnergyRestorePending = false;
    bool FailureGrowthDrawGranted = false;
    int FailureGrowthDrawBoxId = -1;
    std::vector<IsHasRewardModel> FailureGrowthDrawRewards;
    bool FailureGrowthDrawSettled = false;
    bool FailureGrowthAfterDrawPending = false;
    std::vector<std::string> RoleSelectionLessons;
    // Package names. Skipping a celebration removes its package here, so that it no longer counts
    // as pending.
    std::vector<std::string> PendingChapterCelebrations;
    OnboardingGrowthStage GrowthStage = OnboardingGrowthStage::None;
    bool GrowthReplayWithoutSpending = false;
    std::optional<std::string> GrowthPackage;
    int GrowthSubLevel = 0;
    int GrowthDrawBoxId = -1;
    std::vector<IsHasRewardModel> GrowthDrawRewards;
    bool GrowthDrawSettled = false;
    bool GrowthUpgradeInsufficient = false;
    int GrowthUpgradeCount = 0;
    std::vector<std::string> CompletedGuides;
    // -1 means no gift: a "gift-upgraded" notice with a negative or a different id is ignored.
    int UpgradeGiftId = -1;
    // The level to beat: with 2 stored here, a notice at level 2 completes nothing and one at
    // level 3 does.
    int UpgradeGiftInitialLevel = 0;
    int UpgradeGrantAmount = 0;
    bool UpgradeGrantPrepared = false;
    bool EnteredAnyLevel = false;
    bool ClosedSignIn = false;
    std::vector<FunctionEnum> RevealedEntries;
};
// A new field has to be named here as well to be part of the JSON record.
ENGINE_JSON_RECORD(OnboardingProgress, GuideVersion, TutorialsDisabled, SkippedGuides, EnergyRestorePending,
                   FailureGrowthDrawGranted, FailureGrowthDrawBoxId, FailureGrowthDrawRewards,
                   FailureGrowthDrawSettled, FailureGrowthAfterDrawPending, RoleSelectionLessons,
                   PendingChapterCelebrations, GrowthStage, GrowthReplayWithoutSpending, GrowthPackage,
                   GrowthSubLevel, GrowthDrawBoxId, GrowthDrawRewards, GrowthDrawSettled,
                   GrowthUpgradeInsufficient, GrowthUpgradeCount, CompletedGuides, UpgradeGiftId,
                   UpgradeGiftInitialLevel, UpgradeGrantAmount, UpgradeGrantPrepared, EnteredAnyLevel,
                   ClosedSignIn, RevealedEntries)

}  // namespace game
