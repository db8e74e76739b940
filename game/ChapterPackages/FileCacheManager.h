// The media file cache: downloaded pictures and videos kept as files under the temporary cache
// folder's "_cache", named by a cache id (the URL's MD5 or the medium's hidden id, with ".png" or
// ".mp4") and spread over 100 sub-folders by a string hash that is the same in every run, so that a
// restart finds its files again by recomputing their paths. What was seen is remembered in memory.
#pragma once

#include "game/Network/MediaSourceUrlItem.h"
#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"
#include "game/Network/NetworkService.h"
#include "game/Network/QvbResourceType.h"

#include "engine/async/Task.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

class FileCacheManager : public MonoSingleton<FileCacheManager>, public IDontDestroyOnLoad {
  public:
    static constexpr const char* CacheFolderName = "_cache";

    struct CacheFileInfo {
        std::string id;
        std::string filePath;
        std::int64_t fileSize = 0;  // when the entry was made

        [[nodiscard]] bool IsValid() const;
        // By the path's ending: ".mp4" a video, anything else a picture.
        [[nodiscard]] QvbResourceType MediaType() const;
    };

    // The clean-up Initialize applies: above `maxCacheSizeMB` only the most recently used share
    // `cleanupPreserveRatio` of the files stays.
    struct CacheConfig {
        int maxCacheSizeMB = 50;
        float cleanupPreserveRatio = 0.2f;
    };

    struct CacheStats {
        int fileCount = 0;
        std::int64_t totalBytes = 0;
        std::string sizeText = "0 B";
    };

    // The temporary cache folder joined with "_cache"; follows that folder when it changes.
    static inline std::string cacheRootPath;
    std::unordered_map<std::string, CacheFileInfo> cacheInfoMap;
    bool Initialized = false;
    CacheConfig Config;

    // Once only: the folder, the clean-up, one line.
    void Initialize();
    void CheckCreateTempCacheDirectory();

    // The file of an id (the root folder is made, not the sub-folder); none for an id that could leave
    // its folder or cut its name short (a separator, "..", NUL or another control character).
    [[nodiscard]] std::optional<std::string> GetCacheFilePath(const std::string& id);

    // MD5 of the URL followed by ".mp4" or ".png" by its video markers; empty for an empty URL.
    [[nodiscard]] static std::string GetUrlCacheId(std::string_view url);
    // The item's hidden id, else its non-zero numeric id, else the cache id of its main URL; then
    // "_thumbnail" for a thumbnail picture; then the item's extension.
    [[nodiscard]] static std::string GetCacheId(bool isThumbnail, const MediaSourceUrlItem& urlItem);
    // `urlId`, "_thumbnail" when asked, then ".png" for Image, ".mp4" for any other kind, and nothing
    // without a kind (such an id has a ".cache" file).
    [[nodiscard]] static std::string GetCacheId(std::optional<std::string> urlId,
                                                std::optional<QvbResourceType> mediaType, bool isThumbnail);

    [[nodiscard]] bool HasCache(const std::string& id);
    [[nodiscard]] std::optional<CacheFileInfo> GetCacheInfo(const std::string& id);
    void ClearCacheInfo(const std::string& id);
    // The whole file; its last access time becomes now. Reads on the calling thread: the media paths
    // use CopyFromCacheAsync.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> LoadFromCache(const std::string& id);
    struct CopiedFile {
        std::string path;
        QvbResourceType kind = QvbResourceType::Unknown;
    };
    // On a worker thread: the id's file checked to be a whole picture or video and copied to
    // `savePath`, its extension set by what it is; its last access time becomes now. None when the
    // cache holds no such file; one that is not a whole medium is removed (one warning).
    [[nodiscard]] engine::Task<std::optional<CopiedFile>> CopyFromCacheAsync(std::string id,
                                                                             std::string savePath);
    // Written through a temporary file renamed over the id's file.
    bool SaveToCache(const std::string& id, const std::vector<std::uint8_t>& data);
    // The id's file, downloaded when missing (through the download queue: a fetch the player waits
    // for, such as a gallery save, asks for the foreground); none when the download failed.
    [[nodiscard]] engine::Task<std::optional<CacheFileInfo>> SaveToCacheDownload(
        std::string id, std::string url, DownloadProgressSink progress = {},
        MediaDownloadQueue::Priority priority = MediaDownloadQueue::Priority::Background);
    [[nodiscard]] engine::Task<std::optional<CacheFileInfo>> SaveUrlToTempCacheFile(
        std::string url, DownloadProgressSink progress = {});
    [[nodiscard]] engine::Task<void> SaveUrlsToTempCacheFile(std::vector<std::string> urls);
    [[nodiscard]] engine::Task<std::optional<CacheFileInfo>> GetAndSetUrlCacheInfo(std::string url);

    // Files directly in the root's sub-folders.
    [[nodiscard]] CacheStats GetCacheStats();
    // "1023 B", "1.5 KB", "1.0 MB", "2.0 GB".
    [[nodiscard]] static std::string FormatFileSize(std::int64_t bytes);

    // Steps of the layout, public for the tests: the hash over the text's UTF-16 units (to the first
    // NUL) and the folder name of a hash ("00" to "99", "-48" for the one hash without an absolute value).
    [[nodiscard]] static std::int32_t StringHash(std::string_view utf8);
    [[nodiscard]] static std::string FolderName(std::int32_t hash);
    // Whether an id can name a file inside its folder.
    [[nodiscard]] static bool IsSafeId(std::string_view id);

  private:
    std::optional<CacheFileInfo> Lookup(const std::string& id);
    void CleanUp();
};

}  // namespace game
