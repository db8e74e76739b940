/*
 * Drives the raising functions of the event hub from one table, giving each row a subscriber that
 * throws. A row pairs the expected log name with two closures, one that subscribes the failing
 * handler and one that performs the raise. The loop clears the log, subscribes, raises,
 * unsubscribes and then compares the log with the row's kind. This catches a raise that is wired
 * to the wrong event, logs under the wrong name or lacks its guard. The events are static, so each
 * row must remove its handler before the next one runs.
 */
#include "game/Core/EventManager.h"
#include "game/Core/EventManagerServices.h"
#include "game/Economy/AssetTypes.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Gifts/FunctionEnum.h"
#include "game/Level/Gifts/Object.h"
#include "game/LiveFeatures/UserActionsType.h"
#include "game/UI/Layers/LAYERS.h"

#include "engine/log/Debug.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using game::EventManager;
using game::LAYERS;

// The click raise gets a real object instead of null. At namespace scope its address can be used
// inside a table lambda that captures nothing.
game::Object gift;

// Subscribes a handler that fails, and answers how to remove it again.
template <class... Args>
std::function<void()> Throwing(engine::Event<Args...>& event) {
    // Accepts whatever arguments the event has and ignores them, so one template serves handlers
    // of every signature. Since it throws at once, the values passed by the rows never matter to
    // the handler.
    typename engine::Event<Args...>::Handler handler = [](Args...) {
        throw std::runtime_error("subscriber broke");
    };
    event.Subscribe(handler);
    // The closure keeps its own copy of the handler, because Unsubscribe has to be given one that
    // matches the subscribed one. The event is held by reference and must outlive the closure,
    // which is true of the static events used here.
    return [&event, handler] { event.Unsubscribe(handler); };
}
// Overload for events whose handlers return a value and take no arguments. It behaves like the one
// above, so table rows look the same for both sorts of event.
template <class R>
std::function<void()> Throwing(engine::FuncEvent<R>& event) {
    // The return type has to be written out: the body just throws, so it would otherwise be
    // deduced as void and not fit a handler that returns R.
    typename engine::FuncEvent<R>::Handler handler = []() -> R {
        throw std::runtime_error("subscriber broke");
    };
    event.Subscribe(handler);
    return [&event, handler] { event.Unsubscribe(handler); };
}

// What a raise does when a subscriber throws. Guarded swallows the exception and logs one error.
// GuardedAnnounced does the same and also logs the number of subscribers beforehand. Unguarded
// passes the exception on to the caller and logs nothing. A raise that takes no arguments is not
// announced if it returns a value, so Function1Clicked and Function2Clicked are plain Guarded.
enum class Kind { Guarded, GuardedAnnounced, Unguarded };

// One row of the table. Both steps are stored as closures, so building the table subscribes and
// raises nothing; all the work happens when the loop reaches the row.
struct Raise {
    // The name expected in the log, which is that of the raising function. It can differ from the
    // event member: TriggerGameIsInDanger raises GameIsInDanger, and SetInitialGameLoadState
    // raises OnInitialGameLoadStateChanged.
    const char* name;
    Kind kind;
    // Attaches the failing handler and returns the closure that takes it off again, hence the
    // nested function type.
    std::function<std::function<void()>()> subscribe;
    // Performs the raise with placeholder arguments such as zero, empty strings or null. What
    // counts is which event is reached, not what is passed to it.
    std::function<void()> raise;
};

