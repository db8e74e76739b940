/*
 * Restores the player's package progress at boot, joins it with the package configuration and
 * answers queries on packages, chapters, media items and slide transitions. LoadOnBootAsync comes
 * first: it sets the configuration, loads the progress and so releases SaveProgress and
 * InitializePackageChapters, which wait for that load. The progress record is the shared state;
 * the package infos are a cached view of it and the configuration, dropped at each save and
 * rebuilt by the next query. A chapter without a media source of its own gets one generated from
 * its package's tag table.
 */
#include "game/ChapterPackages/ChapterPackagesManager.h"

#include "game/Network/MediaUrlPolicy.h"

#include "game/ChapterPackages/FileCacheManager.h"
#include "game/ChapterPackages/QvbMediaUtils.h"
#include "game/ChapterPackages/TagEntry.h"
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/SaveRecords.h"
#include "game/Core/Utils.h"
#include "game/Network/MediaUrlPolicy.h"

#include "engine/async/Async.h"
#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "engine/storage/Storage.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace game {

namespace {

constexpr const char* kPrefix = "[PackageResource] => ";

}  // namespace

// Configuration, then progress, then the two package steps: the order matters because the later
// steps run with both in place. _initialized is raised only at the end, so package-info queries
// give nothing until then, and a call after that returns at once.
engine::Task<bool> ChapterPackagesManager::LoadOnBootAsync(ProgressSink onProgress) {
    if (_initialized) co_return true;
    auto report = [&onProgress](float fraction, const char* message) {
        if (onProgress) onProgress(fraction, message);
    };
    _baseStoragePath =
        (fs::path(engine::Application::persistentDataPath()) / LocalStoragePath::STORAGE_PACKAGES_PATH)
            .string();
    // The error_code overloads report a failure instead of throwing: a directory that can't be
    // created is logged and boot goes on.
    std::error_code ec;
    if (!fs::is_directory(_baseStoragePath, ec)) {
        fs::create_directories(_baseStoragePath, ec);
        if (ec)
            engine::Debug::LogError(
                fmt::format("{}无法创建存储目录 {}: {}", kPrefix, _baseStoragePath, ec.message()));
    }
    _config = AppConfig::Data().ChapterPackagesConfig.Data();
    engine::Task<void> loading = LoadProgress();
    co_await loading;
    report(0.2f, ReadingMessage);
    engine::Task<void> preloading = UnlockPreloadPackages(onProgress);
    co_await preloading;
    engine::Task<void> initializing = InitializeUnlockedPackageMedia(onProgress);
    co_await initializing;
    report(1.0f, DoneMessage);
    engine::Debug::Log(fmt::format(
        "{}媒体管理器初始化完成，加载 {} 个图包，数据解锁存储路径：{}，已解锁图包数量：{}", kPrefix,
        _config ? _config->Packages.size() : 0, _baseStoragePath, _progress.UnlockedPackageIds.size()));
    _initialized = true;
    co_return true;
}

// Every stored state ends with a usable _progress. Missing, unreadable and empty records simply
// start a new one; a record that is unusable or fails to parse leaves its reason in `why`, which
// sends it through the set-aside step below before it is replaced.
engine::Task<void> ChapterPackagesManager::LoadProgress() {
    StoredRecord stored = SaveRecords::Read(StorageType::PreferencesStore, ProgressKey);
    std::string why;
    switch (stored.state) {
        case StoredRecord::State::Missing:
            CreateNewProgress();
            break;
        case StoredRecord::State::Unreadable:
            // The key is protected for this run: the stored text stays for a later run to read.
            engine::Debug::LogError(fmt::format("{}加载进度失败: {}，创建新进度", kPrefix, stored.error));
            CreateNewProgress();
            break;
        case StoredRecord::State::Unusable:
            why = stored.error;
            break;
        case StoredRecord::State::Text:
            if (stored.text.empty()) {
                CreateNewProgress();
                break;
            }
            try {
                std::optional<MediaProgressData> parsed = Utils::ParseAs1<MediaProgressData>(stored.text);
                // Throwing here gives a parse without a value the same path as a parse that
                // throws: the catch below fills `why`.
                if (!parsed) throw std::runtime_error("no record");
                _progress = std::move(*parsed);
                engine::Debug::Log(fmt::format("{}从本地存储加载进度成功: {}", kPrefix, stored.text));
                // Runs before the loaded flag is raised, so coroutines waiting for the progress
                // see the rewritten addresses. They reach the store with the next save.
                RebaseStoredUrls();
            } catch (...) {
                why = engine::ExceptionMessage(std::current_exception());
            }
            break;
    }
    if (!why.empty()) {
        // The unreadable text is kept aside first: the next save would replace every unlock in it.
        engine::Debug::LogError(fmt::format("{}加载进度失败: {}，创建新进度", kPrefix, why));
        (void)SaveRecords::SetAside(StorageType::PreferencesStore, ProgressKey, why);
        CreateNewProgress();
    }
    // Raised last, for a restored record and a new one alike. Raising it earlier would let a
    // waiting SaveProgress overwrite the stored text before it was read.
    _loadProgressDataStatus = true;
    co_return;
}

