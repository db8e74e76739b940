/*
 * Gets records whose write failed onto the disk. Install registers one save function per key with
 * UnsavedRecords, then a frame hook and the scene and exit events all lead into Retry, which first
 * finishes claim undos and then has the listed keys saved again. The toast runs beside this: the
 * first-failure callback raises a flag, and each frame tries to show the toast until it appears or
 * nothing is left to save. The timer, hook id and flag are shared file-level state, which Install
 * resets for the new runtime.
 */
#include "game/Boot/SaveRetry.h"

#include "game/Core/ClaimJournal.h"
#include "game/Core/LocalKeyData.h"
#include "game/Core/PlayerGameDataManager.h"
#include "game/Core/UnsavedRecords.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Economy/UserOpenBoxManager.h"
#include "game/Gifts/LocalUserLevelManager.h"
#include "game/Gifts/UserElementManager.h"
#include "game/ImagePacks/LocalHeartbeatLevelManager.h"
#include "game/ImagePacks/UserImagePackGameManager.h"
#include "game/ImagePacks/UserImagePackManager.h"
#include "game/Level/Director/LevelPayDue.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/LiveFeatures/PuzzleDataManager.h"
#include "game/LiveFeatures/SignInController.h"
#include "game/LiveFeatures/UserLocalChestDataManager.h"
#include "game/LiveFeatures/UserActionsManager.h"
#include "game/LiveFeatures/UserActivityManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/Store/AFManager.h"
#include "game/Store/RewardedAdGrants.h"
#include "game/Store/ShopManager.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

namespace {

// Real seconds since the last timed try. Tries at a scene change or at exit leave it alone, so
// they don't shift the timed ones.
double g_sinceTry = 0.0;
// Id of the frame hook of the last Install; negative means none was added yet.
int g_frameHook = -1;
// The toast of a failure that came while no scene could show it (the boot's "Loading").
bool g_toastOwed = false;

// The scene and exit notices outlive a runtime (tests run many in one process): they act only while
// this runtime's install stands.
bool Installed() {
    // The id stays set after its runtime has ended, so the current runtime is asked whether it
    // still holds that hook.
    return g_frameHook >= 0 && engine::Runtime::HasFrameHook(g_frameHook);
}

// A claim whose undo could not put its records back (the disk was full) left its journal: putting them
// back now finishes the undo, and claims and the writes of those records run again. Only this run's
// undos: a journal of an earlier run that stayed is never applied over the play since.
void FinishUndo() {
    // An open claim is still working with its records, so the undo waits for a later try. Retry
    // goes on to the unsaved records either way.
    if (ClaimJournal::InClaim()) return;
    (void)ClaimJournal::FinishUndos();
}

// The text in `when` only tells the log what set off the try.
void Retry(const char* when) {
    if (!Installed()) return;
    // Comes before the check for an empty list, so a pending undo is finished even when no record
    // waits for a save.
    FinishUndo();
    if (UnsavedRecords::Keys().empty()) return;
    // The count is of records that failed again; they are tried once more at the next call.
    const std::size_t left = UnsavedRecords::Retry();
    if (left > 0)
        engine::Debug::LogWarning(fmt::format("[SaveRetry] {} record(s) still not saved ({})", left, when));
}

// Shown on the first scene with a toast column; dropped if everything was saved meanwhile.
void ShowToastWhenPossible() {
    // Called on every frame, so the usual case of no toast owed leaves at once.
    if (!g_toastOwed) return;
    if (UnsavedRecords::Keys().empty()) {
        g_toastOwed = false;
        return;
    }
    // Without a manager that has both its template and its parent, the flag stays raised and the
    // next frame looks again.
    ToastsManager* toasts = ToastsManager::Existing();
    if (!toasts || !toasts->toastItemTemplate || !toasts->toastItemParent) return;
    // Lowered before showing, so one raised flag gives one toast.
    g_toastOwed = false;
    toasts->Show(LocaleManager::Text(SaveRetry::kToastKey), ToastType::Warning, toasts->defaultShowDuration);
}

// The toast is looked at on each frame, the saves only once per interval.
void EveryFrame() {
    ShowToastWhenPossible();
    // Unscaled time keeps the tries coming while the game's time scale is zero or slowed.
    g_sinceTry += engine::Time::unscaledDeltaTime();
    if (g_sinceTry < SaveRetry::kIntervalSeconds) return;
    // Set to zero rather than reduced by the interval, so a single frame of 10 seconds causes one
    // try and not three in a row.
    g_sinceTry = 0.0;
    Retry("every few seconds");
}

void OnSceneLoaded(engine::Scene*, engine::LoadSceneMode) {
    Retry("at a scene change");
}

// The last try of the run: a record that fails here has no later call to save it.
void OnQuitting() {
    Retry("at exit");
}

}  // namespace

