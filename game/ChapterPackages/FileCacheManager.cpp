/*
 * Keeps media files in a folder under the temporary cache path and finds them again by a text id.
 * An id's base name is hashed into one of about a hundred subfolders, so a file's place follows
 * from its id alone and files saved in earlier runs can still be found. Reads go through Lookup,
 * which asks the in-memory cacheInfoMap first and the disk second; the saves put the file in place
 * before recording it in that map. Reading or copying out a file refreshes its access time, and
 * CleanUp, run from Initialize once the folder exists, uses those times to choose what goes when
 * the total size exceeds the configured limit.
 */
#include "game/ChapterPackages/FileCacheManager.h"

#include "game/ChapterPackages/QvbMediaUtils.h"
#include "game/Network/MediaContentCheck.h"

#include "engine/async/Async.h"
#include "engine/core/Application.h"
#include "engine/crypto/Guid.h"
#include "engine/crypto/Md5.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <system_error>

namespace fs = std::filesystem;

namespace game {

namespace {

// The UTF-16 code units of a UTF-8 text; a malformed sequence counts as U+FFFD.
template <class Visit>
void ForEachUtf16Unit(std::string_view text, Visit&& visit) {
    // The visitor returns false to stop the walk early, which StringHash uses at a zero unit. A
    // stop on the first half of a surrogate pair skips the second half too.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = 0xFFFD;
        std::size_t length = 1;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
        }
        if (length > 1) {
            bool ok = i + length <= text.size();
            // Keeps just the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F
            // for three and 0x07 for four. The loop then appends six bits from each following
            // byte.
            std::uint32_t value = lead & (0x7F >> length);
            for (std::size_t k = 1; ok && k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                ok = (next & 0xC0) == 0x80;
                value = (value << 6) | (next & 0x3F);
            }
            if (ok) {
                cp = value;
            } else {
                // Only the lead byte is skipped, so the bytes after it are examined again as
                // possible leads. A three-byte sequence cut after its second byte therefore yields
                // U+FFFD twice.
                length = 1;
            }
        }
        i += length;
        if (cp >= 0x10000) {
            // Code points beyond 16 bits become a surrogate pair. U+1F600 leaves 0xF600 after the
            // subtraction; its upper bits (0x3D) give 0xD83D and its lower ten (0x200) give
            // 0xDE00.
            cp -= 0x10000;
            if (!visit(static_cast<std::uint16_t>(0xD800 + (cp >> 10)))) return;
            if (!visit(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)))) return;
        } else if (!visit(static_cast<std::uint16_t>(cp))) {
            return;
        }
    }
}

// An id shown in a log line: control characters as escapes.
std::string Printable(std::string_view id) {
    std::string out;
    for (char c : id) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            out += fmt::format("\\x{:02x}", u);
        else
            out += c;
    }
    return out;
}

// The error_code overload turns a failed query into false instead of an exception. A directory at
// the path does not count as a cached file.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// Zero stands both for an empty file and for a size that could not be read, so it cannot be used
// as a test for existence.
std::int64_t SizeOf(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

}  // namespace

// Asks the disk on every call, because a file can disappear while its entry is still in the map.
bool FileCacheManager::CacheFileInfo::IsValid() const {
    return FileExists(filePath);
}

QvbResourceType FileCacheManager::CacheFileInfo::MediaType() const {
    return QvbMediaUtils::GetResourceType(std::string_view(filePath));
}

// The order matters: the directory check also sets cacheRootPath, which CleanUp scans. Later calls
// return at once, so the size limit is enforced here one time per manager and not after each save.
void FileCacheManager::Initialize() {
    if (Initialized) return;
    CheckCreateTempCacheDirectory();
    CleanUp();
    Initialized = true;
    engine::Debug::Log("[FileCacheManager]缓存管理器初始化完成，目录: " + cacheRootPath);
}

