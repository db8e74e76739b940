// The game's publish-and-subscribe hub: typed static events, each with a raise operation that calls
// every subscriber synchronously in its own error guard, and the initial-load state of the level scene.
#pragma once

#include "engine/events/Event.h"
#include "engine/json/Decimal.h"
#include "engine/json/JsonRecord.h"

#include <exception>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <utility>

namespace engine {
class GameObject;
}

namespace game {

// Argument types owned by other subsystems; declared here so that the hub does not depend on them.
enum class RoleDialogueScene : int;
enum class RoleResPreviewType : int;
enum class ActivityType : int;
enum class UnlockType : int;
enum class AdStatus : int;
enum class VipLevel : int;
enum class ServiceType : int;
enum class FunctionEnum : int;
enum class LAYERS : int;
enum class CURRENCY : int;
enum class UserLevelUpgradeType : int;
enum class RoleHeartbeatLevelUpgradeType : int;
enum class UserActionsType : int;
enum class QvbIds : int;
enum class LevelCompleteStatus : int;
class NormalRewardModel;
struct CharacterMainPageItemData;
class GameAnnouncementModel;
class GiftScoreCue;
class Object;
struct ImgPackageItem;
struct ImgPackageData;

enum class InitialGameLoadState : int { Loading = 0, Ready = 1, Failed = 2 };

// Adding an event is one declaration and one raise:
//     static inline engine::Event<int> OnCoinsChanged;
//     static void CoinsChanged(int coins) { SafeInvoke(OnCoinsChanged, coins, "CoinsChanged"); }
class EventManager {
  public:
    EventManager() = delete;

    // ---- Guards ---------------------------------------------------------------------------------
    // Events without arguments: logs the invoking line, then calls each subscriber in its own guard.
    static void SafeInvoke(const engine::Event<>& event, std::string_view eventName);

    // Events with arguments: SafeInvoke(event, args..., eventName). Each subscriber gets the same
    // values, in its own guard; no invoking line.
    template <class... Args, class... Rest>
    requires(sizeof...(Args) >= 1 && sizeof...(Rest) == sizeof...(Args) + 1) static void SafeInvoke(
        const engine::Event<Args...>& event, Rest&&... argsThenName) {
        auto all = std::forward_as_tuple(argsThenName...);
        std::string_view eventName = std::get<sizeof...(Args)>(all);
        InvokeEach(event, eventName, all, std::index_sequence_for<Args...>{});
    }

    // Events answering bool: the answer of the last subscriber that returned normally; false when none
    // did (also when nothing is subscribed).
    [[nodiscard]] static bool SafeInvoke(const engine::FuncEvent<bool>& event, std::string_view eventName);

    // The error line of one failed subscriber.
    template <class Signature>
    static void LogSubscriberException(std::string_view eventName,
                                       const engine::Delegate<Signature>& subscription,
                                       const std::exception_ptr& error) {
        LogSubscriberException(eventName, std::string_view(subscription.SubscriberName()), error);
    }
    static void LogSubscriberException(std::string_view eventName, std::string_view subscriberName,
                                       const std::exception_ptr& error);

    // ---- Initial-load state of the level scene ------------------------------------------------------
    static InitialGameLoadState CurrentInitialGameLoadState() { return currentInitialGameLoadState_; }
    // Stores the state and announces it, also when it equals the stored one.
    static void SetInitialGameLoadState(InitialGameLoadState state);
    static void BeginInitialGameLoad() { SetInitialGameLoadState(InitialGameLoadState::Loading); }
    static void CompleteInitialGameLoad() { SetInitialGameLoadState(InitialGameLoadState::Ready); }
    static void FailInitialGameLoad() { SetInitialGameLoadState(InitialGameLoadState::Failed); }
    static inline engine::Event<InitialGameLoadState> OnInitialGameLoadStateChanged;

    // True while the current loss of a level came from the level clock running out (main thread).
    static inline bool timeout = false;
    // The black-hole challenge's score, stored for the points settlement.
    static inline int currentScore = 0;

