/*
 * Keeps the status of the content update and downloads bundles on demand. The updater moves the
 * status through BeginUpdate and then MarkSucceeded or MarkFailed; content managers subscribe and
 * are called on success, or at once if it has already come. The two public download methods only
 * choose a key and a wording, and both end in DownloadIfNeeded, which asks for the missing size,
 * fetches if needed and reports progress. Downloads neither read nor change the status.
 */
#include "game/Boot/HotUpdateManager.h"

#include "engine/async/Async.h"
#include "engine/content/ContentSystem.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

engine::Event<> HotUpdateManager::OnSucceeded;

namespace {
// Shared by the whole process; Reset returns both to these starting values.
HotUpdateStatus g_status = HotUpdateStatus::Idle;
std::exception_ptr g_lastFailure;

}  // namespace

HotUpdateStatus HotUpdateManager::Status() {
    return g_status;
}

// The last failure is left in place, so LastFailure can still answer an earlier run's error while
// the status is Updating.
void HotUpdateManager::BeginUpdate() {
    g_status = HotUpdateStatus::Updating;
}

void HotUpdateManager::MarkSucceeded() {
    // Set before the callbacks run, so a callback that checks IsReady sees true, and one that
    // subscribes another is served at once.
    g_status = HotUpdateStatus::Succeeded;
    g_lastFailure = nullptr;
    // The loop walks a snapshot, so callbacks may subscribe or unsubscribe while it runs. The list
    // itself is not emptied: a second success calls the remaining subscribers again.
    auto list = OnSucceeded.Snapshot();
    if (!list) return;
    // One failing content manager must not keep the others from loading.
    std::exception_ptr first;
    for (const auto& callback : *list) {
        try {
            callback();
        } catch (...) {
            if (!first) first = std::current_exception();
            engine::Debug::LogError("[HotUpdateManager] Success callback '" + callback.SubscriberName() +
                                    "' failed: " + engine::DescribeException(std::current_exception()));
        }
    }
    // Raised only after the loop, and the status stays Succeeded; later failures appear in the log
    // alone.
    if (first) std::rethrow_exception(first);
}

void HotUpdateManager::MarkFailed(std::exception_ptr error) {
    g_status = HotUpdateStatus::Failed;
    g_lastFailure = std::move(error);
}

std::exception_ptr HotUpdateManager::LastFailure() {
    return g_lastFailure;
}

void HotUpdateManager::SubscribeSucceeded(const Callback& callback) {
    if (!callback) return;
    if (g_status == HotUpdateStatus::Succeeded) {
        // A direct call: an exception from the callback goes straight to the subscriber, unlike in
        // MarkSucceeded, where it is logged and held back.
        callback();
        return;
    }
    OnSucceeded.Subscribe(callback);
}

void HotUpdateManager::UnsubscribeSucceeded(const Callback& callback) {
    if (!callback) return;
    OnSucceeded.Unsubscribe(callback);
}

void HotUpdateManager::Reset() {
    g_status = HotUpdateStatus::Idle;
    g_lastFailure = nullptr;
    OnSucceeded.Clear();
}

// Steps are of 1024 and whole bytes have no decimals: 1023 gives "1023 B", 1536 gives "1.50 KB"
// and 1572864 gives "1.50 MB". Gigabytes are the largest unit, so bigger sizes just show a larger
// number.
std::string HotUpdateManager::FormatBytes(std::int64_t bytes) {
    if (bytes < 1024) return fmt::format("{} B", bytes);
    double kb = static_cast<double>(bytes) / 1024.0;
    if (kb < 1024) return fmt::format("{:.2f} KB", kb);
    double mb = kb / 1024.0;
    if (mb < 1024) return fmt::format("{:.2f} MB", mb);
    return fmt::format("{:.2f} GB", mb / 1024.0);
}

engine::Task<bool> HotUpdateManager::DownloadLabelIfNeededAsync(std::string label, std::string displayName,
                                                                ProgressCallback onProgressUpdate) {
    auto run = DownloadIfNeeded(std::move(label), std::move(displayName), std::move(onProgressUpdate), true);
    co_return co_await run;
}

engine::Task<bool> HotUpdateManager::DownloadAssetReferenceIfNeededAsync(
    const engine::AssetReference* assetReference, std::string displayName,
    ProgressCallback onProgressUpdate) {
    // A missing or invalid reference is not an error: the answer is false, the same as when the
    // bundles are already present.
    if (!assetReference) co_return false;
    if (!assetReference->RuntimeKeyIsValid()) {
        engine::Debug::LogWarning("[HotUpdateManager] Skip dependency download for " + displayName +
                                  ", runtime key is invalid.");
        co_return false;
    }
    // The runtime key is used for the lookup, while the display name appears in the messages.
    auto run = DownloadIfNeeded(assetReference->RuntimeKey(), std::move(displayName),
                                std::move(onProgressUpdate), false);
    co_return co_await run;
}

