// The chapter packages of the player: the catalogue from the configuration and the player's unlock
// progress, loaded as a boot step.
#pragma once

#include "game/Boot/IBootLoadable.h"
#include "game/Core/IDontDestroyOnLoad.h"
#include "game/ChapterPackages/ChapterPackagesConfig.h"
#include "game/Core/MonoSingleton.h"

#include <optional>
#include <string>

namespace game {

class ChapterPackagesManager : public MonoSingleton<ChapterPackagesManager>,
                               public IDontDestroyOnLoad,
                               public IBootLoadable {
  public:
    static constexpr const char* ReadingMessage = "Loading game data…";
    static constexpr const char* DoneMessage = "Almost ready…";

    [[nodiscard]] engine::Task<bool> LoadOnBootAsync(ProgressSink onProgress) override;

    [[nodiscard]] std::size_t PackageCount() const { return packageCount_; }

    // The transition into section `section` (from 1) of chapter `chapterId` (from 1): the chapter's own
    // entry, else the configured default; none without either or for a package not configured.
    [[nodiscard]] static std::optional<SlideTransition> GetChapterSlideTransition(
        const std::string& packageId, int chapterId, int section);

  private:
    std::size_t packageCount_ = 0;
};

}  // namespace game