    // ---- Rewards and role dialogues ------------------------------------------------------------------
    static inline engine::Event<std::vector<std::shared_ptr<NormalRewardModel>>, bool, bool, LAYERS>
        OnShowRewardsView;
    // Attaches the open presentation batch (with subscribers), raises, then finishes every batch of
    // the rewards that no screen took over, with or without subscribers.
    static void ShowRewardsView(std::vector<std::shared_ptr<NormalRewardModel>> rewards, bool isNeedClaim,
                                bool isOneByOne, LAYERS layFrom);
    static inline engine::Event<LAYERS> OnRewardViewComplete;
    static void RewardViewComplete(LAYERS layFrom) {
        SafeInvoke(OnRewardViewComplete, layFrom, "RewardViewComplete");
    }
    static inline engine::Event<std::string, RoleDialogueScene, int> OnOpenRoleDialogue;
    // Unguarded: a failing subscriber stops the raise and reaches the raiser.
    static void OpenRoleDialogue(std::string roleId, RoleDialogueScene roleDialogueScene, int groupId) {
        OnOpenRoleDialogue.Raise(roleId, roleDialogueScene, groupId);
    }
    static inline engine::Event<> OnCloseRoleDialogue;
    // Unguarded: a failing subscriber stops the raise and reaches the raiser.
    static void CloseRoleDialogue() { OnCloseRoleDialogue.Raise(); }
    static inline engine::Event<> OnRefreshNextGroup;
    // Unguarded: a failing subscriber stops the raise and reaches the raiser.
    static void RefreshNextGroup() { OnRefreshNextGroup.Raise(); }

    // ---- Character pages, illustrations, photos and role shards ------------------------------------
    static inline engine::Event<std::string, std::string, RoleResPreviewType>
        OnBuyCharacterIllustrationSuccess;
    static void BuyCharacterIllustrationSuccess(std::string roleId, std::string illustrationId,
                                                RoleResPreviewType previewType) {
        SafeInvoke(OnBuyCharacterIllustrationSuccess, roleId, illustrationId, previewType,
                   "BuyCharacterIllustrationSuccess");
    }
    static inline engine::Event<std::string, std::string, RoleResPreviewType> OnBuyCharacterPhotoSuccess;
    static void BuyCharacterPhotoSuccess(std::string roleId, std::string photoId,
                                         RoleResPreviewType previewType) {
        SafeInvoke(OnBuyCharacterPhotoSuccess, roleId, photoId, previewType, "BuyCharacterPhotoSuccess");
    }
    static inline engine::Event<std::shared_ptr<CharacterMainPageItemData>> OnClickCharacterIllustration;
    static void ClickCharacterIllustration(std::shared_ptr<CharacterMainPageItemData> itemData) {
        SafeInvoke(OnClickCharacterIllustration, itemData, "ClickCharacterIllustration");
    }
    static inline engine::Event<std::string, std::string> OnChangeCharacterIllustration;
    static void ChangeCharacterIllustration(std::string roleId, std::string illustrationId) {
        SafeInvoke(OnChangeCharacterIllustration, roleId, illustrationId, "ChangeCharacterIllustration");
    }
    static inline engine::Event<bool> OnChangeCharacterIllustrationMove;
    static void ChangeCharacterIllustrationMove(bool isShow) {
        SafeInvoke(OnChangeCharacterIllustrationMove, isShow, "ChangeCharacterIllustrationMove");
    }
    static inline engine::Event<float> OnChangeCharacterIllustrationBackgroundOffsetX;
    static void ChangeCharacterIllustrationBackgroundOffsetX(float offsetX) {
        SafeInvoke(OnChangeCharacterIllustrationBackgroundOffsetX, offsetX,
                   "ChangeCharacterIllustrationBackgroundOffsetX");
    }
    static inline engine::Event<float> OnChangeCharacterListDragBackgroundOffsetX;
    static void ChangeCharacterListDragBackgroundOffsetX(float offsetX) {
        SafeInvoke(OnChangeCharacterListDragBackgroundOffsetX, offsetX,
                   "ChangeCharacterListDragBackgroundOffsetX");
    }
    static inline engine::Event<> OnRoleShardCountNotEnoughEffect;
    static void RoleShardCountNotEnoughEffect() {
        SafeInvoke(OnRoleShardCountNotEnoughEffect, "RoleShardCountNotEnoughEffect");
    }
    static inline engine::Event<std::string> OnSelectRoleEvent;
    static void SelectRoleEvent(std::string roleId) {
        SafeInvoke(OnSelectRoleEvent, roleId, "SelectRoleEvent");
    }
    static inline engine::Event<std::string, bool> OnRoleMainPageClickToSnapEvent;
    static void RoleMainPageClickToSnapEvent(std::string roleIdOrThemeId, bool isInitSnap) {
        SafeInvoke(OnRoleMainPageClickToSnapEvent, roleIdOrThemeId, isInitSnap,
                   "RoleMainPageClickToSnapEvent");
    }
    static inline engine::Event<std::string, RoleResPreviewType> OnClickToUpdateEvent;
    static void ClickToUpdateEvent(std::string resId, RoleResPreviewType previewType) {
        SafeInvoke(OnClickToUpdateEvent, resId, previewType, "ClickToUpdateEvent");
    }