// Registering runs none of the save functions. Each lambda reaches for its manager only when
// called, so the managers need not be loaded yet. A new save key needs a line here to be retried
// by this class.
void SaveRetry::RegisterOwners() {
    using Keys = LocalUserSGFKey;
    // The parameter is a plain function pointer, so these lambdas can't capture anything. The bool
    // they pass on is the result of the save.
    auto own = [](const char* key, bool (*save)()) { UnsavedRecords::SetResaver(key, save); };
    own(Keys::LocalUserImagePackGameDatas_SGFkey,
        [] { return UserImagePackGameManager::Instance().SaveUserImagePackGameDatas(); });
    own(Keys::LocalUserImagePackGameCharacterIllustrationDatas_SGFkey, [] {
        return UserImagePackGameManager::Instance().SaveUserImagePackGameCharacterIllustrationDatas();
    });
    own(Keys::LocalUserRoleOrThemeGameDatas_SGFkey,
        [] { return UserImagePackGameManager::Instance().SaveUserRoleOrThemeGameDatas(); });
    own(Keys::LocalUserCharacterIllustrationDatas_SGFkey,
        [] { return UserImagePackGameManager::Instance().SaveCharacterIllustrationDatas(); });
    own(Keys::LocalUserCharacterPhotoDatas_SGFkey,
        [] { return UserImagePackGameManager::Instance().SaveCharacterPhotoDatas(); });
    own(Keys::LocalUserElementData_SGFkey,
        [] { return UserElementManager::Instance().SaveUserElementDatas(); });
    own(Keys::LocalUserLevelDatas_SGFkey,
        [] { return LocalUserLevelManager::Instance().SaveUserLevelDatas(); });
    own(Keys::LocalUserBizEventEnterDatas_SGFkey,
        [] { return BizEventController::SaveUserBizEventEnters(); });
    own(Keys::LocalUserBizEventDatas_SGFkey, [] { return BizEventController::SaveUserBizEventDatas(); });
    own(Keys::LocalUserActivityDatas_SGFkey,
        [] { return UserActivityManager::Instance().SaveUserActivityEventData(); });
    own(PuzzleDataManager::kSaveKey, [] { return PuzzleDataManager::Save(); });
    own(Keys::LocalUserImagePackDatas_SGFkey,
        [] { return UserImagePackManager::Instance().SaveUserImagePackDatas(); });
    own(Keys::LocalUserActionsDatas_SGFkey,
        [] { return UserActionsManager::Instance().SaveUserActionsDatas(); });
    own(Keys::LocalUserSignInDatas_SGFkey, [] { return SignInController::SaveUserSignIn(); });
    own(Keys::LocalUserFreeCheckDatas_SGFkey, [] { return UserLocalChestDataManager::SaveUserChestData(); });
    own(Keys::LocalUserHeartbeatLevelDatas_SGFkey,
        [] { return LocalHeartbeatLevelManager::Instance().SaveHeartbeatLevelDatas(); });
    own(Keys::LocalUserAssetsRoleShardsDatas_SGFkey,
        [] { return UserAssetsManager::Instance().SaveUserAssetsRoleShardsDatas(); });
    own(Keys::LocalUserAssetsItemDatas_SGFkey,
        [] { return UserAssetsManager::Instance().SaveUserAssetsItemDatas(); });
    own(Keys::LocalUserAssetsServiceDatas_SGFkey,
        [] { return UserAssetsManager::Instance().SaveUserAssetsServiceDatas(); });
    own(Keys::LocalUserCurrencyDatas_SGFkey,
        [] { return UserAssetsManager::Instance().SaveUserAssetsCurrencyDatas(); });
    own(Keys::LocalUserPrivilegeDatas_SGFkey,
        [] { return UserAssetsManager::Instance().SaveUserAssetsPrivilegeDatas(); });
    own(Keys::LocalUserEnergyDatas_SGFkey,
        [] { return UserAssetsManager::Instance().SaveUserAssetsEnergyDatas(); });
    own(Keys::LocalUserAssetsBoxDatas_SGFkey,
        [] { return UserAssetsManager::Instance().SaveUserAssetsBoxDatas(); });
    own(Keys::LocalUserOpenBoxDatas_SGFkey,
        [] { return UserOpenBoxManager::Instance().SaveUserOpenBoxDatas(); });
    own(Keys::LocalUserLevelPayDueDatas_SGFkey, [] { return LevelPayDue::SaveDues(); });
    own(Keys::LocalUserRewardedAdGrants_SGFkey, [] { return RewardedAdGrants::SaveGrants(); });
    own(Keys::LocalUserShopDeliveries_SGFkey, [] { return ShopManager::SaveDeliveries(); });
    own(LocalKeyData::UserGameData, [] { return PlayerGameDataManager::Instance().SaveUserGameData(); });
    own(LocalKeyData::UserData, [] { return PlayerGameDataManager::Instance().SaveUserData(); });
    own(LocalKeyData::AFLocalData, [] { return AFManager::SaveAfLocalData(); });
}

void SaveRetry::Install() {
    RegisterOwners();
    // This callback stays registered beyond the runtime, hence the same check as in Retry.
    UnsavedRecords::SetOnFirstUnsaved([] {
        if (!Installed()) return;
        g_toastOwed = true;
        // Tried at once, so a scene that can show toasts does so without waiting for the frame
        // hook.
        ShowToastWhenPossible();
    });
    // Clears what an earlier runtime in the same process may have left in the timer and the flag.
    g_sinceTry = 0.0;
    g_toastOwed = false;
    // The id kept here is what Installed checks; from this line on the retries are live.
    g_frameHook = engine::Runtime::AddFrameHook(engine::Runtime::FramePhase::AfterLateUpdate, EveryFrame);
    using SceneLoaded = engine::Delegate<void(engine::Scene*, engine::LoadSceneMode)>;
    // Removing the handler first means a repeated Install leaves one subscription, not one more
    // each time, which would run Retry several times per scene.
    engine::SceneManager::sceneLoaded.Unsubscribe(SceneLoaded::Bind<&OnSceneLoaded>());
    engine::SceneManager::sceneLoaded.Subscribe(SceneLoaded::Bind<&OnSceneLoaded>());
    using Quitting = engine::Delegate<void()>;
    // Same pairing as for the scene event: one exit try, however often Install has run.
    engine::Application::quitting.Unsubscribe(Quitting::Bind<&OnQuitting>());
    engine::Application::quitting.Subscribe(Quitting::Bind<&OnQuitting>());
}

}  // namespace game
