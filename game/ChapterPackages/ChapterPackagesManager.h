// The chapter packages of the run: the catalogue from the configuration and the player's progress
// through it (saved whole under "ChapterPackagesProgress"), the package summaries of the views, the
// chapter records of a package, the look-up of a chapter's configuration (a tag chapter generated from
// the package's tag table when it configures none) and the slide transitions between items.
#pragma once

#include "game/Common/IBootLoadable.h"
#include "game/ChapterPackages/ChapterPackagesConfig.h"
#include "game/ChapterPackages/MediaProgressData.h"
#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"

#include "engine/async/Task.h"
#include "engine/events/Event.h"
#include "engine/json/DateTime.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace game {

class ChapterPackagesManager : public MonoSingleton<ChapterPackagesManager>,
                               public IDontDestroyOnLoad,
                               public IBootLoadable {
  public:
    static constexpr const char* ProgressKey = "ChapterPackagesProgress";
    static constexpr const char* ReadingMessage = "Loading game data…";
    static constexpr const char* DoneMessage = "Almost ready…";
    // How often a waiter looks again for the progress, in game time.
    static constexpr double ProgressPollSeconds = 0.1;

    ChapterPackagesManager() = default;
    // A copy starts without the original's listeners.
    ChapterPackagesManager(const ChapterPackagesManager& other)
        : MonoSingleton<ChapterPackagesManager>(other),
          IDontDestroyOnLoad(other),
          IBootLoadable(other),
          _config(other._config),
          _progress(other._progress),
          _cachedPackageInfos(other._cachedPackageInfos),
          _lastCacheUpdateTime(other._lastCacheUpdateTime),
          _baseStoragePath(other._baseStoragePath),
          _initialized(other._initialized),
          _loadProgressDataStatus(other._loadProgressDataStatus),
          _packagesWithoutCount(other._packagesWithoutCount),
          _lastFetchRealtime(other._lastFetchRealtime) {}

    // A chapter's items: the progress's own list, shared with the views.
    using MediaItemList = std::vector<std::shared_ptr<ChapterMediaItem>>;

    static constexpr double MediaFreshHours = 23.0;
    static constexpr double RepeatGuardSeconds = 5.0;
    static constexpr int UrlMediaValidDays = 365;
    static constexpr int CoverFrameSide = 720;
    static constexpr int CoverFrameQuality = 90;
    static constexpr const char* DefaultUserId = "default_user";

    engine::Event<std::string> OnPackageUnlocked;
    engine::Event<std::string, int> OnChapterUnlocked;
    engine::Event<std::string, int> OnChapterCompleted;
    engine::Event<std::string, int, int> OnMediaUnlocked;
    engine::Event<std::string, int, int, bool> OnMediaDownloaded;

    // How long the boot waits for a preload package's first medium, in real time; past it the boot goes
    // on and the work ends in the background, saving itself.
    static constexpr double PreloadWaitSeconds = 15.0;

    // The boot step: the storage root, the configuration, the progress, the preload packages unlocked
    // and every unlocked package given its chapters (at most two saves); true, also when done before.
    [[nodiscard]] engine::Task<bool> LoadOnBootAsync(ProgressSink onProgress) override;
    [[nodiscard]] engine::Task<void> UnlockPreloadPackages(ProgressSink onProgress);
    [[nodiscard]] engine::Task<void> InitializeUnlockedPackageMedia(ProgressSink onProgress);

    // ---- unlocking -------------------------------------------------------------------------------

    // Unlocks a configured package: its chapters, then (awaited with `waitForCompletion`, bounded by
    // PreloadWaitSeconds) chapter 1's list, its cover and its first item. False for a package not
    // configured or one that gets no chapters, and when its save failed (it stays unlocked for the run).
    // Saves unless `skipSave`.
    [[nodiscard]] engine::Task<bool> UnlockPackage(std::string packageId, bool waitForCompletion,
                                                   bool skipSave);
    // The first work inside a new package: chapter 1's list, its cover and its first item; saves.
    [[nodiscard]] engine::Task<void> UnlockPackageAsync(std::string packageId);
    // Unlocks the item with `Index` mediaIndex and every earlier locked item of the chapter, one after
    // another with their downloads, completes the chapter when all are unlocked and saves. False for a
    // missing package, chapter or a chapter whose list stays empty, and when the progress was not saved.
    [[nodiscard]] engine::Task<bool> UnlockChapterItem(std::string packageId, int chapterId, int mediaIndex);
    // Marks the chapter Completed, and its package when every chapter is; does not save. Throws for a
    // package without progress.
    [[nodiscard]] engine::Task<void> CompleteChapter(std::string packageId, int chapterId);

    // <persistent data folder>/Storage/Packages, set by the boot step.
    [[nodiscard]] const std::string& BaseStoragePath() const { return _baseStoragePath; }
    [[nodiscard]] const std::shared_ptr<ChapterPackagesConfig>& Config() const { return _config; }
    [[nodiscard]] MediaProgressData& Progress() { return _progress; }
    [[nodiscard]] bool IsInitialized() const { return _initialized; }

    // The stored progress, or a new one. Text that cannot be read is kept aside under
    // "ChapterPackagesProgress.corrupt-<UTC time>" before a new progress replaces it.
    [[nodiscard]] engine::Task<void> LoadProgress();
    void CreateNewProgress();
    // Addresses an older run stored on its local services (a loopback host and that run's port)
    // become paths, resolved against this run's services when used.
    void RebaseStoredUrls();
    // Writes the whole progress and flushes the store. False, with one error line, when nothing was
    // written; the stored text is then what it was.
    [[nodiscard]] engine::Task<bool> SaveProgress();
    // Completes once the progress is loaded, looking every 100 ms of game time.
    [[nodiscard]] engine::Task<void> CheckLoadProgressDataStatus();

    // Package summaries, built at most once per save; none before the boot step.
    void InvalidateCache();
    void InitPackageInfoCache();
    [[nodiscard]] const std::vector<ChapterPackageInfo>* GetAllPackageInfos();
    [[nodiscard]] std::optional<ChapterPackageInfo> GetPackageInfoById(const std::string& packageId);

    [[nodiscard]] bool CheckPackageUnlock(const std::string& packageId) const;

    // Creates the package's chapter records, or extends them to the configured chapter count; saves
    // unless `skipSave`. A package not configured is left alone.
    [[nodiscard]] engine::Task<void> InitializePackageChapters(std::string packageId, bool skipSave);

    // The chapter's configuration: the configured one (a chapter that names no source takes the
    // package's tag entries, in place), else one generated from the tag table. None, with one error
    // line, when neither exists.
    [[nodiscard]] std::shared_ptr<MediaChapterConfig> GetMediaChapterConfig(const MediaPackageConfig& package,
                                                                            int chapterId);
    [[nodiscard]] std::shared_ptr<MediaChapterConfig> GetMediaChapterConfig(const std::string& packageId,
                                                                            int chapterId);
    // A tag chapter from the package's tag table: the chapter's own entries, else those under -1.
    // None, with one error line, without a table or entries, or with a count that is negative or
    // not a number.
    [[nodiscard]] std::shared_ptr<MediaChapterConfig> GenerateNormalChapter(const MediaPackageConfig& package,
                                                                            int chapterId);

    // The item at position `mediaIndex` of the chapter's list (not by its `Index`); none out of range.
    [[nodiscard]] std::shared_ptr<ChapterMediaItem> GetMediaItem(const std::string& packageId, int chapterId,
                                                                 int mediaIndex) const;

    // The transition into section `section` (from 1) of chapter `chapterId` (from 1): the chapter's
    // own entry, else the configured default; none without either or for a package not configured.
    [[nodiscard]] std::optional<SlideTransition> GetChapterSlideTransition(const std::string& packageId,
                                                                           int chapterId, int section);
    // Fetches the transition video into the item at `mediaIndex` (0-based) into the media file cache
    // ahead of time; runs on its own.
    void PreloadSectionSlideTransitionData(const std::string& packageId, int chapterId, int mediaIndex);
    // The same, to be awaited (tests, and callers that want to know when it ended).
    [[nodiscard]] engine::Task<void> PreloadSectionSlideTransitionDataAsync(std::string packageId,
                                                                            int chapterId, int mediaIndex);

    // ---- chapter media: resolution -------------------------------------------------------------

    // The chapter's items (the progress's own list): stored while younger than 23 hours or complete,
    // else resolved from the chapter's source, keeping every unlocked item where it is. None for bad
    // input. Starts the cover and the background fetches into the media file cache.
    [[nodiscard]] engine::Task<std::shared_ptr<MediaItemList>> LoadChapterResource(std::string packageId,
                                                                                   int chapterId);
    [[nodiscard]] engine::Task<std::shared_ptr<MediaItemList>> LoadCurrentChapterResource(
        std::string packageId);
    [[nodiscard]] engine::Task<std::shared_ptr<MediaItemList>> LoadNextChapterResource(std::string packageId);
    // The chapter's cover, from the media file cache when it is there, with a frame for a video; only
    // for the caller, never stored.
    [[nodiscard]] engine::Task<std::shared_ptr<MediaResource>> LoadChapterCoverResource(std::string packageId,
                                                                                        int chapterId);
    [[nodiscard]] engine::Task<std::vector<std::shared_ptr<MediaResource>>> GetChapterMediaResources(
        const MediaPackageConfig& package, int chapterId);
    [[nodiscard]] engine::Task<std::vector<std::shared_ptr<MediaResource>>> FetchMediaResources(
        std::shared_ptr<MediaChapterConfig> chapter, const MediaPackageConfig& package);
    // Changes the configuration's thumbnail list for the run when its length differs from the URLs'.
    [[nodiscard]] engine::Task<std::vector<std::shared_ptr<MediaResource>>> GetMediaFromUrl(
        ResourceUrlConfig* urlConfig);
    [[nodiscard]] engine::Task<std::vector<std::shared_ptr<MediaResource>>> GetMediaFromHid(
        const ResourceHidConfig* hidConfig);
    [[nodiscard]] engine::Task<std::shared_ptr<MediaResource>> FetchMediaByHidWithExceptionHandling(
        std::string hid);
    [[nodiscard]] engine::Task<std::shared_ptr<MediaResource>> FetchMediaByHid(std::string hid);
    // Throws what the tag entries and the tag table refuse.
    [[nodiscard]] engine::Task<std::vector<std::shared_ptr<MediaResource>>> GetMediaFromTag(
        std::shared_ptr<MediaChapterConfig> chapter);
    [[nodiscard]] static bool IsVideoUrl(const std::string& url);
    [[nodiscard]] std::optional<std::string> GetMediaDisplayUrl(const std::string& packageId, int chapterId,
                                                                int mediaIndex) const;
    [[nodiscard]] std::optional<std::string> GetMediaThumbnailUrl(const std::string& packageId, int chapterId,
                                                                  int mediaIndex) const;

    // ---- chapter media: download into the package storage ---------------------------------------

    // True when the item at `mediaIndex` is complete on disk under
    // Storage/Packages/{package}/{chapter}/: its medium and, for a video (by what its bytes are), a
    // thumbnail or a frame. Files there count only when their records name this medium.
    [[nodiscard]] engine::Task<bool> DownloadMedia(std::string packageId, int chapterId, int mediaIndex);
    // Fetches the item's thumbnail (or its medium without a distinct one) into the media file cache.
    [[nodiscard]] engine::Task<void> DownloadMediaToCache(std::string packageId, int chapterId,
                                                          int mediaIndex, bool saveOriginalCache,
                                                          bool saveThumbnailCache);
    // Writes the file at `savePath`, named by the kind its bytes show (".png" a picture, ".mp4" a
    // video), with the record of its medium (StoredMediumIdentity): kept when it already holds this
    // medium, else copied from the media file cache or downloaded (ahead of the background fetches),
    // checked whole either way. Gives the kind; (false, None) without URL.
    [[nodiscard]] engine::Task<std::pair<bool, QvbResourceType>> DownloadSingleResourceAsync(
        std::shared_ptr<MediaResource> mediaResource, bool isThumbnail, std::string url,
        std::string savePath);
    // The media file cache id of an item: its `Hid`, else its `Id`, else its URL's id; then
    // "_thumbnail" and the kind's extension. Empty when the item names nothing.
    [[nodiscard]] static std::string GetCacheId(const MediaResource* mediaResource,
                                                std::optional<QvbResourceType> kind, bool isThumbnail);
    // Folder names come only from ids of 1 to 64 letters, digits, '_' and '-'.
    [[nodiscard]] static bool IsSafePackageId(const std::string& packageId);
    // Storage/Packages/{package}/{chapter}; empty for an unsafe package id.
    [[nodiscard]] std::string ChapterFolder(const std::string& packageId, int chapterId) const;
    // A PNG or JPEG file that is whole (MediaContentCheck: its structure runs to its end marker; bytes
    // after it, such as padding, are allowed). Reads the file on the calling thread.
    [[nodiscard]] static bool IsCompletePicture(const std::string& path);

    // Background work under way that nobody waits for: chapter covers and fetches into the media
    // file cache.
    [[nodiscard]] int BackgroundWorkRunning() const { return _backgroundWork; }

    // Tests: the manager as a fresh run finds it.
    void ResetForTests();

  private:
    struct UnlockWait;
    [[nodiscard]] engine::Task<void> UnlockPackageWork(std::string packageId, bool save);
    [[nodiscard]] engine::Task<void> RunAwaitedUnlock(std::string packageId,
                                                      std::shared_ptr<UnlockWait> wait);
    [[nodiscard]] engine::Task<bool> UnlockChapterItemCore(std::string packageId, int chapterId,
                                                           int mediaIndex, bool save);
    [[nodiscard]] const MediaPackageConfig* FindPackage(const std::string& packageId) const;
    [[nodiscard]] std::shared_ptr<MediaChapterProgress> FindChapter(const std::string& packageId,
                                                                    int chapterId) const;
    // Runs `work` on its own, counted in BackgroundWorkRunning; a failure is logged.
    void StartInBackground(engine::Task<void> work);
    engine::Task<void> RunCounted(engine::Task<void> work);
    engine::Task<void> LoadCoverInBackground(std::string packageId, int chapterId);
    void RebuildChapterItems(const std::string& packageId, MediaChapterProgress& chapter,
                             const std::vector<std::shared_ptr<MediaResource>>& media);

    std::shared_ptr<ChapterPackagesConfig> _config;
    MediaProgressData _progress;
    std::optional<std::vector<ChapterPackageInfo>> _cachedPackageInfos;
    engine::DateTime _lastCacheUpdateTime = engine::DateTime::MinValue();
    std::string _baseStoragePath;
    bool _initialized = false;
    bool _loadProgressDataStatus = false;
    // Packages whose missing "Count" has been reported in this run.
    std::set<std::string> _packagesWithoutCount;
    // When each chapter's list was last asked of its source in this run, on the real-time clock: the
    // repeat guard reads it, as a stored stamp may lie ahead of the device's clock.
    std::map<std::pair<std::string, int>, double> _lastFetchRealtime;
    int _backgroundWork = 0;
    // Packages between the start and the end of their unlock: a second unlock meanwhile is answered true.
    std::set<std::string> _unlockingPackages;
    // Chapters whose list is being asked of their source.
    std::set<std::pair<std::string, int>> _chaptersFetching;
};

}  // namespace game