    // ---- Business events, activities and older home widgets ---------------------------------------
    static inline engine::Event<std::string> OnSelectGroup;
    static void SelectGroup(std::string groupId) { SafeInvoke(OnSelectGroup, groupId, "SelectGroup"); }
    static inline engine::Event<int> OnStatusChangeEvent;
    static void StatusChangeEvent(int groupId) {
        SafeInvoke(OnStatusChangeEvent, groupId, "StatusChangeEvent");
    }
    static inline engine::Event<ActivityType, int, UnlockType> OnActivityEvent;
    static void ActivityEvent(ActivityType activityType, int value, UnlockType unlockType) {
        SafeInvoke(OnActivityEvent, activityType, value, unlockType, "ActivityEvent");
    }
    static inline engine::Event<int> OnActivityPageSwitchGroupEvent;
    static void ActivityPageSwitchGroupEvent(int groupId) {
        SafeInvoke(OnActivityPageSwitchGroupEvent, groupId, "ActivityPageSwitchGroupEvent");
    }
    static inline engine::Event<> OnActivityPageSwitchBackgroundEvent;
    static void ActivityPageSwitchBackgroundEvent() {
        SafeInvoke(OnActivityPageSwitchBackgroundEvent, "ActivityPageSwitchBackgroundEvent");
    }
    static inline engine::Event<std::shared_ptr<GameAnnouncementModel>, bool> OnAnnouncementRewardReceived;
    static void AnnouncementRewardReceived(std::shared_ptr<GameAnnouncementModel> announcementModel,
                                           bool isSuccess) {
        SafeInvoke(OnAnnouncementRewardReceived, announcementModel, isSuccess, "AnnouncementRewardReceived");
    }
    static inline engine::Event<FunctionEnum, bool> OnUpdateFunctionList;
    static void UpdateFunctionList(FunctionEnum functionEnum, bool isOpen) {
        SafeInvoke(OnUpdateFunctionList, functionEnum, isOpen, "UpdateFunctionList");
    }
    static inline engine::Event<bool> OnRedDotChanged;
    static void RedDotChanged(bool isShow) { SafeInvoke(OnRedDotChanged, isShow, "RedDotChanged"); }
    static inline engine::Event<bool> OnGuideStepCompleted;
    static void GuideStepCompleted(bool isShowNewPage) {
        SafeInvoke(OnGuideStepCompleted, isShowNewPage, "GuideStepCompleted");
    }