namespace {

// The root under the temporary cache folder now in use (tests and a new data folder change it).
void FollowTemporaryCacheFolder(std::string& root) {
    // Rebuilt on each call and compared, so a changed temporary path takes effect at the next
    // cache access without a new Initialize.
    std::string current =
        (fs::path(engine::Application::temporaryCachePath()) / FileCacheManager::CacheFolderName).string();
    if (root != current) root = std::move(current);
}

}  // namespace

void FileCacheManager::CheckCreateTempCacheDirectory() {
    // GetCacheFilePath comes through here for every path it builds, so a folder deleted during the
    // run is made again. A failure is only logged; the caller carries on and meets the error when
    // it touches the file.
    FollowTemporaryCacheFolder(cacheRootPath);
    std::error_code ec;
    if (fs::is_directory(cacheRootPath, ec)) return;
    fs::create_directories(cacheRootPath, ec);
    if (ec) {
        engine::Debug::LogError("[FileCacheManager] 无法创建缓存目录: " + cacheRootPath + ": " +
                                ec.message());
        return;
    }
    engine::Debug::Log("[FileCacheManager] 创建缓存目录: " + cacheRootPath);
}

bool FileCacheManager::IsSafeId(std::string_view id) {
    // The id becomes part of a file name, so a separator or ".." could lead out of its folder. The
    // test is broad: a harmless "a..b" is refused as well. An empty id passes, and SaveToCache
    // turns that away itself.
    if (id.find("..") != std::string_view::npos) return false;
    return std::none_of(id.begin(), id.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || u < 0x20 || u == 0x7F;
    });
}

