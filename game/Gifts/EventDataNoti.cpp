/*
 * Connects the events of EventManager to the controllers that store progress, and holds little
 * state of its own: whether it is subscribed and whether an unlock scan is running. Experience
 * handlers tie their saving to the running claim, and handlers that change the action log refresh
 * the business event rewards afterwards. The unlock scan walks the grantable content in a fixed
 * order and refuses to be entered twice.
 */
#include "game/Gifts/EventDataNoti.h"

#include "game/Config/AppConfig.h"
#include "game/Core/EventManager.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/ShowRewardsView.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/FunctionController.h"
#include "game/Gifts/UserLevelController.h"
#include "game/ImagePacks/HeartbeatLevelController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/LiveFeatures/BizEventControllerAddressableManager.h"
#include "game/LiveFeatures/BizEventEnterAddressableManager.h"
#include "game/LiveFeatures/UserActionsController.h"
#include "game/Roles/RoleAddressableManager.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

void EventDataNoti::OnEnable() {
    // A duplicate instance never subscribes; otherwise one event would be handled twice and grant
    // its experience twice.
    if (IsDuplicate()) return;
    Subscribe(true);
}

void EventDataNoti::OnDisable() {
    Subscribe(false);
}

void EventDataNoti::Subscribe(bool on) {
    // Repeated calls with the same state do nothing, so handlers are not added twice, and
    // disabling an instance that never subscribed returns here.
    if (on == subscribed_) return;
    subscribed_ = on;
    // One list of events serves both directions, so an event added below is also removed on
    // disable. Removal passes a newly bound handler and therefore relies on two bindings of the
    // same method and object comparing equal.
    auto wire = [on](auto& event, auto handler) {
        if (on)
            event.Subscribe(std::move(handler));
        else
            event.Unsubscribe(handler);
    };
    wire(EventManager::OnImagePackageDataHandle, engine::Bind<&EventDataNoti::HandleImagePackageData>(this));
    wire(EventManager::OnUserLevelUpgradeEvent,
         engine::Bind<&EventDataNoti::HandleUserLevelUpgradeEvent>(this));
    wire(EventManager::OnRoleHeartbeatLevelUpgradeEvent,
         engine::Bind<&EventDataNoti::HandleRoleHeartbeatLevelUpgradeEvent>(this));
    wire(EventManager::OnUserActionsEvent, engine::Bind<&EventDataNoti::HandleUserActionsEvent>(this));
    wire(EventManager::OnIntegrateUserActionsDataEvent,
         engine::Bind<&EventDataNoti::HandleIntegrateUserActionsDataEvent>(this));
    wire(EventManager::OnReportTrackingPointEvent,
         engine::Bind<&EventDataNoti::HandleReportTrackingPointEvent>(this));
    wire(EventManager::OnImgPackUnlockEvent, engine::Bind<&EventDataNoti::HandleImgPackUnlockEvent>(this));
    wire(EventManager::OnUserAssetsServiceExpireEvent,
         engine::Bind<&EventDataNoti::HandleUserAssetsServiceExpireEvent>(this));
    wire(EventManager::OnCheckUserAssetsServiceExpireEvent,
         engine::Bind<&EventDataNoti::HandleCheckUserAssetsServiceExpireEvent>(this));
    wire(EventManager::OnUnlockEvent, engine::Bind<&EventDataNoti::HandleUnlockEvent>(this));
    wire(EventManager::OnShowRewardsView, engine::Bind<&EventDataNoti::HandleShowRewardsView>(this));
}

// ---- events without effect ------------------------------------------------------------------------

void EventDataNoti::HandleImagePackageData(std::shared_ptr<ImgPackageData>) {}
void EventDataNoti::HandleReportTrackingPointEvent(QvbIds, std::map<std::string, engine::json::Json>) {}
void EventDataNoti::HandleImgPackUnlockEvent(std::string) {}
void EventDataNoti::HandleUserActivity(ActivityType, int) {}

// ---- experience -----------------------------------------------------------------------------------

