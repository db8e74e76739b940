/*
 * Decides whether the tutorial's lessons and the home features are on, and records what the player
 * has been through. The switches combine a configuration section, read once and then kept, with
 * the player's saved progress record. Changes follow one path: the record is edited in place, the
 * player data is saved, and then listeners hear of it through the static events. The home feature
 * checks build on the same switches, so a change in configuration or progress shows at the next
 * query.
 */
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingEnergy.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/EventManager.h"
#include "game/Core/PlayerGameData.h"
#include "game/Core/PlayerGameDataManager.h"
#include "game/Core/UserGameDataController.h"
#include "game/Economy/AssetTypes.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/FunctionController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/UnlockDetail.h"
#include "game/Onboarding/OnboardingChapters.h"
#include "game/Onboarding/OnboardingGrowth.h"
#include "game/Onboarding/OnboardingLocalization.h"
#include "game/Onboarding/OnboardingProgress.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/json/Json.h"
#include "engine/log/Debug.h"
#include "engine/meta/EnumNames.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>

namespace game {

namespace {

std::optional<OnboardingConfig> remote_;
// Set once a read was tried, whatever its outcome, so a section that is absent or unreadable is
// not parsed again on every query.
bool remoteRead_ = false;

const OnboardingConfig& Packaged() {
    static const OnboardingConfig packaged{};
    return packaged;
}

// Matches the key in any letter case, "Rules" as well as "rules". The length test comes first so
// that the loop cannot index past the end of kRules.
bool IsRulesKey(const std::string& key) {
    static constexpr std::string_view kRules = "rules";
    if (key.size() != kRules.size()) return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(key[i])) != kRules[i]) return false;
    return true;
}

// A remote rule's null texts read as empty ones (no text, no target, no completion).
void DropNullMembers(engine::json::JsonValue& section) {
    if (!section.is_object()) return;
    for (auto it = section.begin(); it != section.end(); ++it) {
        if (!IsRulesKey(it.key()) || !it.value().is_array()) continue;
        for (auto& rule : it.value()) {
            if (!rule.is_object()) continue;
            // No increment in the loop header: erase already returns the next member, and stepping
            // again would pass over one. Every null member goes, not just texts:
            // {"Id":"a","Text":null} becomes {"Id":"a"}.
            for (auto member = rule.begin(); member != rule.end();)
                member = member.value().is_null() ? rule.erase(member) : std::next(member);
        }
    }
}

void ReadRemote() {
    // Before the configuration is ready this leaves without setting the flag, so a later query
    // tries again.
    if (remoteRead_ || !AppConfig::IsReady()) return;
    remoteRead_ = true;
    const auto& data = AppConfig::Data().GameCommonConfig.Data();
    if (!data || !data->onboardingConfig || data->onboardingConfig->is_null()) return;
    try {
        // A copy, because the null members are removed from it and the shared configuration must
        // stay as it was received.
        engine::json::JsonValue section = *data->onboardingConfig;
        DropNullMembers(section);
        OnboardingConfig config = engine::json::FromJsonValue<OnboardingConfig>(section, "onboardingConfig");
        if (config.Rules) {
            // A rule naming a value its enumeration does not have is left out; the built-in rule of its
            // trigger stays in force unless another rule of the list replaces it.
            for (auto& rule : *config.Rules) {
                if (!rule || rule->HasKnownValues()) continue;
                engine::Debug::LogWarning(
                    "[OnboardingController] A remote onboarding rule with an unknown value "
                    "is skipped: " +
                    (rule->Id.empty() ? std::string("(no id)") : rule->Id));
                // Empties the slot but leaves it in the list, so whoever walks Rules has to expect
                // empty entries.
                rule.reset();
            }
        }
        // Assigned only after parsing and filtering went through; an exception before this point
        // leaves remote_ empty and the packaged defaults in force.
        remote_ = std::move(config);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[OnboardingController] onboarding section unreadable, packaged "
                                            "defaults used: ") +
                                e.what());
    }
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// ---- switches ---------------------------------------------------------------------------------------

const OnboardingConfig& OnboardingController::GuideConfig() {
    // The reference may point into remote_, which Reset destroys, and an early call may give the
    // packaged defaults where a later one gives the remote section. Ask again instead of keeping
    // it.
    ReadRemote();
    return remote_ ? *remote_ : Packaged();
}