// Every raise of the hub, with a failing subscriber: a guarded raise names itself in exactly one error
// line (and raises without arguments announce themselves), an unguarded one lets the failure through.
TEST(EventRaisesTest, EveryRaiseReachesItsEventUnderItsOwnName) {
    // To add a raise, add a row with its name, its kind and the event it should reach, and raise
    // the count below the table. Choose the kind from the function's form: with arguments it is
    // normally Guarded, without arguments and without a result GuardedAnnounced. OpenRoleDialogue,
    // CloseRoleDialogue and RefreshNextGroup are the three Unguarded rows.
    const Raise raises[] = {
        {"ShowRewardsView", Kind::Guarded, [] { return Throwing(EventManager::OnShowRewardsView); },
         [] { EventManager::ShowRewardsView({}, false, false, LAYERS::None); }},
        {"RewardViewComplete", Kind::Guarded, [] { return Throwing(EventManager::OnRewardViewComplete); },
         [] { EventManager::RewardViewComplete(LAYERS::None); }},
        {"OpenRoleDialogue", Kind::Unguarded, [] { return Throwing(EventManager::OnOpenRoleDialogue); },
         [] { EventManager::OpenRoleDialogue("", static_cast<game::RoleDialogueScene>(0), 0); }},
        {"CloseRoleDialogue", Kind::Unguarded, [] { return Throwing(EventManager::OnCloseRoleDialogue); },
         [] { EventManager::CloseRoleDialogue(); }},
        {"RefreshNextGroup", Kind::Unguarded, [] { return Throwing(EventManager::OnRefreshNextGroup); },
         [] { EventManager::RefreshNextGroup(); }},
        {"BuyCharacterIllustrationSuccess", Kind::Guarded,
         [] { return Throwing(EventManager::OnBuyCharacterIllustrationSuccess); },
         [] {
             // The cast from 0 supplies a value of the enum type without naming an enumerator. The
             // handler ignores it, so this row need not change when the enumerators do.
             EventManager::BuyCharacterIllustrationSuccess("", "", static_cast<game::RoleResPreviewType>(0));
         }},
        {"BuyCharacterPhotoSuccess", Kind::Guarded,
         [] { return Throwing(EventManager::OnBuyCharacterPhotoSuccess); },
         [] { EventManager::BuyCharacterPhotoSuccess("", "", static_cast<game::RoleResPreviewType>(0)); }},
        {"ClickCharacterIllustration", Kind::Guarded,
         [] { return Throwing(EventManager::OnClickCharacterIllustration); },
         [] { EventManager::ClickCharacterIllustration(nullptr); }},
        {"ChangeCharacterIllustration", Kind::Guarded,
         [] { return Throwing(EventManager::OnChangeCharacterIllustration); },
         [] { EventManager::ChangeCharacterIllustration("", ""); }},
        {"ChangeCharacterIllustrationMove", Kind::Guarded,
         [] { return Throwing(EventManager::OnChangeCharacterIllustrationMove); },
         [] { EventManager::ChangeCharacterIllustrationMove(false); }},
        {"ChangeCharacterIllustrationBackgroundOffsetX", Kind::Guarded,
         [] { return Throwing(EventManager::OnChangeCharacterIllustrationBackgroundOffsetX); },
         [] { EventManager::ChangeCharacterIllustrationBackgroundOffsetX(0.0f); }},
        {"ChangeCharacterListDragBackgroundOffsetX", Kind::Guarded,
         [] { return Throwing(EventManager::OnChangeCharacterListDragBackgroundOffsetX); },
         [] { EventManager::ChangeCharacterListDragBackgroundOffsetX(0.0f); }},
        {"RoleShardCountNotEnoughEffect", Kind::GuardedAnnounced,
         [] { return Throwing(EventManager::OnRoleShardCountNotEnoughEffect); },
         [] { EventManager::RoleShardCountNotEnoughEffect(); }},
        {"SelectRoleEvent", Kind::Guarded, [] { return Throwing(EventManager::OnSelectRoleEvent); },
         [] { EventManager::SelectRoleEvent(""); }},
        {"RoleMainPageClickToSnapEvent", Kind::Guarded,
         [] { return Throwing(EventManager::OnRoleMainPageClickToSnapEvent); },
         [] { EventManager::RoleMainPageClickToSnapEvent("", false); }},
        {"ClickToUpdateEvent", Kind::Guarded, [] { return Throwing(EventManager::OnClickToUpdateEvent); },
         [] { EventManager::ClickToUpdateEvent("", static_cast<game::RoleResPreviewType>(0)); }},
        {"SelectGroup", Kind::Guarded, [] { return Throwing(EventManager::OnSelectGroup); },
         [] { EventManager::SelectGroup(""); }},
        {"StatusChangeEvent", Kind::Guarded, [] { return Throwing(EventManager::OnStatusChangeEvent); },
         [] { EventManager::StatusChangeEvent(0); }},
        {"ActivityEvent", Kind::Guarded, [] { return Throwing(EventManager::OnActivityEvent); },
         [] {
             // The middle argument is a plain number between two enums, so their order matters
             // when this call is edited.
             EventManager::ActivityEvent(static_cast<game::ActivityType>(0), 0,
                                         static_cast<game::UnlockType>(0));
         }},
        {"ActivityPageSwitchGroupEvent", Kind::Guarded,
         [] { return Throwing(EventManager::OnActivityPageSwitchGroupEvent); },
         [] { EventManager::ActivityPageSwitchGroupEvent(0); }},
        {"ActivityPageSwitchBackgroundEvent", Kind::GuardedAnnounced,
         [] { return Throwing(EventManager::OnActivityPageSwitchBackgroundEvent); },
         [] { EventManager::ActivityPageSwitchBackgroundEvent(); }},
        {"AnnouncementRewardReceived", Kind::Guarded,
         [] { return Throwing(EventManager::OnAnnouncementRewardReceived); },
         [] { EventManager::AnnouncementRewardReceived(nullptr, false); }},
        {"UpdateFunctionList", Kind::Guarded, [] { return Throwing(EventManager::OnUpdateFunctionList); },
         [] { EventManager::UpdateFunctionList(static_cast<game::FunctionEnum>(0), false); }},
        {"RedDotChanged", Kind::Guarded, [] { return Throwing(EventManager::OnRedDotChanged); },
         [] { EventManager::RedDotChanged(false); }},
        {"GuideStepCompleted", Kind::Guarded, [] { return Throwing(EventManager::OnGuideStepCompleted); },
         [] { EventManager::GuideStepCompleted(false); }},
        {"UpdateRoleMainImgPackList", Kind::GuardedAnnounced,
         [] { return Throwing(EventManager::OnUpdateRoleMainImgPackList); },
         [] { EventManager::UpdateRoleMainImgPackList(); }},
        {"CurrentImgPackDifficultyChangeEvent", Kind::GuardedAnnounced,
         [] { return Throwing(EventManager::OnCurrentImgPackDifficultyChangeEvent); },
         [] { EventManager::CurrentImgPackDifficultyChangeEvent(); }},
        {"ClickToSnapEvent", Kind::Guarded, [] { return Throwing(EventManager::OnClickToSnapEvent); },
         [] { EventManager::ClickToSnapEvent(0); }},
        {"ClickToSnapPackageEvent", Kind::Guarded,
         [] { return Throwing(EventManager::OnClickToSnapPackageEvent); },
         [] { EventManager::ClickToSnapPackageEvent(""); }},
        {"SnapEvent", Kind::Guarded, [] { return Throwing(EventManager::OnSnapEvent); },
         [] { EventManager::SnapEvent(0); }},
        {"ImgPackUnlockEvent", Kind::Guarded, [] { return Throwing(EventManager::OnImgPackUnlockEvent); },
         [] { EventManager::ImgPackUnlockEvent(""); }},
        {"CurrentImgPackIdChangeEvent", Kind::GuardedAnnounced,
         [] { return Throwing(EventManager::OnCurrentImgPackIdChangeEvent); },
         [] { EventManager::CurrentImgPackIdChangeEvent(); }},
        {"CurrentImgPackChapterIndexChangeEvent", Kind::GuardedAnnounced,
         [] { return Throwing(EventManager::OnCurrentImgPackChapterIndexChangeEvent); },
         [] { EventManager::CurrentImgPackChapterIndexChangeEvent(); }},
        {"CurrentImgPackChapterResIndexChangeEvent", Kind::Guarded,
         [] { return Throwing(EventManager::OnCurrentImgPackChapterResIndexChangeEvent); },
         [] { EventManager::CurrentImgPackChapterResIndexChangeEvent("", nullptr); }},
        {"ImagePackageDataHandle", Kind::Guarded,
         [] { return Throwing(EventManager::OnImagePackageDataHandle); },
         [] { EventManager::ImagePackageDataHandle(nullptr); }},
        {"HomeBackgroundChanged", Kind::Guarded,
         [] { return Throwing(EventManager::OnHomeBackgroundChanged); },
         [] { EventManager::HomeBackgroundChanged(0); }},
        {"HomeBackgroundChangedPath", Kind::Guarded,
         [] { return Throwing(EventManager::OnHomeBackgroundChangedPath); },
         [] { EventManager::HomeBackgroundChangedPath(""); }},
        {"AdStatusChangeEvent", Kind::Guarded, [] { return Throwing(EventManager::OnAdStatusChangeEvent); },
         [] { EventManager::AdStatusChangeEvent(static_cast<game::AdStatus>(0)); }},
        {"AdsTimesUpdate", Kind::GuardedAnnounced, [] { return Throwing(EventManager::OnAdsTimesUpdate); },
         [] { EventManager::AdsTimesUpdate(); }},
        {"BuyNumChange", Kind::Guarded, [] { return Throwing(EventManager::OnBuyNumChange); },
         [] { EventManager::BuyNumChange(0); }},
        {"ActiveVip", Kind::Guarded, [] { return Throwing(EventManager::OnActiveVip); },
         [] { EventManager::ActiveVip(static_cast<game::VipLevel>(0)); }},
        {"CheckUserAssetsServiceExpireEvent", Kind::GuardedAnnounced,
         [] { return Throwing(EventManager::OnCheckUserAssetsServiceExpireEvent); },
         [] { EventManager::CheckUserAssetsServiceExpireEvent(); }},
        {"UserAssetsServiceExpireEvent", Kind::Guarded,
         [] { return Throwing(EventManager::OnUserAssetsServiceExpireEvent); },
         [] { EventManager::UserAssetsServiceExpireEvent(static_cast<game::ServiceType>(0)); }},
        {"UserLevelUpgradeEvent", Kind::Guarded,
         [] { return Throwing(EventManager::OnUserLevelUpgradeEvent); },
         [] { EventManager::UserLevelUpgradeEvent(static_cast<game::UserLevelUpgradeType>(0)); }},
        {"RoleHeartbeatLevelUpgradeEvent", Kind::Guarded,
         [] { return Throwing(EventManager::OnRoleHeartbeatLevelUpgradeEvent); },
         [] {
             // This raise takes the upgrade type and a string, while the view variant further down
             // takes a flag and a number. Each has an event of its own, and therefore a row of its
             // own.
             EventManager::RoleHeartbeatLevelUpgradeEvent(static_cast<game::RoleHeartbeatLevelUpgradeType>(0),
                                                          "");
         }},
        {"UserLevelUpgradeViewEvent", Kind::Guarded,
         [] { return Throwing(EventManager::OnUserLevelUpgradeViewEvent); },
         [] {
             // The view variant is a separate raise with its own event and log name. If it were
             // wired to OnUserLevelUpgradeEvent, the handler subscribed by this row would not run
             // and the error count would be 0.
             EventManager::UserLevelUpgradeViewEvent(static_cast<game::UserLevelUpgradeType>(0), false, 0);
         }},
        {"RoleHeartbeatLevelUpgradeViewEvent", Kind::Guarded,
         [] { return Throwing(EventManager::OnRoleHeartbeatLevelUpgradeViewEvent); },
         [] {
             EventManager::RoleHeartbeatLevelUpgradeViewEvent(
                 static_cast<game::RoleHeartbeatLevelUpgradeType>(0), false, 0);
         }},
        {"UserActionsEvent", Kind::Guarded, [] { return Throwing(EventManager::OnUserActionsEvent); },
         [] {
             // A default-constructed Decimal stands for the count, since the handler throws before
             // anything could use it.
             EventManager::UserActionsEvent(static_cast<game::UserActionsType>(0), engine::Decimal{}, "", "",
                                            false);
         }},
        {"IntegrateUserActionsDataEvent", Kind::GuardedAnnounced,
         [] { return Throwing(EventManager::OnIntegrateUserActionsDataEvent); },
         [] { EventManager::IntegrateUserActionsDataEvent(); }},
        {"UnlockEvent", Kind::GuardedAnnounced, [] { return Throwing(EventManager::OnUnlockEvent); },
         [] { EventManager::UnlockEvent(); }},
        {"ReportTrackingPointEvent", Kind::Guarded,
         [] { return Throwing(EventManager::OnReportTrackingPointEvent); },
         [] { EventManager::ReportTrackingPointEvent(static_cast<game::QvbIds>(0), {}); }},
        {"UserRoleShardUpdate", Kind::Guarded, [] { return Throwing(EventManager::OnUserRoleShardUpdate); },
         [] { EventManager::UserRoleShardUpdate(0, "", ""); }},
        {"UserAssetsCurrencyUpdate", Kind::Guarded,
         [] { return Throwing(EventManager::OnUserAssetsCurrencyUpdate); },
         [] { EventManager::UserAssetsCurrencyUpdate(0, static_cast<game::CURRENCY>(0), ""); }},
        {"TicketUpdate", Kind::Guarded, [] { return Throwing(EventManager::OnTicketUpdate); },
         [] { EventManager::TicketUpdate(0, ""); }},
        {"ItemUpdate", Kind::Guarded, [] { return Throwing(EventManager::OnItemUpdate); },
         [] { EventManager::ItemUpdate(0, "", ""); }},
        {"EnergyUpdate", Kind::Guarded, [] { return Throwing(EventManager::OnEnergyUpdate); },
         [] { EventManager::EnergyUpdate(0, ""); }},
        {"ElementUpgradeComplete", Kind::Guarded,
         [] { return Throwing(EventManager::OnElementUpgradeComplete); },
         [] { EventManager::ElementUpgradeComplete(0, 0, false); }},
        {"PageToldPage", Kind::Guarded, [] { return Throwing(EventManager::OnPageToldPage); },
         [] { EventManager::PageToldPage(LAYERS::None, LAYERS::None, false, ""); }},
        {"SetInitialGameLoadState", Kind::Guarded,
         [] { return Throwing(EventManager::OnInitialGameLoadStateChanged); },
         [] { EventManager::SetInitialGameLoadState(static_cast<game::InitialGameLoadState>(0)); }},
        {"AfterSceneLoading", Kind::GuardedAnnounced,
         [] { return Throwing(EventManager::OnAfterSceneLoading); },
         [] { EventManager::AfterSceneLoading(); }},
        {"PauseClock", Kind::GuardedAnnounced, [] { return Throwing(EventManager::OnPauseClock); },
         [] {
             // Pauses are kept by the hub between calls, so they are cleared first. The row then
             // starts from the same state whatever ran before it, in this test or in another one.
             EventManager::ClearClockPauses();
             EventManager::PauseClock(nullptr);
         }},
        {"ResumeClock", Kind::GuardedAnnounced, [] { return Throwing(EventManager::OnResumeClock); },
         [] {
             // Cleared again because the PauseClock row has just added a pause. The row also shows
             // that a resume reaches its event when no pause is outstanding.
             EventManager::ClearClockPauses();
             EventManager::ResumeClock(nullptr);
         }},
        {"GameOver", Kind::Guarded, [] { return Throwing(EventManager::OnGameOver); },
         [] { EventManager::GameOver(false); }},
        {"GameComplete", Kind::Guarded, [] { return Throwing(EventManager::OnGameComplete); },
         [] { EventManager::GameComplete(static_cast<game::LevelCompleteStatus>(0)); }},
        {"ProcessDone", Kind::GuardedAnnounced, [] { return Throwing(EventManager::OnProcessDone); },
         [] { EventManager::ProcessDone(); }},
        {"TriggerAutoSlideInAndOut", Kind::Guarded,
         [] { return Throwing(EventManager::OnAutoSlideInAndOut); },
         [] { EventManager::TriggerAutoSlideInAndOut(false, 0); }},
        {"StarProcessBegin", Kind::GuardedAnnounced,
         [] { return Throwing(EventManager::OnStarProcessBegin); }, [] { EventManager::StarProcessBegin(); }},
        {"PercentChanged", Kind::Guarded, [] { return Throwing(EventManager::OnPercentChanged); },
         [] { EventManager::PercentChanged(0.0f); }},
        {"TriggerGameIsInDanger", Kind::Guarded, [] { return Throwing(EventManager::GameIsInDanger); },
         [] { EventManager::TriggerGameIsInDanger(false); }},
        {"UpdateUI", Kind::GuardedAnnounced, [] { return Throwing(EventManager::OnUpdateUI); },
         [] { EventManager::UpdateUI(); }},
        {"GameCompleteElementToCurrency", Kind::Guarded,
         [] { return Throwing(EventManager::OnGameCompleteElementToCurrency); },
         [] { EventManager::GameCompleteElementToCurrency(0); }},
        {"Gupdate", Kind::GuardedAnnounced, [] { return Throwing(EventManager::OnGupdate); },
         [] { EventManager::Gupdate(); }},
        {"Mupdate", Kind::GuardedAnnounced, [] { return Throwing(EventManager::OnMupdate); },
         [] { EventManager::Mupdate(); }},
        {"ProbabilityUpdate", Kind::Guarded, [] { return Throwing(EventManager::OnProbabilityUpdate); },
         [] { EventManager::ProbabilityUpdate(0.0f); }},
        {"ObjectClicked", Kind::Guarded, [] { return Throwing(EventManager::OnObjectClicked); },
         [] { EventManager::ObjectClicked(&gift); }},
        {"Eliminate", Kind::Guarded, [] { return Throwing(EventManager::OnEliminate); },
         [] { EventManager::Eliminate(0); }},
        {"UnlimitedEliminate", Kind::Guarded, [] { return Throwing(EventManager::OnUnlimitedEliminate); },
         [] { EventManager::UnlimitedEliminate(0, 0, nullptr); }},
        {"AfterFunction1Clicked", Kind::GuardedAnnounced,
         [] { return Throwing(EventManager::OnAfterFunction1Clicked); },
         [] { EventManager::AfterFunction1Clicked(); }},
        {"Function1Clicked", Kind::Guarded, [] { return Throwing<bool>(EventManager::OnFunction1Clicked); },
         [] { (void)EventManager::Function1Clicked(); }},
        {"Function2Clicked", Kind::Guarded, [] { return Throwing<bool>(EventManager::OnFunction2Clicked); },
         [] { (void)EventManager::Function2Clicked(); }},
        {"Function3Clicked", Kind::GuardedAnnounced,
         [] { return Throwing(EventManager::OnFunction3Clicked); }, [] { EventManager::Function3Clicked(); }},
        {"Function4Clicked", Kind::GuardedAnnounced,
         [] { return Throwing(EventManager::OnFunction4Clicked); }, [] { EventManager::Function4Clicked(); }},
        {"CurrencyClicked", Kind::GuardedAnnounced, [] { return Throwing(EventManager::OnCurrencyClicked); },
         [] { EventManager::CurrencyClicked(); }},
        {"AdClicked", Kind::GuardedAnnounced, [] { return Throwing(EventManager::OnAdClicked); },
         [] { EventManager::AdClicked(); }},
        {"ComboMade", Kind::Guarded, [] { return Throwing(EventManager::OnComboMade); },
         [] { EventManager::ComboMade(0); }},
        {"ScoreChanged", Kind::Guarded, [] { return Throwing(EventManager::OnScoreChanged); },
         [] { EventManager::ScoreChanged(0); }},
    };
    // Checked at compile time, so a row that gets lost, for instance in a merge, stops the build.
    // It cannot notice a new raise that was never entered in the table; that row has to be added
    // by hand together with the new number.
    static_assert(sizeof(raises) / sizeof(raises[0]) == 86);

    // There is no fixture here, so the test adds the sink itself and has to remove it at the end.
    auto log = std::make_shared<engine::CaptureSink>();
    engine::Debug::AddSink(log);
    for (const Raise& r : raises) {
        // Names the row in failure messages; without it a failed check in the loop would not tell
        // which raise it belongs to.
        SCOPED_TRACE(r.name);
        // Emptied before the raise, so that the counts below belong to this row alone.
        log->Clear();
        auto unsubscribe = r.subscribe();
        if (r.kind == Kind::Unguarded) {
            // The type is checked as well: the exception arrives as the subscriber threw it, not
            // wrapped in another one.
            EXPECT_THROW(r.raise(), std::runtime_error);
        } else {
            EXPECT_NO_THROW(r.raise());
        }
        // Reached even if the raise behaved unexpectedly, because both macros above catch
        // exceptions and carry on. A handler left behind would break later rows or tests that
        // reach the same event, and an announcement would then count 2 subscribers instead of 1.
        unsubscribe();
        // For the UpdateUI row this gives "[EventManager] Event 'UpdateUI' subscriber
        // 'UnknownSubscriber' failed: std::runtime_error: subscriber broke". The subscriber is
        // unknown because the handler is a lambda.
        const std::string failed =
            std::string("[EventManager] Event '") + r.name +
            "' subscriber 'UnknownSubscriber' failed: std::runtime_error: subscriber broke";
        EXPECT_EQ(log->Count(failed, engine::LogLevel::Error), r.kind == Kind::Unguarded ? 0 : 1);
        // The check above looks for the exact line, this one for any failure line. Together they
        // say that there is one failure and that it carries the right name. If Mupdate logged
        // itself as Gupdate, the first count would be 0 and this one 1. If one raise also set off
        // a second guarded raise that failed, this count would be 2.
        EXPECT_EQ(log->Count("[EventManager] Event '", engine::LogLevel::Error),
                  r.kind == Kind::Unguarded ? 0 : 1);
        // The number is part of the text, so the check also proves that the failing handler was
        // the sole subscriber at that moment.
        const std::string announced =
            std::string("[EventManager] Invoking event '") + r.name + "' with 1 subscribers.";
        // A Guarded row must not announce itself, so 0 is required there and not merely tolerated.
        // The same goes for the Unguarded rows, two of which take no arguments.
        EXPECT_EQ(log->Count(announced), r.kind == Kind::GuardedAnnounced ? 1 : 0);
    }
    engine::Debug::RemoveSink(log);
    // The batches are process-wide state, and the table includes a raise that deals with them.
    // Resetting keeps anything left over away from later tests.
    game::RewardPresentation::Reset();
    // One row stored the state with the numeric value 0, whatever that stands for. Starting the
    // load again leaves a known state, Loading, as the test of the load state does too. By now the
    // failing handler has been removed, so this raise logs no error.
    EventManager::BeginInitialGameLoad();
}

}  // namespace