std::int32_t FileCacheManager::StringHash(std::string_view utf8) {
    // The result decides the subfolder on disk, so changing the seeds, the multiplier or the
    // UTF-16 walk would leave files already cached where no lookup goes. For "a", h1 becomes (5381
    // * 33) ^ 97 = 177604, h2 stays 5381, and the wrapped sum is 372029373, which FolderName turns
    // into "73".
    std::uint32_t h1 = 5381;
    std::uint32_t h2 = 5381;
    std::size_t position = 0;
    ForEachUtf16Unit(utf8, [&](std::uint16_t unit) {
        if (unit == 0) return false;
        // Units at even positions feed h1 and those at odd positions feed h2. The arithmetic is
        // unsigned so that overflow wraps, where signed overflow would be undefined.
        std::uint32_t& h = position % 2 == 0 ? h1 : h2;
        h = (h * 33u) ^ unit;
        ++position;
        return true;
    });
    return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

std::string FileCacheManager::FolderName(std::int32_t hash) {
    // The one hash without a 32-bit absolute value keeps its sign: -2147483648 % 100 is -48.
    const int folder = hash == INT_MIN ? hash % 100 : std::abs(hash) % 100;
    // Two digits are always written, so 7 gives "07". The possible names are "00" to "99" plus
    // "-48", the last for the single hash described above.
    return folder < 0 ? fmt::format("-{:02d}", -folder) : fmt::format("{:02d}", folder);
}

// Builds the path whether or not a file is there, and returns nothing only for a refused id.
// Callers test for the file themselves.
std::optional<std::string> FileCacheManager::GetCacheFilePath(const std::string& id) {
    CheckCreateTempCacheDirectory();
    if (!IsSafeId(id)) {
        engine::Debug::LogWarning("[FileCacheManager] 缓存ID不安全，已拒绝: " + Printable(id));
        return std::nullopt;
    }
    // Only the part before the last dot is hashed, so "a.mp4" lands at 73/a.mp4 and a plain "a" at
    // 73/a.cache, in the same folder. A dot at the very end does not start an extension: it stays
    // in the base, and ".cache" is added after it.
    const std::size_t dot = id.rfind('.');
    const bool hasExt = dot != std::string::npos && dot + 1 < id.size();
    const std::string ext = hasExt ? id.substr(dot) : std::string();
    const std::string base = hasExt ? id.substr(0, dot) : id;
    const std::string name = base + (ext.empty() ? ".cache" : ext);
    return (fs::path(cacheRootPath) / FolderName(StringHash(base)) / name).string();
}

std::string FileCacheManager::GetUrlCacheId(std::string_view url) {
    // An empty URL gives an empty id, which GetCacheId below takes to mean that no id can be
    // formed. Otherwise the whole URL text is digested, so two URLs that differ only in their
    // query get different ids.
    if (url.empty()) return {};
    return engine::Md5::HexDigest(url) + QvbMediaUtils::GeMediaExtByPathOrUrl(url);
}

std::string FileCacheManager::GetCacheId(bool isThumbnail, const MediaSourceUrlItem& urlItem) {
    const std::string ext = QvbMediaUtils::GetFileExtension(&urlItem);
    std::string base = urlItem.hid;
    if (base.empty() && urlItem.id != 0) base = std::to_string(urlItem.id);
    if (base.empty()) {
        // Without an id of its own the medium is named by its URL, as the display caches that URL.
        const std::string& url = urlItem.v.empty() ? urlItem.l : urlItem.v;
        const std::string urlId = GetUrlCacheId(url);
        if (urlId.empty()) return {};
        // Drops the extension that GetUrlCacheId added, since the item's own extension is appended
        // at the end. The digest is hexadecimal and has no dot, so when no extension was added
        // rfind finds nothing and the whole text is kept.
        base = urlId.substr(0, urlId.rfind('.'));
    }
    // The thumbnail mark applies to image items only; for another extension the flag leaves the id
    // unchanged.
    if (isThumbnail && ext == QvbMediaUtils::ImgExt) base += "_thumbnail";
    return base + ext;
}

std::string FileCacheManager::GetCacheId(std::optional<std::string> urlId,
                                         std::optional<QvbResourceType> mediaType, bool isThumbnail) {
    // Unlike the overload above, this one marks a thumbnail whatever the type, and gives each type
    // other than Image the video extension. Without a type the id has no added extension, so a
    // bare id is stored under ".cache".
    std::string id = urlId.value_or("");
    if (isThumbnail) id += "_thumbnail";
    if (mediaType)
        id += *mediaType == QvbResourceType::Image ? QvbMediaUtils::ImgExt : QvbMediaUtils::VideoExt;
    return id;
}

std::optional<FileCacheManager::CacheFileInfo> FileCacheManager::Lookup(const std::string& id) {
    // A known entry whose file is gone is dropped and answered as a miss without trying the disk
    // path; the next call for the id does try it.
    if (auto known = cacheInfoMap.find(id); known != cacheInfoMap.end()) {
        if (known->second.IsValid()) return known->second;
        cacheInfoMap.erase(known);
        return std::nullopt;
    }
    std::optional<std::string> path = GetCacheFilePath(id);
    if (!path || !FileExists(*path)) return std::nullopt;
    CacheFileInfo info{id, *path, SizeOf(*path)};
    // A file found only on disk, such as one from an earlier run, is recorded here so that later
    // lookups need not build its path again.
    cacheInfoMap[id] = info;
    return info;
}

bool FileCacheManager::HasCache(const std::string& id) {
    // Any failure counts as "not cached" and is not logged, unlike in GetCacheInfo. A hit found on
    // disk also fills the map, so this query can change state.
    try {
        return Lookup(id).has_value();
    } catch (...) {
        return false;
    }
}

std::optional<FileCacheManager::CacheFileInfo> FileCacheManager::GetCacheInfo(const std::string& id) {
    try {
        return Lookup(id);
    } catch (const std::exception& e) {
        engine::Debug::LogError(fmt::format("[FileCacheManager] 获取缓存信息失败: {}", e.what()));
        return std::nullopt;
    }
}

void FileCacheManager::ClearCacheInfo(const std::string& id) {
    // Forgets the entry but leaves the file, so the next lookup finds it on disk and records its
    // size afresh.
    cacheInfoMap.erase(id);
}

std::optional<std::vector<std::uint8_t>> FileCacheManager::LoadFromCache(const std::string& id) {
    try {
        std::optional<CacheFileInfo> info = GetCacheInfo(id);
        if (!info) return std::nullopt;
        std::ifstream in(info->filePath, std::ios::binary);
        if (!in) {
            // The file was there at the lookup but cannot be opened now, so the entry goes and the
            // next call starts from the disk.
            cacheInfoMap.erase(id);
            return std::nullopt;
        }
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        if (in.bad()) throw std::runtime_error("cannot read " + info->filePath);
        // Only the access time moves: it tells the clean-up which files are in use.
        const struct timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_OMIT}};
        if (::utimensat(AT_FDCWD, info->filePath.c_str(), times, 0) != 0) {
            // errno is copied first because the calls that follow may overwrite it. A refused
            // permission turns the whole load into a miss even though the bytes were read; other
            // errors are logged and the bytes still returned.
            const int error = errno;
            if (error == EACCES || error == EPERM)
                throw std::runtime_error(
                    fmt::format("cannot touch {}: {}", info->filePath, std::strerror(error)));
            engine::Debug::LogWarning(std::string("[FileCacheManager] 无法更新文件的最后访问时间: ") +
                                      std::strerror(error));
        }
        return bytes;
    } catch (const std::exception& e) {
        engine::Debug::LogError(fmt::format("[FileCacheManager] 读取缓存文件失败: {}", e.what()));
        return std::nullopt;
    }
}