bool OnboardingController::HasRemoteConfig() {
    ReadRemote();
    return remote_.has_value();
}

bool OnboardingController::Enabled() {
    // HasRemoteConfig must come before the dereference: it performs the read and proves that
    // remote_ holds a value.
    return AppConfig::IsReady() && HasRemoteConfig() && remote_->Enabled;
}

bool OnboardingController::OperationGuidesEnabled() {
    // Unlike Enabled, this also works without a remote section, since GuideConfig then falls back
    // to the packaged value.
    return AppConfig::IsReady() && GuideConfig().OperationGuidesEnabled;
}

bool OnboardingController::TeachingEnabled() {
    const OnboardingProgress* progress = Progress();
    // A missing progress record counts as "not disabled", so before the player's data is loaded
    // the configuration alone decides.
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
    return TeachingEnabled() && (OnboardingEnergy::TeachingPending() || OnboardingRunner::NeedsHomeGuide());
}

bool OnboardingController::CanTeachUpgrade() {
    // Rests on the operation switch and not on TeachingEnabled, so TutorialsDisabled has no
    // influence here. Once the third chapter's first level is cleared the answer is false, even if
    // the lesson was never done.
    return OperationGuidesEnabled() &&
           OnboardingChapters::FirstLevelCleared(OnboardingChapters::Package(1)) &&
           !OnboardingChapters::FirstLevelCleared(OnboardingChapters::Package(2)) && !GuideDone("third-date");
}

// ---- progress ---------------------------------------------------------------------------------------

OnboardingProgress* OnboardingController::Progress() {
    auto data = UserGameDataController::GetUserGameData();
    // Points into the player data itself, not at a copy: callers change the record through it and
    // then call Save.
    return data ? &data->onboarding : nullptr;
}

bool OnboardingController::Save() {
    return PlayerGameDataManager::Instance().SaveUserGameData();
}

bool OnboardingController::GuideDone(const std::string& id) {
    const OnboardingProgress* progress = Progress();
    return progress && Contains(progress->CompletedGuides, id);
}

bool OnboardingController::GuideSkipped(const std::string& id) {
    const OnboardingProgress* progress = Progress();
    return progress && Contains(progress->SkippedGuides, id);
}

bool OnboardingController::CompleteGuide(const std::string& id) {
    OnboardingProgress* progress = Progress();
    if (!progress) return false;
    if (Contains(progress->CompletedGuides, id)) return true;
    // The version is stamped only together with a newly added id; a repeated completion returned
    // above and writes nothing.
    progress->GuideVersion = 2;
    progress->CompletedGuides.push_back(id);
    return Save();
}

void OnboardingController::SkipCurrentGuide() {
    if (OnboardingRunner* runner = OnboardingRunner::Instance()) runner->SkipCurrentGuide();
}

void OnboardingController::SkipAllGuides() {
    if (OnboardingProgress* progress = Progress()) {
        // The flag is set before the runner and the listeners are called, so TeachingEnabled and
        // EntryGuidesEnabled already answer false to them.
        progress->TutorialsDisabled = true;
        Save();
    }
    if (OnboardingRunner* runner = OnboardingRunner::Instance()) runner->DismissForSkip();
    EventManager::SafeInvoke(EntriesChanged, "EntriesChanged");
    ToastsManager::ShowInfo(OnboardingLocalization::Get("SkippedAll"), 4.0f);
}

void OnboardingController::RestartTutorials() {
    if (OnboardingRunner* runner = OnboardingRunner::Instance()) runner->RestartState();
    if (OnboardingProgress* progress = Progress()) {
        // EnteredAnyLevel, ClosedSignIn and EnergyRestorePending are not touched here. Home
        // features therefore keep the entry conditions they had met, and an energy top-up claimed
        // earlier makes OnboardingEnergy::Reconcile complete that lesson again.
        progress->TutorialsDisabled = false;
        progress->SkippedGuides.clear();
        progress->CompletedGuides.clear();
        progress->RoleSelectionLessons.clear();
        progress->PendingChapterCelebrations.clear();
        progress->RevealedEntries.clear();
        progress->GrowthPackage.reset();
        progress->GrowthStage = OnboardingGrowthStage::None;
        // A replay never pays the growth draw again: once paid it shows a review instead of the box.
        progress->GrowthReplayWithoutSpending = progress->GrowthDrawSettled;
        progress->GrowthSubLevel = 0;
        progress->GrowthUpgradeCount = 0;
        progress->GrowthUpgradeInsufficient = false;
        progress->FailureGrowthAfterDrawPending = false;
    }
    // The growth lessons' state outside this record is reset too, even when no progress record is
    // loaded.
    OnboardingGrowth::SetUpgrading(false);
    OnboardingFailureGrowth::Reset();
    Save();
    engine::Debug::Log("[OnboardingController] Tutorials restarted");
    // Raised after the record was cleared and saved, so listeners that query the controller see
    // the restarted tutorial.
    EventManager::SafeInvoke(TutorialsRestarted, "TutorialsRestarted");
    EventManager::SafeInvoke(EntriesChanged, "EntriesChanged");
}

