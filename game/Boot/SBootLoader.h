// Loads everything the game needs before the home scene: localisation, the media cache, the player
// records, the error-report scope, the analytics session, the remote configuration, the chapter
// packages and the asset store, reporting one progress value and message as it goes.
#pragma once

#include "game/Common/IBootLoadable.h"

#include "engine/async/Task.h"

namespace game {

class SBootLoader {
  public:
    SBootLoader() = delete;

    static constexpr const char* ProgressMessage = "Loading game data…";

    // True only after a boot load finished successfully in this process.
    static inline bool IsInited = false;

    // True on success, false when the configuration sequence answered false; failures after the
    // configuration arrive as a ConfigLoadException of type DataError.
    [[nodiscard]] static engine::Task<bool> BootLoadGameDataAsync(IBootLoadable::ProgressSink onProgress);
    // Completes once IsInited is true (checked every 100 ms); never times out.
    [[nodiscard]] static engine::Task<void> AwaitInit();
    static void BeforeData();

    // Replace the configuration or chapter-package step (tests); none restores the real one.
    static void SetConfigurationStepForTesting(IBootLoadable* step);
    static void SetChapterPackagesStepForTesting(IBootLoadable* step);
};

}  // namespace game
