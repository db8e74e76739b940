/*
 * Loads the player's data and the game's configuration during boot. BootLoadGameDataAsync runs
 * BeforeData first, then awaits the configuration step and the chapter packages step, each mapped
 * onto its own share of one progress bar, and then brings up the content catalogues that depend on
 * them. IsInited turns true only at the very end, and AwaitInit lets other code wait for that.
 * Tests can replace either step.
 */
#include "game/Boot/SBootLoader.h"

#include "game/ChapterPackages/ChapterPackagesManager.h"
#include "game/ChapterPackages/FileCacheManager.h"
#include "game/Roles/RoleAvatarFiles.h"
#include "game/Config/AppSettings.h"
#include "game/Config/ConfigLoadException.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Core/AnalyticsDeviceId.h"
#include "game/Core/DevToolsGate.h"
#include "game/Core/UserGameDataController.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/EventDataNoti.h"
#include "game/Gifts/PreviewItemManager.h"
#include "game/Level/Gifts/GiftAddressableManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/LiveFeatures/ActivitysAddressableManager.h"
#include "game/LiveFeatures/BizEventControllerAddressableManager.h"
#include "game/LiveFeatures/BizEventEnterAddressableManager.h"
#include "game/Roles/DialogueAddressableManager.h"
#include "game/Roles/RoleAddressableManager.h"
#include "game/Store/GamePlayActionBIManager.h"
#include "game/Store/QvbPublisher.h"
#include "platform/errorreport/ErrorReporter.h"

#include "engine/async/Async.h"
#include "engine/log/Debug.h"

#include <chrono>

