/*
 * Points remote content at the package URL and brings it up to date before the game starts.
 * StartAssetsUpdate numbers the run, installs the location hook through Setup, then races
 * RunUpdate against a real-time limit. RunUpdate checks the catalogues, applies the changed ones
 * and downloads the preload label through HotUpdateManager. Success is marked by StartAssetsUpdate
 * alone, while a failure is marked wherever it is noticed. The run number is compared before each
 * status write after an await, so an overtaken run leaves the newer run's state untouched.
 */
#include "game/Boot/AssetsUpdater.h"

#include "game/Network/MediaUrlPolicy.h"

#include "engine/async/Async.h"
#include "engine/content/ContentSystem.h"
#include "engine/log/Debug.h"
#include "engine/object/Exceptions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace game {

std::string AssetsUpdater::pkgurl;

namespace {

// Each StartAssetsUpdate is one run; a run overtaken by a newer one (a retried boot) neither calls
// back into the boot scene nor writes the status any more.
int g_currentRun = 0;

// Looks at the first four letters only, in any case, so "https" and "HTTP" both match, and so
// would a local id that happened to begin with them.
bool StartsWithHttp(const std::string& id) {
    if (id.size() < 4) return false;
    std::string head = id.substr(0, 4);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head == "http";
}

}  // namespace

// Ids that are not remote come back unchanged. For a remote id the folders are dropped: with a
// base ending in "/pkg//", an id ending in "/a/b.bundle" becomes the base ending in
// "/pkg/b.bundle". Two remote files with the same name in different folders therefore map to one
// location.
std::string AssetsUpdater::TransformInternalId(const std::string& id) {
    if (!StartsWithHttp(id)) return id;
    std::string base = pkgurl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    auto slash = id.find_last_of('/');
    std::string file = slash == std::string::npos ? id : id.substr(slash + 1);
    return base + "/" + file;
}

// A failure to install either hook is logged and goes no further, so the caller carries on with
// the update.
void AssetsUpdater::Setup() {
    try {
        engine::ContentSystem::SetInternalIdTransform(
            [](const engine::ContentLocation& location) { return TransformInternalId(location.internalId); });
        // Catalogues and bundles come over https, or plain http only from the game's own services.
        engine::ContentSystem::SetLocationPolicy([](std::string_view url, std::string* why) {
            return MediaUrlPolicy::IsAllowedMediaUrl(url, why);
        });
        engine::Debug::Log("[AssetsUpdater] Internal id transform configured for " + pkgurl);
    } catch (...) {
        engine::Debug::LogError("[AssetsUpdater] Installing the internal id transform failed: " +
                                engine::DescribeException(std::current_exception()));
    }
}

engine::Task<void> AssetsUpdater::StartAssetsUpdate(std::string url,
                                                    HotUpdateManager::ProgressCallback onProgressUpdate) {
    // Taking a new number is what retires any earlier run; it must come before the first status
    // change.
    const int run = ++g_currentRun;
    HotUpdateManager::BeginUpdate();
    if (url.empty()) {
        engine::Debug::LogWarning("[AssetsUpdater] pkgurl is null or empty, skipping hot update");
        pkgurl.clear();
        // With pkgurl empty the hook would turn a remote id into "/" plus its file name, so it is
        // removed and ids are used as they stand.
        engine::ContentSystem::SetInternalIdTransform(nullptr);
        HotUpdateManager::MarkSucceeded();
        co_return;
    }
    // Set before Setup, which logs it, and before RunUpdate, whose content requests go through the
    // hook.
    pkgurl = url;
    Setup();

    auto work = RunUpdate(std::move(onProgressUpdate), run);
    // Race the work against the limit on the real clock; the work is not stopped when the limit wins.
    engine::CompletionSource<bool> first;
    // Both lambdas hold the same completion source and use TrySetResult, so whichever ends first
    // decides and the later call changes nothing. The value true means the limit won; false means
    // only that the work ended, whether well or badly.
    auto timer = engine::Scheduler::Instance().AddTimerCallback(
        engine::Clock::Realtime, TimeLimitSeconds, [first]() mutable { first.TrySetResult(true); });
    work.OnCompleted([first]() mutable { first.TrySetResult(false); });
    auto winner = first.Task();
    bool timedOut = co_await winner;
    timer->Cancel();
    if (timedOut) {
        engine::Debug::LogError("[AssetsUpdater] Asset update timed out after 5 minutes");
        auto error =
            std::make_exception_ptr(engine::TimeoutException("Asset update timed out after 5 minutes"));
        // The work still carries this run number after a timeout, so if it fails later, and no
        // newer run has begun, RunUpdate replaces this error with its own. If it succeeds later,
        // the status stays Failed.
        if (run == g_currentRun) HotUpdateManager::MarkFailed(error);
        std::rethrow_exception(error);
    }
    co_await work;  // rethrows the failure, already reported inside the work
    // Runs the waiting content managers, and an exception from one of them leaves through this
    // task although the status is already Succeeded.
    if (run == g_currentRun) HotUpdateManager::MarkSucceeded();
}

