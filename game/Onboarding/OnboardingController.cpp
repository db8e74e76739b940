#include "game/Onboarding/OnboardingController.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/PlayerGameData.h"
#include "game/Core/PlayerGameDataManager.h"
#include "game/Core/UserGameDataController.h"
#include "game/Gifts/FunctionController.h"
#include "game/Core/EventManager.h"
#include "game/Onboarding/OnboardingProgress.h"
#include "game/Onboarding/OnboardingRunner.h"

#include "engine/log/Debug.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace game {

namespace {

std::optional<OnboardingConfig> remote_;
bool remoteRead_ = false;
const OnboardingConfig kPackaged{};

void ReadRemote() {
    if (remoteRead_ || !AppConfig::IsReady()) return;
    remoteRead_ = true;
    const auto& data = AppConfig::Data().GameCommonConfig.Data();
    if (!data || !data->onboardingConfig || data->onboardingConfig->is_null()) return;
    try {
        remote_ = engine::json::FromJsonValue<OnboardingConfig>(*data->onboardingConfig);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[OnboardingController] onboarding section unreadable, packaged "
                                            "defaults used: ") +
                                e.what());
    }
}

}  // namespace

const OnboardingConfig& OnboardingController::GuideConfig() {
    ReadRemote();
    return remote_ ? *remote_ : kPackaged;
}

bool OnboardingController::HasRemoteConfig() {
    ReadRemote();
    return remote_.has_value();
}

bool OnboardingController::Enabled() {
    return AppConfig::IsReady() && HasRemoteConfig() && remote_->Enabled;
}

bool OnboardingController::OperationGuidesEnabled() {
    return AppConfig::IsReady() && GuideConfig().OperationGuidesEnabled;
}

bool OnboardingController::TeachingEnabled() {
    const OnboardingProgress* progress = Progress();
    return OperationGuidesEnabled() && !(progress && progress->TutorialsDisabled);
}

bool OnboardingController::EntryGuidesEnabled() {
    const OnboardingProgress* progress = Progress();
    return Enabled() && !(progress && progress->TutorialsDisabled);
}

bool OnboardingController::AutoOpenSignIn() {
    return EntryGuidesEnabled() && GuideConfig().AutoOpenSignIn;
}

bool OnboardingController::HomeGuidesPending() {
    return TeachingEnabled() && OnboardingRunner::NeedsHomeGuide();
}

bool OnboardingController::MeetsCondition(const FunctionModel& function) {
    if (!Enabled()) return true;
    const OnboardingProgress* progress = Progress();
    const bool entered = progress && progress->EnteredAnyLevel;
    const bool closedSignIn = progress && progress->ClosedSignIn;
    switch (function.EntryCondition) {
        case OnboardingEntryCondition::None:
            return true;
        case OnboardingEntryCondition::EnteredAnyLevel:
            return entered;
        case OnboardingEntryCondition::ClosedSignIn:
            return entered && closedSignIn;
    }
    return true;
}

bool OnboardingController::CanUse(const std::shared_ptr<FunctionModel>& function) {
    if (!function || !function->IsOpen || !function->IsShow) return false;
    // The unlock rules of the common configuration are evaluated by the progression subsystem; a
    // feature whose rule is not evaluated yet counts as unlocked.
    return MeetsCondition(*function);
}

bool OnboardingController::CanUse(FunctionEnum function) {
    return CanUse(FunctionController::GetFunctionByEnum(function));
}

bool OnboardingController::WasRevealed(FunctionEnum function) {
    if (!Enabled()) return false;
    const OnboardingProgress* progress = Progress();
    return progress && std::find(progress->RevealedEntries.begin(), progress->RevealedEntries.end(),
                                 function) != progress->RevealedEntries.end();
}

void OnboardingController::RestartTutorials() {
    OnboardingRunner::Reset();
    if (OnboardingProgress* progress = Progress()) {
        progress->TutorialsDisabled = false;
        progress->CompletedGuides.clear();
        progress->SkippedGuides.clear();
        progress->RoleSelectionLessons.clear();
        progress->PendingChapterCelebrations.clear();
        progress->RevealedEntries.clear();
        progress->GrowthStage = OnboardingGrowthStage::None;
        progress->GrowthReplayWithoutSpending = false;
        progress->GrowthPackage.reset();
        progress->GrowthSubLevel = 0;
        progress->GrowthDrawBoxId = -1;
        progress->GrowthDrawRewards.clear();
        progress->GrowthDrawSettled = false;
        progress->GrowthUpgradeInsufficient = false;
        progress->GrowthUpgradeCount = 0;
        SaveProgress();
    }
    engine::Debug::Log("[OnboardingController] Tutorials restarted");
    EventManager::SafeInvoke(TutorialsRestarted, "TutorialsRestarted");
}

void OnboardingController::MarkLevelEntered() {
    OnboardingProgress* progress = Progress();
    if (!Enabled() || !progress || progress->EnteredAnyLevel) return;
    progress->EnteredAnyLevel = true;
    SaveProgress();
}

void OnboardingController::MarkSignInClosed() {
    OnboardingProgress* progress = Progress();
    if (!Enabled() || !progress || !progress->EnteredAnyLevel || progress->ClosedSignIn) return;
    progress->ClosedSignIn = true;
    SaveProgress();
}

void OnboardingController::Reset() {
    remote_.reset();
    remoteRead_ = false;
}

OnboardingProgress* OnboardingController::Progress() {
    auto data = UserGameDataController::GetUserGameData();
    return data ? &data->onboarding : nullptr;
}

void OnboardingController::SaveProgress() {
    PlayerGameDataManager::Instance().SaveUserGameData();
}

void OnboardingController::NotifyEntryClicked(FunctionEnum function) {
    EventManager::SafeInvoke(EntryClicked, function, "EntryClicked");
}

}  // namespace game