// ---- home features ----------------------------------------------------------------------------------

bool OnboardingController::MeetsCondition(const FunctionModel& function) {
    // With the entry guides' switch off, entry conditions do not hold features back: each one
    // counts as met.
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
            // Needs both marks, in keeping with MarkSignInClosed, which records the closing only
            // after a level was entered.
            return entered && closedSignIn;
    }
    // Reached only by a value outside the listed cases, which does not block the feature.
    return true;
}

bool OnboardingController::CanUse(const std::shared_ptr<FunctionModel>& function) {
    if (!function || !function->IsOpen || !function->IsShow || !MeetsCondition(*function)) return false;
    // The upgrade lesson overrides the unlock rule alone; a feature that is closed, hidden or
    // short of its entry condition was already refused above.
    if (function->Function == FunctionEnum::GiftUpgrade && CanTeachUpgrade()) return true;
    // The feature's unlock rule as the common configuration evaluates it; none: unlocked.
    const std::shared_ptr<UnlockDetail> unlock = GameCommonController::GetUnlockDetail(function->UnlockId);
    return !unlock || unlock->IsUnlock;
}

bool OnboardingController::CanUse(FunctionEnum function) {
    return CanUse(FunctionController::GetFunctionByEnum(function));
}

bool OnboardingController::CanShow(FunctionEnum function) {
    if (!CanUse(function)) return false;
    return function != FunctionEnum::AdFreeIcon ||
           !UserAssetsController::HasPrivilege(std::string(engine::EnumName(Privilege::NoMandatoryAds)));
}

bool OnboardingController::WasRevealed(FunctionEnum function) {
    // False here means "not tracked" as well as "not revealed", so OnboardingEntryView::ShouldShow
    // tests the switch before it asks.
    if (!Enabled()) return false;
    const OnboardingProgress* progress = Progress();
    return progress && std::find(progress->RevealedEntries.begin(), progress->RevealedEntries.end(),
                                 function) != progress->RevealedEntries.end();
}

void OnboardingController::CompleteReveal(FunctionEnum function, engine::RectTransform* target) {
    // The switch needs its own test: while it is off WasRevealed answers false, and the feature
    // would be added again on each call.
    if (!Enabled() || WasRevealed(function)) return;
    OnboardingProgress* progress = Progress();
    if (!progress) return;
    progress->RevealedEntries.push_back(function);
    Save();
    EventManager::SafeInvoke(EntryRevealed, function, target, "EntryRevealed");
}

void OnboardingController::NotifyEntryClicked(FunctionEnum function) {
    EventManager::SafeInvoke(EntryClicked, function, "EntryClicked");
}

void OnboardingController::MarkLevelEntered() {
    OnboardingProgress* progress = Progress();
    // The early return keeps this to one save per player, however many levels are started.
    if (!Enabled() || !progress || progress->EnteredAnyLevel) return;
    progress->EnteredAnyLevel = true;
    Save();
}

void OnboardingController::MarkSignInClosed() {
    OnboardingProgress* progress = Progress();
    // A sign-in closed before any level was entered is not recorded; the player has to close it
    // once more after the first level.
    if (!Enabled() || !progress || !progress->EnteredAnyLevel || progress->ClosedSignIn) return;
    progress->ClosedSignIn = true;
    Save();
}

void OnboardingController::Reset() {
    // Drops only the cached configuration; the player's saved progress stays.
    remote_.reset();
    remoteRead_ = false;
}

}  // namespace game