engine::Task<void> AssetsUpdater::CheckAndDownloadAssetsAsync(
    HotUpdateManager::ProgressCallback onProgressUpdate) {
    // Joins the current run instead of starting one, so it retires nobody. A failure is marked,
    // but success is left for the caller to mark.
    auto work = RunUpdate(std::move(onProgressUpdate), g_currentRun);
    co_await work;
}

engine::Task<void> AssetsUpdater::RunUpdate(HotUpdateManager::ProgressCallback callback, int run) {
    using engine::ContentSystem;
    // Checked on every call: a run overtaken while it downloads stops reporting at once.
    HotUpdateManager::ProgressCallback onProgressUpdate;
    if (callback) {
        onProgressUpdate = [callback = std::move(callback), run](float fraction, const std::string& message) {
            if (run == g_currentRun) callback(fraction, message);
        };
    }
    engine::AsyncOperationHandle<std::vector<std::string>> check;
    engine::AsyncOperationHandle<std::vector<std::string>> update;
    // Holds references, so it releases whatever the handles contain at the end, including values
    // assigned after this point.
    struct Releaser {
        engine::AsyncOperationHandle<std::vector<std::string>>& a;
        engine::AsyncOperationHandle<std::vector<std::string>>& b;
        ~Releaser() {
            a.Release();
            b.Release();
        }
    } releaser{check, update};
    std::exception_ptr failure;
    try {
        engine::Debug::Log("[AssetsUpdater] Starting asset update process...");
        check = ContentSystem::CheckForCatalogUpdates();
        auto checkDone = check.Task();
        co_await checkDone;
        if (!check.IsValid()) {
            throw HotUpdateException(
                "Update failed, please retry download. Check catalog update handle is invalid.");
        }
        if (check.Status() != engine::AsyncOperationStatus::Succeeded) {
            throw HotUpdateException(
                fmt::format("Update failed, please retry download. Check catalog update failed: {}",
                            engine::ExceptionMessage(check.OperationException())));
        }
        // A successful check without a result counts as no changed catalogues.
        auto ids = check.Result() ? *check.Result() : std::vector<std::string>{};
        if (!ids.empty()) {
            engine::Debug::Log(
                fmt::format("[AssetsUpdater] Catalog updates found: {} catalog(s).", ids.size()));
            update = ContentSystem::UpdateCatalogs(ids);
            auto updateDone = update.Task();
            co_await updateDone;
            if (update.Status() != engine::AsyncOperationStatus::Succeeded) {
                throw HotUpdateException(
                    fmt::format("Update failed, please retry download. Update catalog failed: {}",
                                engine::ExceptionMessage(update.OperationException())));
            }
            engine::Debug::Log("[AssetsUpdater] Catalogs updated successfully.");
        } else {
            engine::Debug::Log("[AssetsUpdater] No catalog updates available.");
        }
        // Comes after the catalogue update so that the size query works from the new catalogues.
        // The returned bool is not needed: false only means that no bytes were missing.
        auto download = HotUpdateManager::DownloadLabelIfNeededAsync(PreloadAssetLabel, PreloadAssetLabel,
                                                                     onProgressUpdate);
        co_await download;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        engine::Debug::LogError("[AssetsUpdater] Hot update process error: " +
                                engine::DescribeException(failure));
        // Puts the bar back to zero beside the failure text; the wrapper above drops this call for
        // an overtaken run.
        if (onProgressUpdate) onProgressUpdate(0.0f, "Update failed, please retry download.");
        if (run == g_currentRun) HotUpdateManager::MarkFailed(failure);
        std::rethrow_exception(failure);
    }
}

}  // namespace game