namespace game {

namespace {

// Null means the real manager is used. The pointers are not owned, so a replacement must outlive
// the boot, and passing null to the setter restores the default.
IBootLoadable* configurationStep = nullptr;
IBootLoadable* chapterPackagesStep = nullptr;

// An id that is missing or fails to load becomes an empty string, so analytics trouble cannot stop
// the boot.
std::string BiDeviceId() {
    try {
        return AnalyticsDeviceId::Get().value_or("");
    } catch (...) {
        engine::Debug::LogError("[SBootLoader] Failed to get BI device ID: " +
                                engine::DescribeException(std::current_exception()));
        return "";
    }
}

const char* BoolText(bool value) {
    return value ? "true" : "false";
}

}  // namespace

void SBootLoader::SetConfigurationStepForTesting(IBootLoadable* step) {
    configurationStep = step;
}

void SBootLoader::SetChapterPackagesStepForTesting(IBootLoadable* step) {
    chapterPackagesStep = step;
}

// Locale, file cache and user data are set up in this order before anything is awaited. The user
// data has to be initialised before GetUserData is read for the reporter's user id.
void SBootLoader::BeforeData() {
    LocaleManager::Initialize();
    LocaleManager::Setup();
    FileCacheManager::Instance()->Initialize();
    RoleAvatarFiles::WriteBuiltinAvatars();
    UserGameDataController::InitUserGameData();
    std::string deviceId = BiDeviceId();
    auto user = UserGameDataController::GetUserData();
    // Empty both when there is no user and when the user has no id yet.
    std::string userId = user ? user->Id.value_or("") : std::string();

    // The id goes to the error reporter's scope, not to the log (read by people who need not know it).
    engine::Debug::Log(std::string("[SBootLoader] Current user ID: ") +
                       (userId.empty() ? "(none)" : "<redacted>"));
    platform::ErrorReporter::SetUser(platform::ErrorReportUser{userId});
    platform::ErrorReporter::SetTag("bi_device_id", deviceId);
    DevToolsGate* debug = DevToolsGate::Current();
    // Without a gate the tag is "false".
    platform::ErrorReporter::SetTag("Debug", BoolText(debug && debug->IsDebug()));
    platform::ErrorReporter::SetTag("Dev", BoolText(AppSettings::IsDev()));
    platform::ErrorReporter::SetTag("N", BoolText(ConfigurationManager::Instance()->GetISB()));
}

engine::Task<bool> SBootLoader::BootLoadGameDataAsync(IBootLoadable::ProgressSink onProgress) {
    // Refers to onProgress, which lives in this coroutine's frame. The sinks below carry copies of
    // this lambda and with them the reference, so a step must not call its sink after this
    // coroutine has finished.
    auto report = [&onProgress](float progress, const std::string& message) {
        if (onProgress) onProgress(progress, message);
    };
    auto start = std::chrono::steady_clock::now();
    BeforeData();
    report(0.05f, ProgressMessage);
    GamePlayActionBIManager::Instance()->StartGameSession();
    // Stays false through every early exit below, so a failed or repeated boot keeps AwaitInit
    // waiting.
    IsInited = false;
    // Listens from here on and across scenes, so that the actions of the configuration's grants and
    // the Login after the home scene are recorded.
    EventDataNoti::Instance();

    IBootLoadable* configuration = configurationStep ? configurationStep : ConfigurationManager::Instance();
    IBootLoadable::ProgressSink configProgress = [report](float p, const std::string& message) {
        // Maps the step's 0 to 1 onto 0.05 to 0.55: at 0.4 the bar shows 0.25.
        report(0.05f + 0.5f * p, message);
    };
    engine::Task<bool> configTask = configuration->LoadOnBootAsync(configProgress);
    bool configured = co_await configTask;
    // An answer of false ends the boot quietly with false. An exception from the configuration
    // step is outside the try block and reaches the caller unwrapped.
    if (!configured) co_return false;
    report(0.55f, ProgressMessage);

    try {
        IBootLoadable* packages =
            chapterPackagesStep ? chapterPackagesStep : ChapterPackagesManager::Instance();
        IBootLoadable::ProgressSink packagesProgress = [report](float p, const std::string& message) {
            // Maps 0 to 1 onto 0.55 to 0.95, so halfway shows 0.75; the last 0.05 is added once
            // the catalogues below are up.
            report(0.55f + 0.4f * p, message);
        };
        engine::Task<bool> packagesTask = packages->LoadOnBootAsync(packagesProgress);
        // A false answer is accepted and the boot goes on; only an exception from the packages
        // step stops it.
        [[maybe_unused]] bool loaded = co_await packagesTask;
        UserAssetsController::Init();
        // The gift and role catalogues load their records once the content update (next) succeeds;
        // the previews read the whole gift list, which the configuration now holds.
        GiftAddressableManager::Instance();
        // These Instance calls are made for their effect and the returned pointers are dropped, so
        // removing one as unused would change the boot.
        RoleAddressableManager::Instance();
        // The business events' records, then the dialogues, which wait for them and their pictures.
        BizEventEnterAddressableManager::Instance();
        BizEventControllerAddressableManager::Instance();
        // The festival activities, each with the player's progress record.
        ActivitysAddressableManager::Instance();
        DialogueAddressableManager::Instance();
        PreviewItemManager::Instance();
        report(1.0f, ProgressMessage);
    } catch (...) {
        std::exception_ptr inner = std::current_exception();
        engine::Debug::LogError("[SBootLoader] Post-config initialization failed: " +
                                engine::DescribeException(inner));
        // Any failure after the configuration reaches the caller as one type, with the original
        // kept inside as its cause.
        throw ConfigLoadException(ConfigLoadException::ErrorType::DataError, "Failed to initialize game data",
                                  inner);
    }

    // Covers everything since the start, BeforeData and the awaited steps included. The steady
    // clock keeps the figure right if the device's time is changed meanwhile.
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    QvbPublisher::PublishEvent(QvbLogInfoData("LoadGameTimes", "LoadGameTimes", ms));
    // Last on purpose: waiters in AwaitInit may go on as soon as they see it.
    IsInited = true;
    co_return true;
}

// Returns at once when the data is already loaded, otherwise looks again every 0.1 seconds. It has
// no limit and does not report a failed boot; it goes on waiting until a later one succeeds.
engine::Task<void> SBootLoader::AwaitInit() {
    while (!IsInited) co_await engine::Delay(0.1);
}

}  // namespace game