engine::Task<std::optional<FileCacheManager::CopiedFile>> FileCacheManager::CopyFromCacheAsync(
    std::string id, std::string savePath) {
    // The map is used only here and after the await, while the worker gets copies of the two paths
    // and deals with files alone. Moving map access into the worker would need a lock.
    std::optional<CacheFileInfo> info = GetCacheInfo(id);
    if (!info) co_return std::nullopt;
    struct Outcome {
        std::optional<CopiedFile> copied;
        std::string rejected;  // why the cached file was removed
        std::string error;
    };
    const std::string source = info->filePath;
    engine::Task<Outcome> copying = engine::RunOnWorker([source, savePath]() {
        Outcome outcome;
        const MediaCheckResult check = MediaContentCheck::CheckFile(source);
        if (!check.ok) {
            std::error_code ec;
            fs::remove(source, ec);
            outcome.rejected = check.reason;
            return outcome;
        }
        // The target's extension follows the kind found in the content, so the final path can
        // differ from savePath. Callers must use the path in the returned CopiedFile.
        const std::string target = NetworkService::AdjustFileExtension(savePath, check.kind);
        const std::string temporary = NetworkService::LocalStorage::TemporaryPathFor(target);
        std::error_code ec;
        fs::create_directories(fs::path(target).parent_path(), ec);
        fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, ec);
        if (!ec) {
            const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
            // The copy is flushed to storage before the rename, so that the target name does not
            // appear ahead of its data. A failure sets ec, which skips the rename and leads to the
            // removal of the temporary file below.
            if (fd < 0 || ::fsync(fd) != 0) ec = std::error_code(errno, std::generic_category());
            if (fd >= 0) ::close(fd);
        }
        if (!ec) fs::rename(temporary, target, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            outcome.error = fmt::format("cannot copy {} to {}: {}", source, target, ec.message());
            return outcome;
        }
        // Only the access time moves: it tells the clean-up which files are in use.
        const struct timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_OMIT}};
        (void)::utimensat(AT_FDCWD, source.c_str(), times, 0);
        outcome.copied = CopiedFile{target, check.kind};
        return outcome;
    });
    Outcome outcome = co_await copying;
    // The worker has already deleted the rejected file; its entry is dropped here, outside the
    // worker. Rejection and copy errors both end in an empty result, but after a copy error the
    // cached file and its entry stay.
    if (!outcome.rejected.empty()) {
        cacheInfoMap.erase(id);
        engine::Debug::LogWarning(fmt::format("[FileCacheManager] 缓存文件不是完整的媒体，已删除: {} ({})",
                                              Printable(id), outcome.rejected));
    }
    if (!outcome.error.empty())
        engine::Debug::LogError("[FileCacheManager] 读取缓存文件失败: " + outcome.error);
    co_return outcome.copied;
}