engine::Task<bool> HotUpdateManager::DownloadIfNeeded(std::string key, std::string displayName,
                                                      ProgressCallback onProgressUpdate, bool isLabel) {
    using engine::ContentSystem;
    // Errors about a label name its key, which finds the content; a reference's key says little to
    // a reader, so its display name is used.
    const std::string named = isLabel ? key : displayName;
    auto sizeHandle = ContentSystem::GetDownloadSizeAsync(key);
    // Stays empty unless bytes are missing; the releaser refers to the variable and so sees the
    // handle assigned later.
    engine::AsyncOperationHandle<void> download;
    // Both operations are released however the download ends.
    struct Releaser {
        engine::AsyncOperationHandle<std::int64_t>& size;
        engine::AsyncOperationHandle<void>& download;
        ~Releaser() {
            size.Release();
            download.Release();
        }
    } releaser{sizeHandle, download};
    try {
        auto sizeDone = sizeHandle.Task();
        co_await sizeDone;
        if (sizeHandle.Status() != engine::AsyncOperationStatus::Succeeded) {
            std::string error = engine::ExceptionMessage(sizeHandle.OperationException());
            engine::Debug::LogError("[HotUpdateManager] Download size query of " + named +
                                    " failed: " + error);
            throw HotUpdateException(fmt::format("Failed to get {} download size: {}", displayName, error));
        }
        // A missing result counts as zero and takes the early exit below.
        std::int64_t size = sizeHandle.Result() ? *sizeHandle.Result() : 0;
        engine::Debug::Log("[HotUpdateManager] " + displayName + " download size: " + FormatBytes(size));
        // Leaves before a download is started, so the progress callback is not called at all in
        // this case.
        if (size <= 0) {
            engine::Debug::Log(isLabel
                                   ? "[HotUpdateManager] All " + displayName + " bundles already downloaded."
                                   : "[HotUpdateManager] " + displayName + " is already downloaded.");
            co_return false;
        }
        download = ContentSystem::DownloadDependenciesAsync(key);
        engine::Debug::Log("[HotUpdateManager] Starting " + displayName +
                           " download, total size: " + FormatBytes(size));
        // Polls about ten times a second and gives control back to the game between polls. Nothing
        // is reported once the download is done, so the last fraction a caller sees may be below
        // 1.
        while (!download.IsDone()) {
            if (onProgressUpdate) {
                auto status = download.GetDownloadStatus();
                // The total can still be zero early on, and the test avoids dividing by it. With
                // 50 of 200 bytes the fraction is 0.25.
                float fraction = status.TotalBytes > 0 ? static_cast<float>(status.DownloadedBytes) /
                                                             static_cast<float>(status.TotalBytes)
                                                       : 0.0f;
                onProgressUpdate(fraction, "Downloading " + displayName + ": " +
                                               FormatBytes(status.DownloadedBytes) + " / " +
                                               FormatBytes(status.TotalBytes));
            }
            co_await engine::Delay(0.1);  // game clock, as the progress poll is measured
        }
        // IsDone only says that the operation ended, so the outcome has to be checked separately.
        if (download.Status() != engine::AsyncOperationStatus::Succeeded) {
            std::string error = engine::ExceptionMessage(download.OperationException());
            engine::Debug::LogError("[HotUpdateManager] Dependency download of " + named +
                                    " failed: " + error);
            throw HotUpdateException(fmt::format("Download {} failed: {}", displayName, error));
        }
        engine::Debug::Log(
            isLabel
                ? "[HotUpdateManager] All " + displayName + " bundles downloaded. Size: " + FormatBytes(size)
                : "[HotUpdateManager] " + displayName + " downloaded. Size: " + FormatBytes(size));
        co_return true;
    } catch (...) {
        // Catches the exceptions thrown above as well as any from the progress callback.
        const std::string what = engine::DescribeException(std::current_exception());
        engine::Debug::LogError(
            isLabel
                ? fmt::format("[HotUpdateManager] Download {} bundles exception: {}", displayName, what)
                : fmt::format("[HotUpdateManager] Download {} dependency exception: {}", displayName, what));
        // Rethrows the same exception object, so callers can still catch HotUpdateException by its
        // type.
        throw;
    }
}

}  // namespace game