void ChapterPackagesManager::RebaseStoredUrls() {
    // An older run stored the local services' address of its own run; that port is gone now.
    int rebased = 0;
    // Edits the shared media record in place. An address that comes back unchanged is not counted,
    // so the log line below appears only when something was rewritten.
    auto rebase = [&rebased](const std::shared_ptr<MediaResourceData>& data) {
        if (!data || !data->MediaUrl) return;
        std::string stored = MediaUrlPolicy::RebaseStoredUrl(*data->MediaUrl);
        if (stored == *data->MediaUrl) return;
        data->MediaUrl = std::move(stored);
        ++rebased;
    };
    if (!_progress.PackageProgress) return;
    for (const auto& [id, package] : *_progress.PackageProgress) {
        if (!package) continue;
        for (const auto& chapter : package->Chapters) {
            if (!chapter) continue;
            for (const auto& item : chapter->Items) {
                if (!item || !item->MediaResource) continue;
                rebase(item->MediaResource->MediaData);
                rebase(item->MediaResource->ThumbnailMediaData);
            }
        }
    }
    if (rebased > 0)
        engine::Debug::Log(
            fmt::format("{}{} 个本地服务地址已改为路径，按当前服务地址使用", kPrefix, rebased));
}

void ChapterPackagesManager::CreateNewProgress() {
    _progress = MediaProgressData{};
    // The package map is optional in the record; creating it here gives new progress an empty map
    // rather than none. Nothing is written to the store until SaveProgress runs.
    _progress.PackageProgress.emplace();
    _progress.LastSaveTime = engine::DateTime::UtcNow();
    engine::Debug::Log(std::string(kPrefix) + "新用户创建新进度数据");
}

// Returns true only when the text was written to a store that keeps it. Each kind of failure,
// exceptions included, becomes text in `error`, and a non-empty `error` means false; callers get
// no exception from the writing itself.
engine::Task<bool> ChapterPackagesManager::SaveProgress() {
    engine::Task<void> waiting = CheckLoadProgressDataStatus();
    co_await waiting;
    std::string error;
    try {
        _progress.LastSaveTime = engine::DateTime::UtcNow();
        const std::string text = Utils::ToJson(_progress);
        if (text.empty()) {
            error = "the progress could not be written as JSON";
        } else if (!SaveRecords::WriteText(StorageType::PreferencesStore, ProgressKey, text, error)) {
            // error says why
        } else if (!engine::Storage::Prefs().IsPersistent()) {
            // The write itself worked, but the values would be gone after a restart, so it counts
            // as a failed save.
            error = "the preferences store keeps its values in memory only";
        }
    } catch (...) {
        error = engine::ExceptionMessage(std::current_exception());
    }
    // Done after a failed save too: the progress in memory may have changed even though the store
    // did not.
    InvalidateCache();
    if (!error.empty()) {
        engine::Debug::LogError(fmt::format("{}保存进度失败: {}", kPrefix, error));
        co_return false;
    }
    engine::Debug::Log(std::string(kPrefix) + "持久化数据成功");
    co_return true;
}

// Returns without suspending once the progress is loaded, otherwise checks again after each delay.
// LoadProgress must not wait here, directly or through SaveProgress, because it raises the flag
// only at its own end.
engine::Task<void> ChapterPackagesManager::CheckLoadProgressDataStatus() {
    while (!_loadProgressDataStatus) {
        auto poll = engine::Delay(ProgressPollSeconds);
        co_await poll;
    }
}

// Destroys the cached list, so pointers handed out by GetAllPackageInfos are dead after this call,
// and therefore after each SaveProgress.
void ChapterPackagesManager::InvalidateCache() {
    _cachedPackageInfos.reset();
    _lastCacheUpdateTime = engine::DateTime::UtcNow();
}

