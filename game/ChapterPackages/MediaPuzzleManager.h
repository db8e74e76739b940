// Puzzle media: asks the media service for the media of one puzzle configuration (a tag and a count)
// and keeps them as puzzle items for look-ups. Nothing is saved and nothing is downloaded here; the
// local files of puzzle media belong under "Storage/Puzzles" of the persistent data folder.
#pragma once

#include "game/Network/MediaSourceUrlItem.h"
#include "game/ChapterPackages/QvbMediaDownloadStatusInfo.h"
#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"
#include "game/Network/QvbResourceType.h"

#include "engine/async/Task.h"
#include "engine/json/JsonRecord.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// One entry of the puzzle list of the configuration.
struct MediaPuzzleConfig {
    std::string Id;
    int Count = 0;
    std::string ResTag;
};
ENGINE_JSON_RECORD(MediaPuzzleConfig, Id, Count, ResTag)

// The local files of one puzzle medium; paths rooted or relative to the puzzle folder.
struct MediaPuzzleLocalFile {
    std::string Cover;
    std::string Path;

    // None for an empty path; the path itself when it is rooted and its file exists; else the path
    // inside the puzzle folder.
    [[nodiscard]] std::optional<std::string> GetFullPath() const;
    [[nodiscard]] std::optional<std::string> GetFullCoverPath() const;
    // The kind and extension follow the cover's path (kept once known).
    [[nodiscard]] QvbResourceType ResType();
    [[nodiscard]] std::string FileExtension();

    // Kept once known (not stored).
    std::optional<QvbResourceType> _resType{};
    std::optional<std::string> _fileExtension{};
};

struct MediaPuzzleItem {
    // The puzzle's id, "_" and the medium's id at the service.
    std::string Id;
    bool IsFetched = false;
    bool IsUnlocked = false;
    bool IsDownloaded = false;
    MediaSourceUrlItem UrlFile;
    std::optional<MediaPuzzleLocalFile> LocalFile;
    std::shared_ptr<QvbMediaDownloadStatusInfo> DownloadStatusInfo;

    // The medium file exists, and for a picture its cover too.
    [[nodiscard]] bool IsDownloadedAndExists();
};

class MediaPuzzleManager : public MonoSingleton<MediaPuzzleManager>, public IDontDestroyOnLoad {
  public:
    static constexpr const char* PUZZLE_DATA_KEY = "MediaPuzzleData";
    static constexpr const char* RequestNextMediaPuzzleIdKey = "MediaPuzzle";

    [[nodiscard]] static std::string GetMediaPuzzlePersistentDataPath();

    // Nothing is stored, so there is nothing to load.
    void LoadMediaPuzzleData() {}
    // The first item not yet fetched, or none.
    [[nodiscard]] MediaPuzzleItem* GetMediaPuzzleItem();
    [[nodiscard]] MediaPuzzleItem* GetMediaPuzzleItem(const std::string& id);
    // Requests nothing; the callback hears false at once, so that no caller waits for it.
    void RequestMediaPuzzleResources(const std::function<void(bool)>& onComplete);
    // Fetches the puzzle's media; its items replace that puzzle's earlier ones. Ends normally always.
    engine::Task<void> RequestPackageResourcesOnly(MediaPuzzleConfig packageConfig);

    [[nodiscard]] const std::vector<MediaPuzzleItem>& Items() const { return _mediaPuzzleItems; }

  private:
    void ReplacePuzzleItems(const std::string& puzzleId, std::vector<MediaPuzzleItem> items);

    std::vector<MediaPuzzleItem> _mediaPuzzleItems;
    bool isRequestingAllPackages = false;
};

}  // namespace game