    // ---- Image packs and the home screen ----------------------------------------------------------
    static inline engine::Event<> OnUpdateRoleMainImgPackList;
    static void UpdateRoleMainImgPackList() {
        SafeInvoke(OnUpdateRoleMainImgPackList, "UpdateRoleMainImgPackList");
    }
    static inline engine::Event<> OnCurrentImgPackDifficultyChangeEvent;
    static void CurrentImgPackDifficultyChangeEvent() {
        SafeInvoke(OnCurrentImgPackDifficultyChangeEvent, "CurrentImgPackDifficultyChangeEvent");
    }
    static inline engine::Event<int> OnClickToSnapEvent;
    static void ClickToSnapEvent(int index) { SafeInvoke(OnClickToSnapEvent, index, "ClickToSnapEvent"); }
    static inline engine::Event<std::string> OnClickToSnapPackageEvent;
    static void ClickToSnapPackageEvent(std::string packageId) {
        SafeInvoke(OnClickToSnapPackageEvent, packageId, "ClickToSnapPackageEvent");
    }
    static inline engine::Event<int> OnSnapEvent;
    static void SnapEvent(int index) { SafeInvoke(OnSnapEvent, index, "SnapEvent"); }
    static inline engine::Event<std::string> OnImgPackUnlockEvent;
    static void ImgPackUnlockEvent(std::string packageId) {
        SafeInvoke(OnImgPackUnlockEvent, packageId, "ImgPackUnlockEvent");
    }
    static inline engine::Event<> OnCurrentImgPackIdChangeEvent;
    static void CurrentImgPackIdChangeEvent() {
        SafeInvoke(OnCurrentImgPackIdChangeEvent, "CurrentImgPackIdChangeEvent");
    }
    static inline engine::Event<> OnCurrentImgPackChapterIndexChangeEvent;
    static void CurrentImgPackChapterIndexChangeEvent() {
        SafeInvoke(OnCurrentImgPackChapterIndexChangeEvent, "CurrentImgPackChapterIndexChangeEvent");
    }
    static inline engine::Event<std::string, std::shared_ptr<ImgPackageItem>>
        OnCurrentImgPackChapterResIndexChangeEvent;
    static void CurrentImgPackChapterResIndexChangeEvent(std::string id,
                                                         std::shared_ptr<ImgPackageItem> imgPackageItem) {
        SafeInvoke(OnCurrentImgPackChapterResIndexChangeEvent, id, imgPackageItem,
                   "CurrentImgPackChapterResIndexChangeEvent");
    }
    static inline engine::Event<std::shared_ptr<ImgPackageData>> OnImagePackageDataHandle;
    static void ImagePackageDataHandle(std::shared_ptr<ImgPackageData> imgPackageData) {
        SafeInvoke(OnImagePackageDataHandle, imgPackageData, "ImagePackageDataHandle");
    }
    static inline engine::Event<int> OnHomeBackgroundChanged;
    static void HomeBackgroundChanged(int homeBGLevelId) {
        SafeInvoke(OnHomeBackgroundChanged, homeBGLevelId, "HomeBackgroundChanged");
    }
    static inline engine::Event<std::string> OnHomeBackgroundChangedPath;
    static void HomeBackgroundChangedPath(std::string path) {
        SafeInvoke(OnHomeBackgroundChangedPath, path, "HomeBackgroundChangedPath");
    }

    // ---- Adverts and store -----------------------------------------------------------------------
    static inline engine::Event<AdStatus> OnAdStatusChangeEvent;
    static void AdStatusChangeEvent(AdStatus adStatus) {
        SafeInvoke(OnAdStatusChangeEvent, adStatus, "AdStatusChangeEvent");
    }
    static inline engine::Event<> OnAdsTimesUpdate;
    static void AdsTimesUpdate() { SafeInvoke(OnAdsTimesUpdate, "AdsTimesUpdate"); }
    static inline engine::Event<int> OnBuyNumChange;
    static void BuyNumChange(int num) { SafeInvoke(OnBuyNumChange, num, "BuyNumChange"); }
    static inline engine::Event<VipLevel> OnActiveVip;
    // Raises, then refreshes the analytics super properties, with or without subscribers.
    static void ActiveVip(VipLevel vipLevel);

