#include "game/GameMain.h"

#include "game/Gifts/FunctionIcons.h"

#include "game/Audio/SoundSetup.h"
#include "game/Boot/BootScenes.h"
#include "game/Boot/SaveRetry.h"
#include "game/Boot/ServiceInstalls.h"
#include "game/Boot/StartLoading.h"
#include "game/Config/RemoteConfigBoot.h"
#include "game/Core/ContentLoaders.h"
#include "game/DevTools/DebugManager.h"
#include "game/DevTools/DevScenes.h"
#include "game/DevTools/IOSPowerStateBridge.h"
#include "game/DevTools/LevelAutoplay.h"
#include "game/DevTools/MobilePerformanceLauncher.h"
#include "game/DevTools/LevelTapper.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/OpenBoxView.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Gifts/FunctionIcons.h"
#include "game/Level/Director/GameScene.h"
#include "game/Level/Director/LevelContent.h"
#include "game/Level/Panels/GameoverPanel.h"
#include "game/Level/Panels/PurchasePanel.h"
#include "game/LiveFeatures/ActivitysAddressableManager.h"
#include "game/LiveFeatures/BizEventContent.h"
#include "game/LiveFeatures/ChestItem.h"
#include "game/LiveFeatures/PuzzleDataManager.h"
#include "game/LiveFeatures/SignIn.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Onboarding/OnboardingGrowth.h"
#include "game/Onboarding/OnboardingRewardJournal.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/Onboarding/OnboardingView.h"
#include "game/Roles/RoleContent.h"
#include "game/Store/AFSDK.h"
#include "game/Store/ATAdManager.h"
#include "game/Store/AppCycleManager.h"
#include "game/Store/AdsRuleManager.h"
#include "game/Store/HeartStoreLayer.h"
#include "game/Store/PanelSlotManager.h"
#include "game/Store/RewardedAdGrants.h"
#include "game/Store/ShopManager.h"
#include "game/Store/StoreScreens.h"
#include "game/Home/HomeShell.h"
#include "game/Home/MainMenu.h"

#include "engine/core/Runtime.h"
#include "engine/log/Debug.h"

namespace game {

namespace {
std::string g_firstScene = "Loading";

// Every kind of advert grant, each registered by its owner.
void RegisterAdvertGrants() {
    GameoverPanel::RegisterAdvertGrant();
    PurchasePanel::RegisterAdvertGrant();
    OpenBoxView::RegisterAdvertGrant();
    SignIn::RegisterAdvertGrant();
    ChestItem::RegisterAdvertGrant();
    PuzzleDataManager::RegisterAdvertGrant();
    HeartStoreLayer::RegisterAdvertGrant();
    PanelSlotManager::RegisterAdvertGrant();
}
}  // namespace

engine::WindowHooks Install(const GameOptions& options) {
    g_firstScene = "Loading";
    DebugManager::toolsRequested = options.devTools;
    if (options.devTools && !DebugManager::DebugToolsEnabled)
        engine::Debug::LogWarning("[DebugManager] This build has no developer tools (ZEPHRIN_DEBUG_TOOLS)");
    DevScenes::Register();
    if (options.devScene) {
        if (std::optional<std::string> scene = DevScenes::FirstSceneFor(*options.devScene))
            g_firstScene = *scene;
    }
    RemoteConfigBoot::Install(options.servicesUrl);
    StartLoading::SetQuitOnFailure(options.quitOnBootFailure);
    StartLoading::SetLevelAfterBoot(options.levelPack);
    StartLoading::SetChallengeAfterBoot(options.challenge);
    LevelTapper::Install(options.levelTaps);
    if (options.autoplay) {
        LevelAutoplay::Options autoplay;
        autoplay.enabled = true;
        if (options.autoplayWindowed) autoplay.tapInterval = 1.0f;
        autoplay.idleRealSeconds = 3.0f;
        autoplay.stallRealSeconds = 20.0f;
        autoplay.stayAfterResult = options.autoplayStayOnResult;
        autoplay.challenge = options.challenge;
        autoplay.challengeSeconds = options.challengeSeconds;
        autoplay.giveUp = options.autoplayGiveUp;
        autoplay.fromHome = !options.levelPack && !options.challenge;
        LevelAutoplay::Install(autoplay);
    }
    engine::Runtime::AddStartupHook(engine::Runtime::StartupPhase::BeforeSceneLoad, [] {
        // First of all: a claim that a stop interrupted is put back before any save data is read.
        UserAssetsClaimJournal::Recover();
        OnboardingRewardJournal::Recover();
        OnboardingGrowth::Reset();
        OnboardingFailureGrowth::Reset();
        // Then what a watched advert earned before a stop, once the configuration is ready.
        RegisterAdvertGrants();
        RewardedAdGrants::InstallRecovery();
        // And the purchases paid before a stop that were not delivered (or not acknowledged).
        ShopManager::InstallRecovery();
        SaveRetry::Install();
        RewardPresentation::Reset();  // no batch survives from an earlier run of the process
        GameplayPause::Reset();       // nor a pause owner
        ContentLoaders::RegisterDefaults();
        LevelContent::Install();
        RoleContent::Install();
        BizEventContent::Install();
        ActivitysAddressableManager::InstallContent();
        ServiceInstalls::Install();
        SoundSetup::Install();
        // The presets before the panel, whose frame-rate default is the preset's.
        Corvanta::Tools::IOSPowerStateBridge::Instance();
        MobilePerformanceLauncher::CreateAtBoot();
        DebugManager::CreateAtBoot();
        InstallHomeServices();
        RegisterTemporaryGemStoreTemplate();
        RegisterFunctionIconTemplates();
    });
    engine::Runtime::AddStartupHook(engine::Runtime::StartupPhase::AfterSceneLoad, [] {
        // After the first scene's load, which would otherwise drop the panel as a scene change does.
        if (g_firstScene == "Loading") DebugManager::StartTools();
        // The tutorial's guide overlay, built by the runner the first time a lesson shows.
        OnboardingRunner::SetOverlayFactory(&OnboardingView::Factory);
        OnboardingRunner::Ensure();
        // The advert SDK starts on its own persistent object, 5.5 s after launch.
        AdsRuleManager::Start();
        ATAdManager::CreateAtBoot();
        // The life-cycle watcher and the attribution listener, each on a persistent object.
        AppCycleManager::CreateAtBoot();
        AFSDK::CreateAtBoot();
    });
    BootScenes::Register();
    GameScene::Register();
    InstallHomeScenes();
    MainMenu::Register();
    return {};
}

const char* FirstScene() {
    return g_firstScene.c_str();
}

std::optional<std::string> BootFailure() {
    return StartLoading::LastFailure();
}

std::optional<int> RequestedExitCode() {
    if (!LevelAutoplay::Installed()) return std::nullopt;
    LevelAutoplay::FinishRun();
    return LevelAutoplay::ExitCode();
}

}  // namespace game
