// The state of the boot's content update and the on-demand download of content: content managers
// wait on its success, and download a label's or one reference's bundles only when bytes are missing.
#pragma once

#include "engine/async/Task.h"
#include "engine/content/AssetReference.h"
#include "engine/events/Event.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace game {

enum class HotUpdateStatus { Idle = 0, Updating = 1, Succeeded = 2, Failed = 3 };

// The names of the content labels.
struct HotUpdateAddressableLabels {
    static constexpr const char* Preload = "Preload";
    static constexpr const char* Role = "Role";
    static constexpr const char* GiftModel = "GiftSO";
    static constexpr const char* ActivitySO = "ActivitySO";
    static constexpr const char* BizEventSO = "BizEventSO";
    static constexpr const char* BizEventEnterSO = "BizEventEnterSO";
};

// A failure of the content update or of a content download.
class HotUpdateException : public std::runtime_error {
  public:
    explicit HotUpdateException(const std::string& what) : std::runtime_error(what) {}
};

class HotUpdateManager {
  public:
    using Callback = engine::Delegate<void()>;
    // A fraction from 0 to 1 and a text for the player.
    using ProgressCallback = std::function<void(float, const std::string&)>;

    static HotUpdateStatus Status();
    static bool IsReady() { return Status() == HotUpdateStatus::Succeeded; }
    // The callbacks waiting for the update to succeed, in the order they were added.
    static engine::Event<> OnSucceeded;

    static void BeginUpdate();
    // Succeeded, then every waiting callback runs; each failure is logged, and the first one is
    // raised once all have run.
    static void MarkSucceeded();
    static void MarkFailed(std::exception_ptr error);
    // The failure reported by the last MarkFailed (none after a success).
    static std::exception_ptr LastFailure();

    // Runs at once (and is not kept) when the update has already succeeded.
    static void SubscribeSucceeded(const Callback& callback);
    static void UnsubscribeSucceeded(const Callback& callback);

    // True when bytes were downloaded, false when nothing was missing; throws on failure.
    static engine::Task<bool> DownloadLabelIfNeededAsync(std::string label, std::string displayName,
                                                         ProgressCallback onProgressUpdate);
    static engine::Task<bool> DownloadAssetReferenceIfNeededAsync(
        const engine::AssetReference* assetReference, std::string displayName,
        ProgressCallback onProgressUpdate);

    static std::string FormatBytes(std::int64_t bytes);

    // Back to Idle with no callbacks (application start, tests).
    static void Reset();

  private:
    static engine::Task<bool> DownloadIfNeeded(std::string key, std::string displayName,
                                               ProgressCallback onProgressUpdate, bool isLabel);
};

}  // namespace game