    // ---- Assets, player level and user actions ----------------------------------------------------
    static inline engine::Event<> OnCheckUserAssetsServiceExpireEvent;
    static void CheckUserAssetsServiceExpireEvent() {
        SafeInvoke(OnCheckUserAssetsServiceExpireEvent, "CheckUserAssetsServiceExpireEvent");
    }
    static inline engine::Event<ServiceType> OnUserAssetsServiceExpireEvent;
    // Raises, then refreshes the analytics super properties, with or without subscribers.
    static void UserAssetsServiceExpireEvent(ServiceType serviceType);
    static inline engine::Event<UserLevelUpgradeType> OnUserLevelUpgradeEvent;
    // Raises, then refreshes the analytics super properties, with or without subscribers.
    static void UserLevelUpgradeEvent(UserLevelUpgradeType upgradeType);
    static inline engine::Event<RoleHeartbeatLevelUpgradeType, std::string> OnRoleHeartbeatLevelUpgradeEvent;
    static void RoleHeartbeatLevelUpgradeEvent(RoleHeartbeatLevelUpgradeType upgradeType,
                                               std::string roleId) {
        SafeInvoke(OnRoleHeartbeatLevelUpgradeEvent, upgradeType, roleId, "RoleHeartbeatLevelUpgradeEvent");
    }
    static inline engine::Event<UserLevelUpgradeType, bool, int> OnUserLevelUpgradeViewEvent;
    static void UserLevelUpgradeViewEvent(UserLevelUpgradeType upgradeType, bool isUpgradeSuccess,
                                          int level) {
        SafeInvoke(OnUserLevelUpgradeViewEvent, upgradeType, isUpgradeSuccess, level,
                   "UserLevelUpgradeViewEvent");
    }
    static inline engine::Event<RoleHeartbeatLevelUpgradeType, bool, int>
        OnRoleHeartbeatLevelUpgradeViewEvent;
    static void RoleHeartbeatLevelUpgradeViewEvent(RoleHeartbeatLevelUpgradeType upgradeType,
                                                   bool isUpgradeSuccess, int level) {
        SafeInvoke(OnRoleHeartbeatLevelUpgradeViewEvent, upgradeType, isUpgradeSuccess, level,
                   "RoleHeartbeatLevelUpgradeViewEvent");
    }
    static inline engine::Event<UserActionsType, engine::Decimal, std::string, std::string, bool>
        OnUserActionsEvent;
    static void UserActionsEvent(UserActionsType userActionsType, engine::Decimal count, std::string key,
                                 std::string keyValue, bool isSendUnlockEvent) {
        SafeInvoke(OnUserActionsEvent, userActionsType, count, key, keyValue, isSendUnlockEvent,
                   "UserActionsEvent");
    }
    static inline engine::Event<> OnIntegrateUserActionsDataEvent;
    static void IntegrateUserActionsDataEvent() {
        SafeInvoke(OnIntegrateUserActionsDataEvent, "IntegrateUserActionsDataEvent");
    }
    static inline engine::Event<> OnUnlockEvent;
    static void UnlockEvent() { SafeInvoke(OnUnlockEvent, "UnlockEvent"); }
    static inline engine::Event<QvbIds, std::map<std::string, engine::json::Json>> OnReportTrackingPointEvent;
    static void ReportTrackingPointEvent(QvbIds qvbIds,
                                         std::map<std::string, engine::json::Json> trackingPointData) {
        SafeInvoke(OnReportTrackingPointEvent, qvbIds, trackingPointData, "ReportTrackingPointEvent");
    }
    static inline engine::Event<int, std::string, std::string> OnUserRoleShardUpdate;
    static void UserRoleShardUpdate(int amountChanged, std::string roleId, std::string eventName) {
        SafeInvoke(OnUserRoleShardUpdate, amountChanged, roleId, eventName, "UserRoleShardUpdate");
    }
    static inline engine::Event<int, CURRENCY, std::string> OnUserAssetsCurrencyUpdate;
    // Raises, then refreshes the analytics super properties, with or without subscribers.
    static void UserAssetsCurrencyUpdate(int amountChanged, CURRENCY currency, std::string eventName);
    static inline engine::Event<int, std::string> OnTicketUpdate;
    static void TicketUpdate(int number, std::string eventName) {
        SafeInvoke(OnTicketUpdate, number, eventName, "TicketUpdate");
    }
    static inline engine::Event<int, std::string, std::string> OnItemUpdate;
    static void ItemUpdate(int number, std::string itemName, std::string eventName) {
        SafeInvoke(OnItemUpdate, number, itemName, eventName, "ItemUpdate");
    }
    static inline engine::Event<int, std::string> OnEnergyUpdate;
    // Raises, then refreshes the analytics super properties, with or without subscribers.
    static void EnergyUpdate(int amountChange, std::string stage);
    static inline engine::Event<int, int, bool> OnElementUpgradeComplete;
    static void ElementUpgradeComplete(int elementId, int upgradeLevel, bool isToStore) {
        SafeInvoke(OnElementUpgradeComplete, elementId, upgradeLevel, isToStore, "ElementUpgradeComplete");
    }
    static inline engine::Event<LAYERS, LAYERS, bool, std::string> OnPageToldPage;
    // Raises when subscribed; without subscribers only a warning line.
    static void PageToldPage(LAYERS layerSay, LAYERS layerDo, bool openOrClose, std::string info);