bool FileCacheManager::SaveToCache(const std::string& id, const std::vector<std::uint8_t>& data) {
    // Only the id is tested; an empty data vector is written as a file of zero bytes.
    if (id.empty()) {
        engine::Debug::LogWarning("[FileCacheManager]缓存ID或数据为空");
        return false;
    }
    try {
        std::optional<std::string> path = GetCacheFilePath(id);
        if (!path) return false;
        fs::create_directories(fs::path(*path).parent_path());
        // The temporary file sits beside its target so that the rename stays within one file
        // system and replaces an older file in one step. The fresh GUID keeps two saves of the
        // same id from writing to one temporary file.
        const std::string temporary = *path + ".tmp_" + engine::Guid::NewGuid().ToString("N");
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
            // Flushed before the test, because buffered bytes may fail only when they reach the
            // file. The enclosing block closes the stream before the rename.
            out.flush();
            if (!out) {
                std::error_code ignored;
                fs::remove(temporary, ignored);
                throw std::runtime_error("cannot write " + temporary);
            }
        }
        std::error_code ec;
        fs::rename(temporary, *path, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            throw std::runtime_error(
                fmt::format("cannot rename {} to {}: {}", temporary, *path, ec.message()));
        }
        const auto size = static_cast<std::int64_t>(data.size());
        // Recorded only after the rename succeeded, so a failed save leaves any earlier file and
        // its entry as they were.
        cacheInfoMap[id] = CacheFileInfo{id, *path, size};
        engine::Debug::Log("[FileCacheManager] 文件已缓存: " + id + ", 大小: " + FormatFileSize(size) +
                           " 路径:" + *path);
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(fmt::format("[FileCacheManager] 保存缓存文件失败: {}", e.what()));
        return false;
    }
}

engine::Task<std::optional<FileCacheManager::CacheFileInfo>> FileCacheManager::SaveToCacheDownload(
    std::string id, std::string url, DownloadProgressSink progress, MediaDownloadQueue::Priority priority) {
    std::optional<std::string> path = GetCacheFilePath(id);
    if (!path) co_return std::nullopt;
    // Tests the disk directly, so a file that is already there is returned without a download even
    // when the map does not know it. Exceptions are not caught in this method;
    // SaveUrlToTempCacheFile catches the standard ones for its callers.
    if (FileExists(*path)) {
        CacheFileInfo info{id, *path, SizeOf(*path)};
        cacheInfoMap[id] = info;
        co_return info;
    }
    engine::Task<MediaDownloadResult> downloading =
        NetworkService::DownloadMediaFile(url, *path, std::move(progress), priority);
    MediaDownloadResult result = co_await downloading;
    if (!result.Success) co_return std::nullopt;
    // The downloader names the file by what the bytes are; the cache finds it only under the id's
    // own name, so a picture behind a video id (or the other way round) is moved there.
    if (result.LocalPath && *result.LocalPath != *path && FileExists(*result.LocalPath)) {
        std::error_code ec;
        fs::rename(*result.LocalPath, *path, ec);
        if (ec) {
            engine::Debug::LogWarning(fmt::format("[FileCacheManager] cannot move {} to {}: {}",
                                                  *result.LocalPath, *path, ec.message()));
            // Under its other extension no lookup for this id would find the file, so it is
            // removed rather than left taking up space. The existence test below then gives an
            // empty result unless the expected path was filled meanwhile.
            fs::remove(*result.LocalPath, ec);
        }
    }
    if (!FileExists(*path)) co_return std::nullopt;
    CacheFileInfo info{id, *path, SizeOf(*path)};
    cacheInfoMap[id] = info;
    co_return info;
}