void EventDataNoti::HandleUserLevelUpgradeEvent(UserLevelUpgradeType upgradeType) {
    // The callback receives whether the level rose and the level itself. A rise is announced as a
    // user action and the role list is updated before the view event goes out, so what reacts to
    // the view event comes after both.
    const bool saved = UserLevelController::GrowExp(upgradeType, [upgradeType](bool rose, int level) {
        if (rose) {
            EventManager::UserActionsEvent(UserActionsType::PlayerLevelUp, level, "", "", true);
            EventManager::UpdateRoleMainImgPackList();
        }
        // Sent even when the level did not rise, since experience alone may have changed; the
        // heartbeat handler below announces rises only.
        EventManager::UserLevelUpgradeViewEvent(upgradeType, rose, level);
    });
    // The deed and its experience are one claim: experience not saved undoes the deed too.
    if (!saved) UserAssetsClaimJournal::FailRunning("the experience of the deed could not be saved");
}

void EventDataNoti::HandleRoleHeartbeatLevelUpgradeEvent(RoleHeartbeatLevelUpgradeType upgradeType,
                                                         std::string roleId) {
    // Tells two reasons for a false result apart. An upgrade type without configuration has
    // nothing to save and must not fail the claim, whereas a configured type that was not saved
    // must.
    const bool configured = HeartbeatLevelController::GetUpgradeType(upgradeType).has_value();
    const bool saved =
        HeartbeatLevelController::GrowExp(upgradeType, roleId, [upgradeType, roleId](bool rose, int level) {
            // Experience that does not reach a new level is kept without any announcement.
            if (!rose) return;
            EventManager::RoleHeartbeatLevelUpgradeViewEvent(upgradeType, true, level);
            EventManager::UserActionsEvent(UserActionsType::RoleHeartbeatLevelUp, level, roleId, "", true);
        });
    if (configured && !saved)
        UserAssetsClaimJournal::FailRunning("the heartbeat experience of the deed could not be saved");
}

// ---- the user-action log --------------------------------------------------------------------------

void EventDataNoti::HandleUserActionsEvent(UserActionsType type, engine::Decimal count, std::string key,
                                           std::string keyValue, bool isSendUnlockEvent) {
    UserActionsController::AddUserActionsConfig(type, count, std::move(key), std::move(keyValue),
                                                isSendUnlockEvent);
    // Runs after the log entry is added, because the rewards are to be worked out with the new
    // action included.
    RefreshBizEventRewards();
}

void EventDataNoti::HandleIntegrateUserActionsDataEvent() {
    UserActionsController::IntegrateUserActionsConfig();
    RefreshBizEventRewards();
}

// Leaves early at the first thing missing: configuration or event content not loaded, the feature
// not open, or no event configured under its BizId. An action logged that early is still recorded;
// only the refresh is skipped.
void EventDataNoti::RefreshBizEventRewards() {
    if (!AppConfig::IsReady() || !BizEventEnterAddressableManager::IsLoaded() ||
        !BizEventControllerAddressableManager::IsLoaded())
        return;
    auto entry = FunctionController::GetFunctionByEnum(FunctionEnum::BizEventIcon);
    if (!entry) return;
    auto config = BizEventController::GetBizEventEnterConfig(entry->BizId);
    if (!config) return;
    auto user = BizEventController::GetUserBizEventEnter(config->id);
    // Until the player has entered the event and picked a role there is no target to calculate, so
    // only the icon's badge is recomputed.
    if (!user || user->selectedRoleId.empty()) {
        FunctionController::FunctionCheckIfRedDot(FunctionEnum::BizEventIcon);
        return;
    }
    BizEventController::CalculateTargetReward();
}

// ---- services and privileges ----------------------------------------------------------------------

void EventDataNoti::HandleUserAssetsServiceExpireEvent(ServiceType serviceType) {
    // The toast names the service by its enumerator name, not by a localized text.
    ToastsManager::ShowError(
        fmt::format("{0} has expired. Please renew to continue using.", engine::json::EnumName(serviceType)));
}