void ChapterPackagesManager::InitPackageInfoCache() {
    if (!_initialized) return;
    // The list is reused while no save is newer than it. Built at 10:04 with the last save at
    // 10:03 it stays; with LastSaveTime at 10:05 it is rebuilt. Equal times count as current.
    if (_cachedPackageInfos && _progress.LastSaveTime <= _lastCacheUpdateTime) return;
    std::vector<ChapterPackageInfo> infos;
    if (_config) {
        infos.reserve(_config->Packages.size());
        for (const MediaPackageConfig& package : _config->Packages) {
            ChapterPackageInfo info;
            // This shared_ptr points at one package but shares ownership of the whole
            // configuration, so an info that a caller keeps stays valid even after _config is
            // reset.
            info.Detail = std::shared_ptr<const MediaPackageConfig>(_config, &package);
            const std::string id = package.Id.value_or("");
            info.Data = _progress.Find(id);
            info.IsUnlocked = CheckPackageUnlock(id);
            info.IsCompleted = info.Data && info.Data->IsCompleted();
            infos.push_back(std::move(info));
        }
    }
    _cachedPackageInfos = std::move(infos);
    _lastCacheUpdateTime = engine::DateTime::UtcNow();
}

// Null until boot has finished. The pointer leads into the cache, so don't hold it across a save
// or an await; copy the entries that are needed longer.
const std::vector<ChapterPackageInfo>* ChapterPackagesManager::GetAllPackageInfos() {
    InitPackageInfoCache();
    return _cachedPackageInfos ? &*_cachedPackageInfos : nullptr;
}

// Gives a copy, which outlives a rebuild of the cache. A package configured without an Id matches
// no search, since an empty optional never equals a string.
std::optional<ChapterPackageInfo> ChapterPackagesManager::GetPackageInfoById(const std::string& packageId) {
    InitPackageInfoCache();
    if (!_cachedPackageInfos) return std::nullopt;
    for (const ChapterPackageInfo& info : *_cachedPackageInfos)
        if (info.Detail && info.Detail->Id == packageId) return info;
    return std::nullopt;
}

// The list of unlocked ids alone decides; the State in a package's progress record is not
// consulted.
bool ChapterPackagesManager::CheckPackageUnlock(const std::string& packageId) const {
    const auto& ids = _progress.UnlockedPackageIds;
    return std::find(ids.begin(), ids.end(), packageId) != ids.end();
}

// The result points into _config and is valid only as long as that configuration lives. With
// duplicate ids the first package wins.
const MediaPackageConfig* ChapterPackagesManager::FindPackage(const std::string& packageId) const {
    if (!_config) return nullptr;
    for (const MediaPackageConfig& package : _config->Packages)
        if (package.Id && *package.Id == packageId) return &package;
    return nullptr;
}

// Creates the progress record of a package or extends an existing one; an unknown id ends it
// without a change. The id is taken by value because the coroutine may still be suspended when the
// caller's string is gone. With skipSave the change stays in memory, so a caller can handle
// several packages and save once.
engine::Task<void> ChapterPackagesManager::InitializePackageChapters(std::string packageId, bool skipSave) {
    engine::Task<void> waiting = CheckLoadProgressDataStatus();
    co_await waiting;
    const MediaPackageConfig* package = FindPackage(packageId);
    if (!package) co_return;
    int chapterCount = 0;
    if (package->Count) {
        // A negative count is treated as 0, which adds no chapters.
        chapterCount = std::max(package->Count->ChapterCount, 0);
    } else if (_packagesWithoutCount.insert(packageId).second) {
        // Without counts the package gets no chapters; its record still keeps it unlocked.
        engine::Debug::LogError(fmt::format("{}图包配置缺少 Count，不创建章节: {}", kPrefix, packageId));
    }
    if (!_progress.PackageProgress) _progress.PackageProgress.emplace();
    std::shared_ptr<MediaPackageProgress> record = _progress.Find(packageId);
    if (record) {
        engine::Debug::Log(fmt::format("{}InitializePackageChapters: {}, 存在进度， 保留现有进度 {} 章节",
                                       kPrefix, packageId, record->Chapters.size()));
    } else {
        engine::Debug::Log(fmt::format("{}InitializePackageChapters: {}, 不存在进度， {} 章节", kPrefix,
                                       packageId, chapterCount));
        record = std::make_shared<MediaPackageProgress>();
        record->PackageId = packageId;
        record->State = PackageState::Unlocked;
        record->UnlockTime = engine::DateTime::UtcNow();
    }
    // Only adds, never removes, so progress survives a change of the configuration. With 3 stored
    // chapters and a count of 5, chapters 4 and 5 are appended; with 5 stored and a count of 3,
    // all 5 stay. Ids start at 1 and follow the position in the list.
    while (static_cast<int>(record->Chapters.size()) < chapterCount) {
        auto chapter = std::make_shared<MediaChapterProgress>();
        chapter->ChapterId = static_cast<int>(record->Chapters.size()) + 1;
        record->Chapters.push_back(std::move(chapter));
    }
    (*_progress.PackageProgress)[packageId] = record;
    if (!skipSave) {
        engine::Task<bool> saving = SaveProgress();
        (void)co_await saving;
    }
    engine::Debug::Log(fmt::format("{}图包媒体初始化完成: {}, 章节数: {}", kPrefix, packageId, chapterCount));
}