engine::Task<std::optional<FileCacheManager::CacheFileInfo>> FileCacheManager::SaveUrlToTempCacheFile(
    std::string url, DownloadProgressSink progress) {
    if (url.empty()) co_return std::nullopt;
    try {
        const std::string id = GetUrlCacheId(url);
        if (HasCache(id)) {
            engine::Debug::Log("[FileCacheManager] File already exists in cache: " + url);
            co_return GetCacheInfo(id);
        }
        engine::Task<std::optional<CacheFileInfo>> saving = SaveToCacheDownload(id, url, std::move(progress));
        // Awaited inside the try, so that a failure during the download is caught here; returning
        // the task itself would let it escape the handler.
        co_return co_await saving;
    } catch (const std::exception& e) {
        engine::Debug::LogError(fmt::format("[FileCacheManager] Failed to cache file: {}", e.what()));
        co_return std::nullopt;
    }
}

engine::Task<void> FileCacheManager::SaveUrlsToTempCacheFile(std::vector<std::string> urls) {
    if (urls.empty()) co_return;
    try {
        std::vector<engine::Task<std::optional<CacheFileInfo>>> all;
        all.reserve(urls.size());
        // Each task turns its own standard exceptions into an empty result, so one failed URL does
        // not fail the batch. The results are discarded, and a caller learns what was cached by
        // looking the ids up afterwards.
        for (std::string& url : urls) all.push_back(SaveUrlToTempCacheFile(std::move(url)));
        engine::Task<std::vector<std::optional<CacheFileInfo>>> waiting = engine::WhenAll(std::move(all));
        (void)co_await waiting;
    } catch (const std::exception& e) {
        engine::Debug::LogError(fmt::format("[FileCacheManager] Failed to cache files: {}", e.what()));
    }
}

engine::Task<std::optional<FileCacheManager::CacheFileInfo>> FileCacheManager::GetAndSetUrlCacheInfo(
    std::string url) {
    const std::string id = GetUrlCacheId(url);
    if (std::optional<CacheFileInfo> known = GetCacheInfo(id)) {
        engine::Debug::Log("[FileCacheManager] 从缓存加载图片：" + id);
        co_return known;
    }
    engine::Task<std::optional<CacheFileInfo>> saving = SaveUrlToTempCacheFile(url);
    (void)co_await saving;
    // Looked up again instead of using the task's result, so the answer reflects the map and the
    // disk after the save. It is empty if the download failed.
    std::optional<CacheFileInfo> saved = GetCacheInfo(id);
    if (saved) engine::Debug::Log("[FileCacheManager] 保存缓存图片成功：" + id);
    co_return saved;
}

FileCacheManager::CacheStats FileCacheManager::GetCacheStats() {
    CacheStats stats;
    try {
        // Follows a changed temporary path but does not create the folder, so asking for
        // statistics leaves the disk alone. A missing folder gives the default stats.
        FollowTemporaryCacheFolder(cacheRootPath);
        std::error_code ec;
        if (!fs::is_directory(cacheRootPath, ec)) return stats;
        for (fs::directory_iterator folder(cacheRootPath, ec), end; !ec && folder != end;
             folder.increment(ec)) {
            // Each folder has its own error code, so one that cannot be read is skipped and the
            // outer loop continues. Only files exactly one level below the root are counted,
            // matching the paths GetCacheFilePath builds.
            std::error_code fileError;
            if (!folder->is_directory(fileError)) continue;
            for (fs::directory_iterator file(folder->path(), fileError); !fileError && file != end;
                 file.increment(fileError)) {
                std::error_code sizeError;
                if (!file->is_regular_file(sizeError)) continue;
                const auto size = file->file_size(sizeError);
                if (sizeError) continue;
                ++stats.fileCount;
                stats.totalBytes += static_cast<std::int64_t>(size);
            }
        }
        stats.sizeText = FormatFileSize(stats.totalBytes);
        return stats;
    } catch (...) {
        return CacheStats{};
    }
}