void EventDataNoti::HandleCheckUserAssetsServiceExpireEvent() {
    UserAssetsController::CheckUserAssetsServiceExpire();
    UserAssetsController::CheckAndRemoveExpiredPrivileges();
}

// ---- the unlock scan ------------------------------------------------------------------------------

void EventDataNoti::HandleUnlockEvent() {
    // Unlock rules come from the configuration, so an earlier scan would have nothing valid to
    // test. The request is dropped, not queued; a later event has to start the scan.
    if (!AppConfig::IsReady()) {
        engine::Debug::Log("[EventDataNoti] Skipping unlock scan before configuration is ready.");
        return;
    }
    // A grant made by the scan can lead back to this handler. The nested call is dropped, which
    // keeps the scan from recursing and from granting out of lists that are already being walked.
    if (_isHandlingUnlockEvent) {
        engine::Debug::LogWarning(
            "[EventDataNoti] HandleUnlockEvent already in progress, skipping recursive call");
        return;
    }
    _isHandlingUnlockEvent = true;
    // Cleared also when a grant fails; the failure goes on to the raiser's guard.
    struct ClearOnExit {
        // Holds a reference to the member, so the destructor resets the real flag on every way
        // out, including an exception. Were the flag left true, all later scans would be refused.
        bool& flag;
        ~ClearOnExit() { flag = false; }
    } clear{_isHandlingUnlockEvent};

    // Each list is taken once, before its grants.
    for (const ImagePackGameModel& pack : ImagePackGameController::GetAllLockImagePackGameConfigs()) {
        // Locked packs of the main line are passed over here; only branch packs are offered for
        // granting.
        if (pack.MainOrBranch == MainOrBranch::Branch)
            ImagePackGameController::AddUserImagePackGame(&pack, false);
    }
    for (const RoleOrThemeModel& role : ImagePackGameController::GetAllLockRoleOrThemeConfigs(false))
        ImagePackGameController::AddUserRoleOrTheme(&role, false);
    for (const ElementModel& gift : ElementController::GetAllLockElementConfigs())
        ElementController::AddNewElement(&gift, false);
    // Unlike the lists above, photos and illustrations are not narrowed to locked ones first. Each
    // is handed over with its UnlockId, and empty role entries are skipped.
    for (const auto& role : RoleAddressableManager::Instance()->GetAllRoleSO()) {
        if (!role) continue;
        for (const CharacterPhotoItem& photo : role->CharacterPhotos)
            ImagePackGameController::AddCharacterPhoto(role->RoleId, photo.CharacterPhotoId, photo.UnlockId,
                                                       false);
        for (const CharacterIllustrationItem& illustration : role->CharacterIllustrations)
            ImagePackGameController::AddCharacterIllustration(role->RoleId, illustration.RoleIllustrationId,
                                                              illustration.UnlockId, false);
    }
}

// ---- the rewards popup ----------------------------------------------------------------------------

void EventDataNoti::HandleShowRewardsView(std::vector<std::shared_ptr<NormalRewardModel>> rewards,
                                          bool isNeedClaim, bool isOneByOne, LAYERS layFrom) {
    // The layer manager belongs to a scene, while this object outlives scenes, so it is looked up
    // on each call and may be absent.
    Pages* pages = Pages::Instance();
    if (!pages) {
        engine::Debug::LogWarning(
            "[EventDataNoti] No layer manager in this scene; the rewards popup stays closed");
        return;
    }
    // The callback captures by value because it may run after this handler has returned; the
    // shared pointers keep the reward models alive until then.
    pages->Open(LAYERS::ShowRewardsView, true, false, {},
                [rewards, isNeedClaim, isOneByOne, layFrom](engine::Transform* layer) {
                    if (!layer) return;
                    if (auto* view = layer->gameObject()->GetComponent<ShowRewardsView>())
                        view->SetData(rewards, isNeedClaim, isOneByOne, layFrom);
                });
}

}  // namespace game
