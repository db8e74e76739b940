// The player's progress through the chapter packages, saved whole as one JSON text: unlocked packages,
// their chapters and each chapter's media items with their remote and local files. Only the stored
// members are written; the counters and flags below them are computed or live for one run.
#pragma once

#include "game/ChapterPackages/ChapterPackagesConfig.h"
#include "game/Network/QvbResourceType.h"

#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

enum class PackageState : int { Locked = 0, Unlocked = 1, Completed = 2 };
ENGINE_JSON_ENUM(PackageState, Locked, Unlocked, Completed)

enum class ChapterState : int { Locked = 0, Unlocked = 1, Completed = 2 };
ENGINE_JSON_ENUM(ChapterState, Locked, Unlocked, Completed)

enum class MediaItemState : int { Locked = 0, Unlocked = 1 };
ENGINE_JSON_ENUM(MediaItemState, Locked, Unlocked)

enum class DownloadState : int { Pending = 0, Downloading = 1, Downloaded = 2, Failed = 3 };
ENGINE_JSON_ENUM(DownloadState, Pending, Downloading, Downloaded, Failed)

// One remote file and its downloaded copy.
class MediaResourceData {
  public:
    std::optional<std::string> MediaUrl;
    QvbResourceType MediaType = QvbResourceType::None;
    engine::DateTime ExpireTime = engine::DateTime::MinValue();
    // Where the media file cache holds it; only chapter covers set it, and it is never stored.
    std::optional<std::string> LocalCachePath;

    MediaResourceData() = default;
    MediaResourceData(std::string mediaUrl, QvbResourceType mediaType, engine::DateTime expireTime)
        : MediaUrl(std::move(mediaUrl)), MediaType(mediaType), ExpireTime(expireTime) {}

    // The downloaded file as a full path: a recorded absolute path that names a file is given as it
    // is, anything else is joined to the package storage root. Empty when nothing is recorded.
    [[nodiscard]] std::string LocalMediaPath() const;
    // Paths under the storage root are recorded relative to it, so that the progress still finds its
    // files when the data folder moves; other paths are recorded as given.
    void SetLocalMediaPath(const std::string& path);
    // The text as recorded, which is also what is stored (none when empty); a loaded text is set
    // through SetLocalMediaPath, so that older absolute paths become relative.
    [[nodiscard]] const std::string& RecordedLocalMediaPath() const { return localMediaPath_; }
    [[nodiscard]] std::optional<std::string> StoredLocalMediaPath() const;
    void LoadLocalMediaPath(std::optional<std::string> stored) { SetLocalMediaPath(stored.value_or("")); }

    [[nodiscard]] bool IsExpired() const;
    [[nodiscard]] bool HasLocalFile() const;
    [[nodiscard]] bool IsVideo() const { return MediaType == QvbResourceType::Video; }
    [[nodiscard]] bool IsImage() const { return MediaType == QvbResourceType::Image; }
    // The local file when it exists, else the remote URL.
    [[nodiscard]] std::optional<std::string> GetDisplayUrl() const;

    // The storage root the paths are relative to (the manager's `BaseStoragePath`); empty before
    // the manager's boot step.
    [[nodiscard]] static std::string StorageRoot();

  private:
    std::string localMediaPath_;
};

template <class Record_>
    requires(std::is_same_v<Record_, MediaResourceData>)
engine::json::RecordInfo<Record_> JsonMembers(engine::json::Tag<Record_>) {
    using namespace engine::json;
    using M = Record_;
    return Members<M>("MediaResourceData", Field("MediaUrl", &M::MediaUrl), Field("MediaType", &M::MediaType),
                      Field("ExpireTime", &M::ExpireTime),
                      Property("LocalMediaPath", &M::StoredLocalMediaPath, &M::LoadLocalMediaPath));
}

struct MediaResource {
    std::optional<std::string> Id;
    std::optional<std::string> Hid;
    std::shared_ptr<MediaResourceData> MediaData;
    std::shared_ptr<MediaResourceData> ThumbnailMediaData;
};
ENGINE_JSON_RECORD(MediaResource, Id, Hid, MediaData, ThumbnailMediaData)