    // ---- Level start, clock, progress and end -----------------------------------------------------
    static inline engine::Event<> OnAfterSceneLoading;
    static void AfterSceneLoading() { SafeInvoke(OnAfterSceneLoading, "AfterSceneLoading"); }
    // The level clock is paused per owner (a panel, a store screen): it runs again only when the last
    // owner resumes, so closing a store opened from the revive panel leaves the clock paused under it.
    // OnPauseClock is raised when the first owner pauses, OnResumeClock when the last one resumes (and
    // on a resume while nobody holds a pause, which restarts a clock that stopped itself).
    static inline engine::Event<> OnPauseClock;
    static void PauseClock(const void* owner);
    static inline engine::Event<> OnResumeClock;
    static void ResumeClock(const void* owner);
    [[nodiscard]] static bool ClockPaused() { return !clockPauseOwners_.empty(); }
    // Forgets every owner's pause without raising anything (a new level's start).
    static void ClearClockPauses() { clockPauseOwners_.clear(); }
    static inline engine::Event<bool> OnGameOver;
    // Marks the play state failed, raises, then sends the failed-level analytics record in its own
    // guard; the first and last steps run with or without subscribers.
    static void GameOver(bool isFinal);
    static inline engine::Event<LevelCompleteStatus> OnGameComplete;
    static void GameComplete(LevelCompleteStatus status) {
        SafeInvoke(OnGameComplete, status, "GameComplete");
    }
    static inline engine::Event<> OnProcessDone;
    static void ProcessDone() { SafeInvoke(OnProcessDone, "ProcessDone"); }
    static inline engine::Event<bool, int> OnAutoSlideInAndOut;
    static void TriggerAutoSlideInAndOut(bool isSlideIn, int autoSlideScene) {
        SafeInvoke(OnAutoSlideInAndOut, isSlideIn, autoSlideScene, "TriggerAutoSlideInAndOut");
    }
    static inline engine::Event<> OnStarProcessBegin;
    // Logs its line, then raises.
    static void StarProcessBegin();
    static inline engine::Event<float> OnPercentChanged;
    static void PercentChanged(float percent) { SafeInvoke(OnPercentChanged, percent, "PercentChanged"); }
    static inline engine::Event<bool> GameIsInDanger;
    static void TriggerGameIsInDanger(bool v) { SafeInvoke(GameIsInDanger, v, "TriggerGameIsInDanger"); }
    static inline engine::Event<> OnUpdateUI;
    static void UpdateUI() { SafeInvoke(OnUpdateUI, "UpdateUI"); }
    static inline engine::Event<int> OnGameCompleteElementToCurrency;
    static void GameCompleteElementToCurrency(int amountChanged) {
        SafeInvoke(OnGameCompleteElementToCurrency, amountChanged, "GameCompleteElementToCurrency");
    }
    static inline engine::Event<> OnGupdate;
    static void Gupdate() { SafeInvoke(OnGupdate, "Gupdate"); }
    static inline engine::Event<> OnMupdate;
    static void Mupdate() { SafeInvoke(OnMupdate, "Mupdate"); }
    static inline engine::Event<float> OnProbabilityUpdate;
    static void ProbabilityUpdate(float amount) {
        SafeInvoke(OnProbabilityUpdate, amount, "ProbabilityUpdate");
    }