std::string FileCacheManager::FormatFileSize(std::int64_t bytes) {
    // Steps are powers of 1024: 1023 gives "1023 B", 1536 gives "1.5 KB" and 1048576 gives "1.0
    // MB". The unit is chosen before rounding, so 1048575 shows as "1024.0 KB".
    if (bytes < 1024) return fmt::format("{} B", bytes);
    const auto value = static_cast<float>(bytes);
    if (bytes < 1024 * 1024) return fmt::format("{:.1f} KB", value / 1024.0f);
    if (bytes < 1024 * 1024 * 1024) return fmt::format("{:.1f} MB", value / 1048576.0f);
    return fmt::format("{:.1f} GB", value / 1073741824.0f);
}

void FileCacheManager::CleanUp() {
    struct File {
        fs::path path;
        std::uintmax_t size;
        std::int64_t used;  // access time, nanoseconds
    };
    // The full list is gathered before anything is removed, because the choice needs the total
    // size and the order of use across all folders.
    std::vector<File> files;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator folder(cacheRootPath, ec), end; !ec && folder != end; folder.increment(ec)) {
        std::error_code fileError;
        if (!folder->is_directory(fileError)) continue;
        for (fs::directory_iterator file(folder->path(), fileError); !fileError && file != end;
             file.increment(fileError)) {
            struct stat st {};
            if (::stat(file->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            files.push_back(
                {file->path(), static_cast<std::uintmax_t>(st.st_size),
                 static_cast<std::int64_t>(st.st_atim.tv_sec) * 1'000'000'000 + st.st_atim.tv_nsec});
            total += static_cast<std::uintmax_t>(st.st_size);
        }
    }
    // Widened before multiplying, since 4096 MB is already 4294967296 bytes and would overflow an
    // int. A negative setting counts as zero, and a total exactly at the limit removes nothing.
    const std::uintmax_t limit =
        static_cast<std::uintmax_t>(std::max(Config.maxCacheSizeMB, 0)) * 1024u * 1024u;
    if (total <= limit) return;
    // Most recently used first, so the files from index keep onwards are those untouched the
    // longest.
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.used > b.used; });
    const float ratio = std::clamp(Config.cleanupPreserveRatio, 0.0f, 1.0f);
    // The ratio applies to the number of files, not their bytes: 10 files at 0.75 give floor(7.5)
    // = 7 kept and 3 up for removal. A ratio of 1 keeps everything even above the limit.
    const auto keep = static_cast<std::size_t>(std::floor(static_cast<double>(files.size()) * ratio));
    std::size_t removed = 0;
    std::uintmax_t freed = 0;
    for (std::size_t i = keep; i < files.size(); ++i) {
        std::error_code removeError;
        // Only files really deleted are counted; one already gone or refused is passed over and
        // the loop goes on.
        if (fs::remove(files[i].path, removeError)) {
            ++removed;
            freed += files[i].size;
        }
    }
    // Clearing the whole map is simpler than matching entries to removed paths, and costs little:
    // Lookup finds the remaining files on disk and records them again.
    cacheInfoMap.clear();
    engine::Debug::Log(
        fmt::format("[FileCacheManager] 缓存 {} 超过 {} MB，按最近使用保留 {} 个文件，清理 {} 个文件 ({})",
                    FormatFileSize(static_cast<std::int64_t>(total)), Config.maxCacheSizeMB, keep, removed,
                    FormatFileSize(static_cast<std::int64_t>(freed))));
}

}  // namespace game