// Builds a tag-sourced chapter from the table that the package's ChapterTagResourceIndex selects.
// Each call makes a new object that is not added to the package; any failure is logged and gives
// null.
std::shared_ptr<MediaChapterConfig> ChapterPackagesManager::GenerateNormalChapter(
    const MediaPackageConfig& package, int chapterId) {
    const std::string id = package.Id.value_or("");
    auto fail = [&](const std::string& why) {
        engine::Debug::LogError(fmt::format("{}无法生成章节 {}-{}: {}", kPrefix, id, chapterId, why));
        return std::shared_ptr<MediaChapterConfig>();
    };
    const auto* tables = _config ? &_config->Management.ChapterTagResources : nullptr;
    const int index = package.ChapterTagResourceIndex;
    if (!tables || index < 0 || index >= static_cast<int>(tables->size()))
        return fail(fmt::format("ChapterTagResourceIndex {} names no tag table", index));
    const auto& table = (*tables)[static_cast<std::size_t>(index)];
    auto entries = table.find(chapterId);
    // The key -1 holds the default entries: chapter 7 uses them when the table has no key 7.
    if (entries == table.end()) entries = table.find(-1);
    if (entries == table.end() || entries->second.empty())
        return fail(fmt::format("tag table {} has no entries for the chapter nor under -1", index));
    // The chapter's Count is the sum over its entries: counts of 3 and 2 give 5. A single entry
    // that fails to parse or has a negative count rejects the whole chapter, not just that entry.
    int count = 0;
    try {
        for (const std::string& entry : entries->second) {
            const TagEntry tag = TagEntry::Parse(entry);
            if (tag.Count < 0)
                throw std::invalid_argument("the tag entry \"" + entry + "\" has a negative count");
            count += tag.Count;
        }
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    auto chapter = std::make_shared<MediaChapterConfig>();
    chapter->Id = chapterId;
    chapter->Count = count;
    chapter->ResourceFrom = EnumText<ResourceFrom>(ResourceFrom::Tag);
    chapter->ResourceConfig.Tag.Tags = entries->second;
    return chapter;
}

// A configured chapter wins over a generated one, and the first match wins among duplicate ids.
// The result for a configured chapter is the shared record, so a caller that writes to it changes
// the configuration for everyone.
std::shared_ptr<MediaChapterConfig> ChapterPackagesManager::GetMediaChapterConfig(
    const MediaPackageConfig& package, int chapterId) {
    std::shared_ptr<MediaChapterConfig> chapter;
    for (const MediaChapterConfig& configured : package.Chapters) {
        if (configured.Id != chapterId) continue;
        // The configured record itself: the in-place completion below lasts for the run.
        chapter = std::shared_ptr<MediaChapterConfig>(_config, const_cast<MediaChapterConfig*>(&configured));
        break;
    }
    if (!chapter) return GenerateNormalChapter(package, chapterId);
    if (MediaChapterConfig::ParseResourceFrom(chapter->ResourceFrom.text) == ResourceFrom::None) {
        // Only the source and its settings are taken over; Id, Count, cover and transitions stay
        // as configured. If generation fails, the chapter is returned with its source still None.
        if (std::shared_ptr<MediaChapterConfig> generated = GenerateNormalChapter(package, chapterId)) {
            chapter->ResourceFrom = generated->ResourceFrom;
            chapter->ResourceConfig = generated->ResourceConfig;
        }
    }
    return chapter;
}

// Null means either an unknown package or a chapter that is not configured and could not be
// generated, so callers must check the result.
std::shared_ptr<MediaChapterConfig> ChapterPackagesManager::GetMediaChapterConfig(
    const std::string& packageId, int chapterId) {
    const MediaPackageConfig* package = FindPackage(packageId);
    if (!package) {
        engine::Debug::LogError(std::string(kPrefix) + "图包资源配置不存在：" + packageId);
        return nullptr;
    }
    return GetMediaChapterConfig(*package, chapterId);
}

std::shared_ptr<ChapterMediaItem> ChapterPackagesManager::GetMediaItem(const std::string& packageId,
                                                                       int chapterId, int mediaIndex) const {
    std::shared_ptr<MediaPackageProgress> package = _progress.Find(packageId);
    if (!package) return nullptr;
    for (const auto& chapter : package->Chapters) {
        if (!chapter || chapter->ChapterId != chapterId) continue;
        // The first chapter with the id decides: an index outside 0 to TotalMedia() - 1 gives null
        // without a look at later chapters.
        if (mediaIndex < 0 || mediaIndex >= chapter->TotalMedia()) return nullptr;
        return chapter->Items[static_cast<std::size_t>(mediaIndex)];
    }
    return nullptr;
}

// The chapter's own entry for the section wins if it has a Type; otherwise the transition shared
// by all packages applies. That covers a section without an entry, an entry without a Type and a
// chapter that is not configured. Only an unknown package, or an exception, gives no value
// regardless of the shared setting.
std::optional<SlideTransition> ChapterPackagesManager::GetChapterSlideTransition(const std::string& packageId,
                                                                                 int chapterId, int section) {
    try {
        const MediaPackageConfig* package = FindPackage(packageId);
        if (!package) {
            engine::Debug::LogError(std::string(kPrefix) + "图包不存在: " + packageId);
            return std::nullopt;
        }
        for (const MediaChapterConfig& chapter : package->Chapters) {
            if (chapter.Id != chapterId) continue;
            if (chapter.SlideTransitions) {
                auto entry = chapter.SlideTransitions->find(section);
                if (entry != chapter.SlideTransitions->end() && entry->second.Type) return entry->second;
            }
            break;
        }
        // _config can't be null here, because FindPackage has just found a package in it.
        return _config->Management.SlideTransition;
    } catch (const std::exception& e) {
        engine::Debug::LogError(fmt::format("{}获取转场特效失败: {}", kPrefix, e.what()));
        return std::nullopt;
    }
}

// Starts the work and returns without waiting for it; a failure shows up only in the log.
void ChapterPackagesManager::PreloadSectionSlideTransitionData(const std::string& packageId, int chapterId,
                                                               int mediaIndex) {
    PreloadSectionSlideTransitionDataAsync(packageId, chapterId, mediaIndex).BindTo(this).Forget();
}

engine::Task<void> ChapterPackagesManager::PreloadSectionSlideTransitionDataAsync(std::string packageId,
                                                                                  int chapterId,
                                                                                  int mediaIndex) {
    try {
        // Looks one section ahead: at media index 4 it prepares the transition of section 5.
        std::optional<SlideTransition> transition =
            GetChapterSlideTransition(packageId, chapterId, mediaIndex + 1);
        // The shared transition is handed out without a check of its Type, so it is checked here
        // before the text is parsed.
        if (!transition || !transition->Type) co_return;
        if (SlideTransition::ParseTypeFrom(transition->Type->text) != SlideTransitionType::Video) co_return;
        const std::string url = transition->Value.value_or("");
        if (url.empty()) co_return;
        FileCacheManager* cache = FileCacheManager::Instance();
        // A video that is already cached is not fetched again. Effects transitions and empty
        // addresses have left before this point.
        if (cache->HasCache(FileCacheManager::GetUrlCacheId(url))) co_return;
        engine::Task<std::optional<FileCacheManager::CacheFileInfo>> saving =
            cache->SaveUrlToTempCacheFile(url);
        (void)co_await saving;
    } catch (const std::exception& e) {
        engine::Debug::LogError(fmt::format("{}Failed to cache file: {}", kPrefix, e.what()));
    }
}

// Returns the members to their state before boot, so that LoadOnBootAsync runs in full again. The
// progress saved in the preferences store is left alone and will be loaded by that next boot.
void ChapterPackagesManager::ResetForTests() {
    _config.reset();
    _progress = MediaProgressData{};
    _cachedPackageInfos.reset();
    _lastCacheUpdateTime = engine::DateTime::MinValue();
    _baseStoragePath.clear();
    _initialized = false;
    _loadProgressDataStatus = false;
    _packagesWithoutCount.clear();
    _lastFetchRealtime.clear();
    _backgroundWork = 0;
    _unlockingPackages.clear();
    _chaptersFetching.clear();
}

}  // namespace game