    // ---- Picking, dock and tools ------------------------------------------------------------------
    static inline engine::Event<Object*> OnObjectClicked;
    // Swallowed when the tutorial does not allow this gift now; otherwise raised.
    static void ObjectClicked(Object* clickedObject);
    // Nothing raises it.
    static inline engine::Event<engine::GameObject*> OnMainSceneObjectClicked;
    static inline engine::Event<int> OnEliminate;
    static void Eliminate(int itemID) { SafeInvoke(OnEliminate, itemID, "Eliminate"); }
    static inline engine::Event<int, int, std::shared_ptr<GiftScoreCue>> OnUnlimitedEliminate;
    static void UnlimitedEliminate(int id, int count, std::shared_ptr<GiftScoreCue> feedback) {
        SafeInvoke(OnUnlimitedEliminate, id, count, feedback, "UnlimitedEliminate");
    }
    static inline engine::Event<> OnAfterFunction1Clicked;
    static void AfterFunction1Clicked() { SafeInvoke(OnAfterFunction1Clicked, "AfterFunction1Clicked"); }
    static inline engine::FuncEvent<bool> OnFunction1Clicked;
    [[nodiscard]] static bool Function1Clicked() {
        return SafeInvoke(OnFunction1Clicked, "Function1Clicked");
    }
    static inline engine::FuncEvent<bool> OnFunction2Clicked;
    [[nodiscard]] static bool Function2Clicked() {
        return SafeInvoke(OnFunction2Clicked, "Function2Clicked");
    }
    static inline engine::Event<> OnFunction3Clicked;
    static void Function3Clicked() { SafeInvoke(OnFunction3Clicked, "Function3Clicked"); }
    static inline engine::Event<> OnFunction4Clicked;
    static void Function4Clicked() { SafeInvoke(OnFunction4Clicked, "Function4Clicked"); }
    static inline engine::Event<> OnCurrencyClicked;
    static void CurrencyClicked() { SafeInvoke(OnCurrencyClicked, "CurrencyClicked"); }
    static inline engine::Event<> OnAdClicked;
    static void AdClicked() { SafeInvoke(OnAdClicked, "AdClicked"); }
    static inline engine::Event<int> OnComboMade;
    static void ComboMade(int comboCount) { SafeInvoke(OnComboMade, comboCount, "ComboMade"); }
    static inline engine::Event<int> OnScoreChanged;
    static void ScoreChanged(int newScore) { SafeInvoke(OnScoreChanged, newScore, "ScoreChanged"); }

  private:
    template <class... Args, class Tuple, std::size_t... I>
    static void InvokeEach(const engine::Event<Args...>& event, std::string_view eventName, const Tuple& all,
                           std::index_sequence<I...>) {
        auto list = event.Snapshot();
        if (!list) return;
        for (const auto& handler : *list) {
            try {
                handler(std::get<I>(all)...);
            } catch (...) {
                LogSubscriberException(eventName, handler, std::current_exception());
            }
        }
    }

    static inline InitialGameLoadState currentInitialGameLoadState_ = InitialGameLoadState::Loading;
    static inline std::set<const void*> clockPauseOwners_;
};

}  // namespace game
