// The boot step that brings downloadable content up to date: remote locations point at the package
// URL, changed catalogues are applied and the "Preload" label is downloaded, within five minutes.
#pragma once

#include "game/Boot/HotUpdateManager.h"

#include "engine/async/Task.h"

#include <string>

namespace game {

class AssetsUpdater {
  public:
    static constexpr const char* PreloadAssetLabel = "Preload";
    // The package URL of the running update; the location hook reads it each time it runs.
    static std::string pkgurl;
    // How long the whole update may take, in real seconds.
    static constexpr double TimeLimitSeconds = 300.0;

    // Completes on success or skip; throws on failure or when the time limit passes first (the work
    // itself goes on, so a retried boot can use what it downloaded).
    static engine::Task<void> StartAssetsUpdate(std::string pkgurl,
                                                HotUpdateManager::ProgressCallback onProgressUpdate);
    // Installs the location hook.
    static void Setup();
    // The update itself, without the time limit.
    static engine::Task<void> CheckAndDownloadAssetsAsync(
        HotUpdateManager::ProgressCallback onProgressUpdate);

    // The location hook: remote ids are fetched from the package URL by their file name alone.
    static std::string TransformInternalId(const std::string& id);

  private:
    static engine::Task<void> RunUpdate(HotUpdateManager::ProgressCallback onProgressUpdate, int run);
};

}  // namespace game