struct ChapterMediaItem {
    int Index = 0;
    std::shared_ptr<game::MediaResource> MediaResource;
    MediaItemState State = MediaItemState::Locked;
    game::DownloadState DownloadState = game::DownloadState::Pending;

    [[nodiscard]] bool IsUnlocked() const { return State != MediaItemState::Locked; }
    // Downloaded, and the main medium's file is still there.
    [[nodiscard]] bool IsDownloaded() const;
    // Locked becomes Unlocked; any other state stays.
    void Unlock() {
        if (State == MediaItemState::Locked) State = MediaItemState::Unlocked;
    }
};
ENGINE_JSON_RECORD(ChapterMediaItem, Index, MediaResource, State, DownloadState)

struct MediaChapterProgress {
    int ChapterId = 0;
    ChapterState State = ChapterState::Locked;
    std::vector<std::shared_ptr<ChapterMediaItem>> Items;
    engine::DateTime LastMediaUpdateTime = engine::DateTime::MinValue();

    [[nodiscard]] int TotalMedia() const { return static_cast<int>(Items.size()); }
    [[nodiscard]] int UnlockedMedia() const;
    [[nodiscard]] int DownloadedMedia() const;
    // Both true for a chapter without items.
    [[nodiscard]] bool AreAllMediaUnlocked() const { return UnlockedMedia() == TotalMedia(); }
    [[nodiscard]] bool AreAllMediaDownloaded() const { return DownloadedMedia() == TotalMedia(); }
};
ENGINE_JSON_RECORD(MediaChapterProgress, ChapterId, State, Items, LastMediaUpdateTime)

struct MediaPackageProgress {
    std::optional<std::string> PackageId;
    PackageState State = PackageState::Locked;
    engine::DateTime UnlockTime = engine::DateTime::MinValue();
    std::optional<engine::DateTime> CompleteTime;
    // The chapter with id k is at position k - 1.
    std::vector<std::shared_ptr<MediaChapterProgress>> Chapters;
    // The highest chapter id whose media list has been loaded; 0 before any.
    int CurrentChapterIndex = 0;

    [[nodiscard]] int TotalChapters() const { return static_cast<int>(Chapters.size()); }
    [[nodiscard]] int UnlockedChapters() const;
    [[nodiscard]] int CompletedChapters() const;
    [[nodiscard]] bool IsCompleted() const { return State == PackageState::Completed; }

    // The chapter at position `CurrentChapterIndex`, none past the end.
    [[nodiscard]] std::shared_ptr<MediaChapterProgress> GetCurrentChapter() const;
    // Moves `CurrentChapterIndex` one position on and unlocks that chapter; false (nothing changed)
    // past the end.
    bool UnlockNextChapter();
};
ENGINE_JSON_RECORD(MediaPackageProgress, PackageId, State, UnlockTime, CompleteTime, Chapters,
                   CurrentChapterIndex)

struct MediaProgressData {
    std::optional<std::map<std::string, std::shared_ptr<MediaPackageProgress>>> PackageProgress;
    std::vector<std::string> UnlockedPackageIds;
    // Of this run only.
    int TotalMediaUnlocked = 0;
    int TotalMediaDownloaded = 0;
    std::int64_t TotalDownloadedSize = 0;
    engine::DateTime LastSaveTime = engine::DateTime::MinValue();

    // The package's record, null without one.
    [[nodiscard]] std::shared_ptr<MediaPackageProgress> Find(const std::string& packageId) const;
};
ENGINE_JSON_RECORD(MediaProgressData, PackageProgress, UnlockedPackageIds)

// A package as the views see it, built by the manager and never stored.
struct ChapterPackageInfo {
    std::shared_ptr<const MediaPackageConfig> Detail;
    std::shared_ptr<MediaPackageProgress> Data;  // the live record
    bool IsUnlocked = false;                     // when the summary was built
    bool IsCompleted = false;                    // when the summary was built
    bool IsDeprecated = false;

    // Completed chapters over all chapters; 0 without a record or chapters.
    [[nodiscard]] float ProgressPercentage() const;
};

}  // namespace game
