// ChapterPackagesManager, the chapter media: a chapter's list resolved from its source (fixed URLs,
// hidden ids or tags through the media service), the chapter cover, the background fetches into the
// media file cache and the download of an item into the package storage.
#include "game/ChapterPackages/ChapterPackagesManager.h"

#include "game/ChapterPackages/FileCacheManager.h"
#include "game/ChapterPackages/QvbMediaUtils.h"
#include "game/ChapterPackages/StoredMediumIdentity.h"
#include "game/ChapterPackages/TagEntry.h"
#include "game/ChapterPackages/VideoCoverExtractor.h"
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/UserGameDataController.h"
#include "game/Network/AesTool.h"
#include "game/Network/MediaContentCheck.h"
#include "game/Network/MediaUrlPolicy.h"
#include "game/Network/NetworkService.h"
#include "game/Network/QvbMediaFetchService.h"

#include "engine/async/Async.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace game {

namespace {

constexpr const char* kPrefix = "[PackageResource] => ";

// The error_code overload makes a missing or unreadable path answer false instead of throwing, and
// an empty path is refused before the disk is asked. The cover look-up relies on this when a cache
// entry names a file that has since gone.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// On an error file_size returns the largest unsigned value, so the error code is tested before the
// cast and a failed look counts as 0 bytes in the progress's download total.
std::int64_t SizeOf(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

// Works from the path alone and reads no bytes. For files of the package storage that is enough,
// because the download step names each file by the kind its bytes showed.
QvbResourceType KindOfPath(const std::string& path) {
    return QvbMediaUtils::GetResourceType(std::optional<std::string_view>(path));
}

// Any kind other than Video, None included, gets the picture extension, so a name can be built
// before the real kind is known; the download step corrects it afterwards.
std::string ExtensionOf(QvbResourceType kind) {
    return kind == QvbResourceType::Video ? QvbMediaUtils::VideoExt : QvbMediaUtils::ImgExt;
}

// One matching id of the two is enough. A missing or empty id matches nothing, not even another
// empty one; otherwise two media without ids would count as the same and RebuildChapterItems would
// drop the new one as already shown.
bool SameMedium(const MediaResource& a, const MediaResource& b) {
    auto same = [](const std::optional<std::string>& x, const std::optional<std::string>& y) {
        return x && y && !x->empty() && *x == *y;
    };
    return same(a.Id, b.Id) || same(a.Hid, b.Hid);
}

// The data of one medium as the media service names it: the video when there is one, else the
// picture; the thumbnail picture when one is named.
// Addresses on the services are kept as paths: the services' address changes between runs.
void FillFromServiceItem(MediaResource& resource, const MediaSourceUrlItem& item, engine::DateTime expire) {
    // An answer that names both a video and a picture gives a video, and the picture's address is
    // then not kept. The kind set here is what the service claims; the bytes may correct it once
    // the medium is downloaded.
    if (!item.v.empty())
        resource.MediaData = std::make_shared<MediaResourceData>(MediaUrlPolicy::ToStoredUrl(item.v),
                                                                 QvbResourceType::Video, expire);
    else
        resource.MediaData = std::make_shared<MediaResourceData>(MediaUrlPolicy::ToStoredUrl(item.l),
                                                                 QvbResourceType::Image, expire);
    // Without a named thumbnail ThumbnailMediaData stays null, which the download code reads as
    // "no distinct thumbnail": a video then needs a frame taken from it, a picture needs nothing
    // more.
    if (!item.s.empty())
        resource.ThumbnailMediaData = std::make_shared<MediaResourceData>(MediaUrlPolicy::ToStoredUrl(item.s),
                                                                          QvbResourceType::Image, expire);
}

// A listener's failure is its own: the download's answer stands.
void RaiseGuarded(const engine::Event<std::string, int, int, bool>& event, const std::string& packageId,
                  int chapterId, int mediaIndex, bool success) {
    // DownloadMedia raises this event inside its own try block. A listener's exception that got
    // through would land in that block's handler, turn a finished item into a Failed one and raise
    // the event a second time.
    try {
        event.Raise(packageId, chapterId, mediaIndex, success);
    } catch (...) {
        engine::Debug::LogException(std::current_exception());
    }
}

}  // namespace

// ---- resolution --------------------------------------------------------------------------------

bool ChapterPackagesManager::IsVideoUrl(const std::string& url) {
    // Judges the address text only, so it is a first guess: a picture address that delivers a
    // video is found out after the download. An empty address is not a video.
    return !url.empty() && QvbMediaUtils::GetMeidaResTypeByPathOrUrl(url) == QvbResourceType::Video;
}

// Matches on ChapterId, not on the position in Chapters, and passes over null records. A null
// answer covers both a missing package and a missing chapter; callers that need to tell them apart
// look the package up first.
std::shared_ptr<MediaChapterProgress> ChapterPackagesManager::FindChapter(const std::string& packageId,
                                                                          int chapterId) const {
    std::shared_ptr<MediaPackageProgress> package = _progress.Find(packageId);
    if (!package) return nullptr;
    for (const auto& chapter : package->Chapters)
        if (chapter && chapter->ChapterId == chapterId) return chapter;
    return nullptr;
}

// Waits for the progress, checks the input, then takes the first answer that fits: a fully
// unlocked chapter, a list younger than 23 hours, the repeat guard, and last a request to the
// source followed by RebuildChapterItems. The first three give the stored list untouched. Bad
// input gives null, while an exception from a broken tag configuration goes through to the caller.
engine::Task<std::shared_ptr<ChapterPackagesManager::MediaItemList>>
ChapterPackagesManager::LoadChapterResource(std::string packageId, int chapterId) {
    engine::Task<void> waiting = CheckLoadProgressDataStatus();
    co_await waiting;
    engine::Debug::Log(
        fmt::format("{}章节资源加载请求: packageId:{}  chapterId：{} ", kPrefix, packageId, chapterId));
    if (packageId.empty()) {
        engine::Debug::LogError(std::string(kPrefix) + "图包ID不能为空");
        co_return nullptr;
    }
    if (chapterId < 1) {
        engine::Debug::LogError(
            fmt::format("{}章节ID不能小于等于0   packageId:{} chapterId:{}", kPrefix, packageId, chapterId));
        co_return nullptr;
    }
    // Started before the checks below, so the cover is also fetched when the stored list is
    // returned. The list does not wait for it, and a cover that fails leaves the list's answer as
    // it is.
    StartInBackground(LoadCoverInBackground(packageId, chapterId));

    std::shared_ptr<MediaPackageProgress> package = _progress.Find(packageId);
    // Chapter ids count from 1, so the highest valid id equals the number of chapters: with 3
    // chapters, 3 passes and 4 is refused.
    if (!package || package->TotalChapters() < chapterId) {
        engine::Debug::LogError(
            fmt::format("{}图包进度数据异常，packageId:{} Count={} ChapterId: {}", kPrefix, packageId,
                        package ? std::to_string(package->TotalChapters()) : std::string(), chapterId));
        co_return nullptr;
    }
    // Held for the whole load: a configuration loaded meanwhile must not pull the record away.
    std::shared_ptr<ChapterPackagesConfig> config = _config;
    const MediaPackageConfig* packageConfig = FindPackage(packageId);
    if (!packageConfig) {
        engine::Debug::LogError(std::string(kPrefix) + "图包资源配置不存在：" + packageId);
        co_return nullptr;
    }
    // The current chapter moves forward here and not back: with 3 current, loading 2 leaves 3 and
    // loading 4 makes it 4. LoadNextChapterResource depends on this to advance. The change is made
    // in memory; this method does not save it.
    if (package->CurrentChapterIndex < chapterId) package->CurrentChapterIndex = chapterId;

    const engine::DateTime now = engine::DateTime::UtcNow();
    std::shared_ptr<MediaChapterProgress> chapter = FindChapter(packageId, chapterId);
    if (!chapter) {
        engine::Debug::LogError(
            fmt::format("{}章节进度不存在: packageId:{} chapterId:{}", kPrefix, packageId, chapterId));
        co_return nullptr;
    }
    // This pointer addresses the chapter's own Items but shares ownership of the chapter record,
    // so no list is copied and the record lives as long as a view holds the list.
    // RebuildChapterItems assigns into the same vector: holders see the new content, but iterators
    // and references into the old content do not survive a load.
    auto items = std::shared_ptr<MediaItemList>(chapter, &chapter->Items);
    std::shared_ptr<MediaChapterConfig> chapterConfig = GetMediaChapterConfig(*packageConfig, chapterId);
    const int count = chapter->TotalMedia();
    // With 5 configured and 5 unlocked there is nothing left to ask for, however old the stamp is.
    // A configuration without a positive Count cannot prove completeness and goes on to the age
    // test.
    if (chapterConfig && chapterConfig->Count > 0 && chapterConfig->Count == chapter->UnlockedMedia()) {
        engine::Debug::Log(fmt::format("{}章节资源已解锁完成: packageId:{}  chapterId：{}  Count={}", kPrefix,
                                       packageId, chapterId, count));
        co_return items;
    }
    // A stamp ahead of the clock (a clock set back, a stored future time) is stale, not fresh.
    const engine::DateTime stamp = chapter->LastMediaUpdateTime;
    // The window is half open: a list stamped 10:00 is returned until 08:59 the next day and asked
    // for again from 09:00. An empty list does not count as fresh whatever its stamp, so a chapter
    // that got nothing is tried again.
    if (count > 0 && stamp <= now && now < stamp.AddHours(MediaFreshHours)) {
        engine::Debug::Log(fmt::format("{}章节资源缓存返回: packageId:{}  chapterId：{} Count={}", kPrefix,
                                       packageId, chapterId, count));
        co_return items;
    }
    const auto key = std::make_pair(packageId, chapterId);
    const double realNow = engine::Time::realtimeSinceStartup();
    // Five seconds must pass between two requests for one chapter: after a request at 100.0 s, a
    // call at 104.9 s gets the stored list and one at 105.0 s may ask again. The guard also holds
    // after a failed request, so a caller that retries at once does not flood the service.
    if (auto last = _lastFetchRealtime.find(key);
        last != _lastFetchRealtime.end() && realNow - last->second < RepeatGuardSeconds) {
        if (count == 0) {
            // A fetch under way may fill the list meanwhile: its answer is awaited.
            while (_chaptersFetching.count(key)) {
                auto next = engine::NextFrame();
                co_await next;
            }
            // Two frames pass before the answer even when no request is under way. A caller that
            // loops until the list has items therefore gives the main loop time between its tries
            // instead of spinning within one frame.
            for (int frame = 0; frame < 2; ++frame) {
                auto next = engine::NextFrame();
                co_await next;
            }
            co_return items;
        }
        engine::Debug::Log(fmt::format("{}章节资源5秒内频繁请求: packageId:{}  chapterId：{} Count={}",
                                       kPrefix, packageId, chapterId, count));
        co_return items;
    }
    // Both stamps are set before the request starts. Calls that arrive while the service is still
    // answering then meet the repeat guard instead of starting a request of their own.
    _lastFetchRealtime[key] = realNow;
    chapter->LastMediaUpdateTime = now;
    engine::Task<std::vector<std::shared_ptr<MediaResource>>> fetching =
        GetChapterMediaResources(*packageConfig, chapterId);
    // Marks the chapter for the waiters in the repeat guard above, which loop for as long as the
    // key is present. It has to be removed on the failing path too, or those callers would wait
    // forever.
    _chaptersFetching.insert(key);
    std::vector<std::shared_ptr<MediaResource>> media;
    try {
        media = co_await fetching;
    } catch (...) {
        _chaptersFetching.erase(key);
        throw;
    }
    // No suspension lies between removing the key and rebuilding the list, so a waiter that sees
    // the key gone also sees the new items. An await put between the two would let it return a
    // list still empty.
    _chaptersFetching.erase(key);
    RebuildChapterItems(packageId, *chapter, media);
    // Positions count from 0, so this prepares the transition into the second item, ahead of the
    // moment the player reaches it.
    PreloadSectionSlideTransitionData(packageId, chapterId, 1);
    engine::Debug::Log(fmt::format("{}章节资源加载有效: packageId:{}  chapterId：{}  Count={}", kPrefix,
                                   packageId, chapterId, chapter->TotalMedia()));
    co_return items;
}

void ChapterPackagesManager::StartInBackground(engine::Task<void> work) {
    RunCounted(std::move(work)).BindTo(this).Forget();
}

// The counter falls after the handler, so work that throws is still counted out and
// BackgroundWorkRunning can come back to 0. Since nobody awaits these tasks, the error line
// written here is the one trace a failure leaves.
engine::Task<void> ChapterPackagesManager::RunCounted(engine::Task<void> work) {
    ++_backgroundWork;
    std::string failure;
    try {
        co_await work;
    } catch (...) {
        failure = engine::ExceptionMessage(std::current_exception());
    }
    --_backgroundWork;
    if (!failure.empty()) engine::Debug::LogError(std::string(kPrefix) + "后台任务失败: " + failure);
}

// The strings are taken by value because the coroutine outlives the call that started it. The
// cover itself is dropped here; what counts is that loading it puts the file into the media file
// cache, where the next LoadChapterCoverResource finds it.
engine::Task<void> ChapterPackagesManager::LoadCoverInBackground(std::string packageId, int chapterId) {
    engine::Task<std::shared_ptr<MediaResource>> loading = LoadChapterCoverResource(packageId, chapterId);
    (void)co_await loading;
}

// Lays new media around the items the player has already unlocked, which keep their place. With
// item 0 unlocked as medium A and an answer of A, B, C, D, A is recognised and skipped, and the
// list becomes A, B, C, D with the last three locked. Afterwards the thumbnails of all items go to
// the background fetches.
void ChapterPackagesManager::RebuildChapterItems(const std::string& packageId, MediaChapterProgress& chapter,
                                                 const std::vector<std::shared_ptr<MediaResource>>& media) {
    // A failed or empty answer leaves the stored list as it is. Replacing it would take away
    // locked items the chapter can still show.
    if (media.empty()) return;
    // Read now, not before the request: an item unlocked while the service answered stays unlocked.
    std::map<int, std::shared_ptr<ChapterMediaItem>> unlocked;
    for (const auto& item : chapter.Items)
        if (item && item->IsUnlocked()) unlocked.emplace(item->Index, item);

    std::vector<std::shared_ptr<MediaResource>> fresh;
    for (const auto& medium : media) {
        if (!medium) continue;
        bool shown = false;
        for (auto& [index, item] : unlocked) {
            if (!item->MediaResource || !SameMedium(*item->MediaResource, *medium)) continue;
            // The medium's addresses, kinds and expiry are copied field by field into the existing
            // data objects, so a local path already recorded there is kept and code holding a
            // reference to MediaData goes on working. A downloaded item needs no address and is
            // left alone. If the answer names no thumbnail, the old thumbnail data stays.
            shown = true;
            // An unlocked item still to download takes the medium's new addresses: the old ones expire.
            if (item->DownloadState != DownloadState::Downloaded && medium->MediaData) {
                MediaResource& own = *item->MediaResource;
                if (!own.MediaData) own.MediaData = std::make_shared<MediaResourceData>();
                own.MediaData->MediaUrl = medium->MediaData->MediaUrl;
                own.MediaData->MediaType = medium->MediaData->MediaType;
                own.MediaData->ExpireTime = medium->MediaData->ExpireTime;
                if (medium->ThumbnailMediaData) {
                    if (!own.ThumbnailMediaData)
                        own.ThumbnailMediaData = std::make_shared<MediaResourceData>();
                    own.ThumbnailMediaData->MediaUrl = medium->ThumbnailMediaData->MediaUrl;
                    own.ThumbnailMediaData->MediaType = medium->ThumbnailMediaData->MediaType;
                    own.ThumbnailMediaData->ExpireTime = medium->ThumbnailMediaData->ExpireTime;
                }
            }
        }
        // A medium that an unlocked item shows already is not offered again as a locked one, so
        // the player does not meet it twice. The others keep the order in which the source gave
        // them.
        if (!shown) fresh.push_back(medium);
    }

    const MediaItemList old = chapter.Items;
    // The list must reach the highest unlocked Index even when the answer is short. With 2 new
    // media and an item unlocked at Index 4 the length is max(2, 4 + 1) = 5: places 0 and 1 take
    // new media, 2 and 3 keep their old locked items, and 4 keeps the unlocked one.
    const int length =
        std::max(static_cast<int>(media.size()), unlocked.empty() ? 0 : unlocked.rbegin()->first + 1);
    MediaItemList rebuilt;
    std::size_t next = 0;
    for (int i = 0; i < length; ++i) {
        // The kept item is taken out of the map as it is placed, so what remains in the map after
        // the loop is exactly what found no place and must be appended.
        if (auto kept = unlocked.find(i); kept != unlocked.end()) {
            rebuilt.push_back(kept->second);
            unlocked.erase(kept);
        } else if (next < fresh.size()) {
            auto item = std::make_shared<ChapterMediaItem>();
            item->Index = i;
            item->MediaResource = fresh[next++];
            rebuilt.push_back(std::move(item));
        } else if (i < static_cast<int>(old.size()) && old[static_cast<std::size_t>(i)] &&
                   !old[static_cast<std::size_t>(i)]->IsUnlocked()) {
            // No new medium for a place below a kept item: the old one holds it, so positions stay.
            rebuilt.push_back(old[static_cast<std::size_t>(i)]);
        } else {
            // Stops at the first place nothing can fill, as the list has no empty entries. Say the
            // old list holds two locked items and, third, an unlocked one with Index 5, and one
            // new medium arrives: place 0 takes it, place 1 keeps its old item, place 2 ends the
            // loop. The unlocked item is appended at position 2 while its Index still reads 5, so
            // position and Index must not be taken for each other.
            break;
        }
    }
    // Items whose Index names no free place still stay (after the others).
    for (auto& [index, item] : unlocked) rebuilt.push_back(item);
    chapter.Items = std::move(rebuilt);
    // The flags ask for the thumbnail alone; an item without a distinct one gets its medium cached
    // instead. Kept items are passed too, and DownloadMediaToCache returns early for those whose
    // thumbnail is already stored locally.
    for (int i = 0; i < chapter.TotalMedia(); ++i)
        StartInBackground(DownloadMediaToCache(packageId, chapter.ChapterId, i, false, true));
}

engine::Task<std::shared_ptr<ChapterPackagesManager::MediaItemList>>
ChapterPackagesManager::LoadCurrentChapterResource(std::string packageId) {
    // The package is looked up at once, ahead of the wait inside LoadChapterResource. A caller
    // therefore needs the progress loaded first, or it gets null for a package that is about to
    // appear.
    std::shared_ptr<MediaPackageProgress> package = _progress.Find(packageId);
    if (!package) co_return nullptr;
    engine::Task<std::shared_ptr<MediaItemList>> loading =
        LoadChapterResource(packageId, package->CurrentChapterIndex);
    co_return co_await loading;
}

engine::Task<std::shared_ptr<ChapterPackagesManager::MediaItemList>>
ChapterPackagesManager::LoadNextChapterResource(std::string packageId) {
    std::shared_ptr<MediaPackageProgress> package = _progress.Find(packageId);
    // With 3 chapters and 2 current, chapter 3 is loaded and becomes the current one through
    // LoadChapterResource. With 3 current, 4 exceeds the total and the answer is null, which tells
    // the caller there is no next chapter.
    if (!package || package->TotalChapters() < package->CurrentChapterIndex + 1) co_return nullptr;
    engine::Task<std::shared_ptr<MediaItemList>> loading =
        LoadChapterResource(packageId, package->CurrentChapterIndex + 1);
    co_return co_await loading;
}

// `package` is a reference into the configuration and must stay valid until the task ends;
// LoadChapterResource holds the configuration for that reason. A chapter without configuration
// gives an empty list, which leaves the stored items unchanged.
engine::Task<std::vector<std::shared_ptr<MediaResource>>> ChapterPackagesManager::GetChapterMediaResources(
    const MediaPackageConfig& package, int chapterId) {
    std::shared_ptr<MediaChapterConfig> chapter = GetMediaChapterConfig(package, chapterId);
    if (!chapter) co_return std::vector<std::shared_ptr<MediaResource>>{};
    engine::Task<std::vector<std::shared_ptr<MediaResource>>> fetching =
        FetchMediaResources(chapter, package);
    co_return co_await fetching;
}

engine::Task<std::vector<std::shared_ptr<MediaResource>>> ChapterPackagesManager::FetchMediaResources(
    std::shared_ptr<MediaChapterConfig> chapter, const MediaPackageConfig&) {
    std::vector<std::shared_ptr<MediaResource>> none;
    if (!chapter) co_return none;
    // The sources below receive raw pointers into the chapter's ResourceConfig. They stay valid
    // because this coroutine holds `chapter` until the awaited task has ended, so these tasks must
    // be awaited here and not handed on.
    switch (MediaChapterConfig::ParseResourceFrom(chapter->ResourceFrom.text)) {
        case ResourceFrom::Hid: {
            engine::Task<std::vector<std::shared_ptr<MediaResource>>> t =
                GetMediaFromHid(&chapter->ResourceConfig.Hid);
            co_return co_await t;
        }
        case ResourceFrom::Tag: {
            engine::Task<std::vector<std::shared_ptr<MediaResource>>> t = GetMediaFromTag(chapter);
            co_return co_await t;
        }
        case ResourceFrom::Url: {
            engine::Task<std::vector<std::shared_ptr<MediaResource>>> t =
                GetMediaFromUrl(&chapter->ResourceConfig.Url);
            co_return co_await t;
        }
        case ResourceFrom::None:
            break;
    }
    co_return none;
}

engine::Task<std::vector<std::shared_ptr<MediaResource>>> ChapterPackagesManager::GetMediaFromUrl(
    ResourceUrlConfig* urlConfig) {
    std::vector<std::shared_ptr<MediaResource>> media;
    if (!urlConfig) co_return media;
    // The loop below reads both lists with one index, so their lengths must agree. On a mismatch
    // no pairing can be trusted and all thumbnails are replaced: 3 URLs with 2 thumbnails leave
    // every item without a distinct thumbnail, as each then equals its own URL.
    if (urlConfig->Urls.size() != urlConfig->ThumbnaiUrls.size()) {
        engine::Debug::LogWarning(
            fmt::format("{}URL数量与缩略图数量不匹配，URL数量: {}, 缩略图数量: {},系统将使用URL作为缩略图",
                        kPrefix, urlConfig->Urls.size(), urlConfig->ThumbnaiUrls.size()));
        urlConfig->ThumbnaiUrls = urlConfig->Urls;
    }
    const engine::DateTime expire = engine::DateTime::UtcNow().AddDays(UrlMediaValidDays);
    for (std::size_t i = 0; i < urlConfig->Urls.size(); ++i) {
        const std::string& url = urlConfig->Urls[i];
        const std::string& thumbnail = urlConfig->ThumbnaiUrls[i];
        auto resource = std::make_shared<MediaResource>();
        // A fixed URL comes with no id, so one is derived from its text. The same address gives
        // the same id in every run, which lets SameMedium find an unlocked item again when the
        // list is resolved anew; a changed address counts as a new medium.
        resource->Id = AesTool::GenerateMd5Key(url);
        resource->Hid = resource->Id;
        resource->MediaData = std::make_shared<MediaResourceData>(
            url, IsVideoUrl(url) ? QvbResourceType::Video : QvbResourceType::Image, expire);
        // An empty entry, the text "0" and the medium's own address all mean that there is no
        // separate thumbnail. ThumbnailMediaData then stays null and a video gets a frame taken
        // from it at download.
        if (!thumbnail.empty() && thumbnail != "0" && thumbnail != url)
            resource->ThumbnailMediaData = std::make_shared<MediaResourceData>(
                thumbnail, IsVideoUrl(thumbnail) ? QvbResourceType::Video : QvbResourceType::Image, expire);
        media.push_back(std::move(resource));
    }
    co_return media;
}

engine::Task<std::vector<std::shared_ptr<MediaResource>>> ChapterPackagesManager::GetMediaFromHid(
    const ResourceHidConfig* hidConfig) {
    std::vector<std::shared_ptr<MediaResource>> media;
    if (!hidConfig) co_return media;
    // The requests are all begun before the first is awaited, so the chapter waits about as long
    // as its slowest one. Each goes through the variant that turns an exception into null, so one
    // bad id does not fail the others: of three ids with one failing, two media are returned.
    std::vector<engine::Task<std::shared_ptr<MediaResource>>> all;
    all.reserve(hidConfig->ResourceIds.size());
    for (const std::string& hid : hidConfig->ResourceIds)
        all.push_back(FetchMediaByHidWithExceptionHandling(hid));
    engine::Task<std::vector<std::shared_ptr<MediaResource>>> waiting = engine::WhenAll(std::move(all));
    std::vector<std::shared_ptr<MediaResource>> results = co_await waiting;
    for (auto& result : results)
        if (result) media.push_back(std::move(result));
    co_return media;
}

// An exception becomes an error line and a null entry, which GetMediaFromHid leaves out of the
// list. The id is passed on as a copy because it is needed again for that line.
engine::Task<std::shared_ptr<MediaResource>> ChapterPackagesManager::FetchMediaByHidWithExceptionHandling(
    std::string hid) {
    std::string failure;
    try {
        engine::Task<std::shared_ptr<MediaResource>> fetching = FetchMediaByHid(hid);
        co_return co_await fetching;
    } catch (...) {
        failure = engine::ExceptionMessage(std::current_exception());
    }
    engine::Debug::LogError(fmt::format("{}获取媒体资源时发生异常 (hid: {}): {}", kPrefix, hid, failure));
    co_return nullptr;
}

// Turns the service's two callbacks into one awaited answer. Both callbacks hold their own copy of
// the completion source, since they may run after this function has suspended. Null comes back
// when the service reports an error, when the answer names neither a video nor a picture, and when
// storing the answer throws.
engine::Task<std::shared_ptr<MediaResource>> ChapterPackagesManager::FetchMediaByHid(std::string hid) {
    struct Answer {
        bool ok = false;
        MediaSourceUrlItem item;
        std::string error;
    };
    // One answer counts; the client ends every request within its time-out.
    engine::CompletionSource<Answer> answered;
    QvbMediaFetchService::Instance()->FetchResourceByHid(
        hid,
        [answered](const MediaSourceUrlItem& item) mutable {
            answered.TrySetResult(Answer{true, item, {}});
        },
        [answered](const std::string& error) mutable {
            answered.TrySetResult(Answer{false, {}, error});
        });
    engine::Task<Answer> waiting = answered.Task();
    Answer answer = co_await waiting;
    std::shared_ptr<MediaResource> result;
    if (!answer.ok) {
        engine::Debug::LogError(
            fmt::format("{}[FetchMediaByHid] Failed for HID {}: {}", kPrefix, hid, answer.error));
    } else if (answer.item.l.empty() && answer.item.v.empty()) {
        engine::Debug::LogError(std::string(kPrefix) +
                                "[FetchMediaByHid] URL item not found for HID: " + hid);
    } else {
        try {
            result = std::make_shared<MediaResource>();
            result->Id = answer.item.hid;
            result->Hid = answer.item.hid;
            // The 23 hours equal the age at which LoadChapterResource asks for a list again, so
            // the addresses and the list that holds them run out together.
            FillFromServiceItem(*result, answer.item, engine::DateTime::UtcNow().AddHours(MediaFreshHours));
        } catch (const std::exception& e) {
            result.reset();
            engine::Debug::LogError(fmt::format("{}[FetchMediaByHid] {}", kPrefix, e.what()));
        }
    }
    if (!result) engine::Debug::LogError(std::string(kPrefix) + "Failed to fetch media");
    co_return result;
}

engine::Task<std::vector<std::shared_ptr<MediaResource>>> ChapterPackagesManager::GetMediaFromTag(
    std::shared_ptr<MediaChapterConfig> chapter) {
    std::vector<std::shared_ptr<MediaResource>> media;
    if (!chapter) co_return media;
    // A bad entry or an unknown tag fails the whole resolution, as the configuration is broken.
    std::vector<QvbMediaFetchService::MediaFetchItemV3> items;
    std::vector<std::string> order;
    const auto& loader = AppConfig::Data().ChapterPackagesConfig;
    // Parsing and the key look-up stand outside any try block and come before the request, so a
    // bad entry or an unknown tag throws to the caller and nothing is sent. The request carries
    // the MD5 of the tag's key, not the key itself.
    for (const std::string& entry : chapter->ResourceConfig.Tag.Tags) {
        TagEntry tag = TagEntry::Parse(entry);
        QvbMediaFetchService::MediaFetchItemV3 item;
        item.tg = tag.Name;
        item.n = tag.Count;
        item.s = AesTool::GenerateMd5Key(loader.GetTagKey(tag.Name));
        item.includeNew = false;
        items.push_back(std::move(item));
        order.push_back(tag.Name);
    }
    std::shared_ptr<PlayerData> player = UserGameDataController::GetUserData();
    // Before the player data exists or has an id the request still needs a user, so the fixed
    // default is sent.
    std::string uid = player && player->Id ? *player->Id : std::string(DefaultUserId);

    struct Answer {
        bool ok = false;
        QvbMediaFetchService::UrlsMap urls;
        std::string error;
    };
    engine::CompletionSource<Answer> answered;
    QvbMediaFetchService::Instance()->FetchMediaV3(
        uid, std::string(NetworkService::EndpointUrls::ResourceV3SyncEndpoint), std::move(items),
        [answered](const QvbMediaFetchService::UrlsMap& urls) mutable {
            answered.TrySetResult(Answer{true, urls, {}});
        },
        [answered](const std::string& error) mutable {
            answered.TrySetResult(Answer{false, {}, error});
        });
    engine::Task<Answer> waiting = answered.Task();
    Answer answer = co_await waiting;
    // A service failure, unlike a broken tag entry, is not thrown: the empty list makes
    // RebuildChapterItems keep the stored items, and the chapter stays usable with them.
    if (!answer.ok) {
        engine::Debug::LogError(std::string(kPrefix) +
                                "[GetMediaFromTag] Failed to fetch URLs: " + answer.error);
        engine::Debug::LogError(std::string(kPrefix) + "Failed to fetch media");
        co_return media;
    }
    try {
        // The reply's tags in the order the chapter asked for them, then any others it added.
        std::vector<std::string> tags;
        // Each tag is taken once, in the order of its first mention. Tags b, a, b with a reply
        // holding a, b and x give b, a, x. Without the duplicate test the media of b would enter
        // the list twice.
        for (const std::string& name : order)
            if (std::find(tags.begin(), tags.end(), name) == tags.end()) tags.push_back(name);
        for (const auto& [name, list] : answer.urls)
            if (std::find(tags.begin(), tags.end(), name) == tags.end()) tags.push_back(name);
        const engine::DateTime expire = engine::DateTime::UtcNow().AddHours(MediaFreshHours);
        for (const std::string& name : tags) {
            auto found = answer.urls.find(name);
            // A tag the reply leaves out adds nothing and is no error; the chapter then has fewer
            // media than it asked for.
            if (found == answer.urls.end()) continue;
            for (const MediaSourceUrlItem& item : found->second) {
                auto resource = std::make_shared<MediaResource>();
                resource->Id = std::to_string(item.id);
                resource->Hid = item.hid;
                FillFromServiceItem(*resource, item, expire);
                media.push_back(std::move(resource));
            }
        }
    } catch (const std::exception& e) {
        // Media gathered before the exception are still returned, so the list may be shorter than
        // the reply but is not thrown away.
        engine::Debug::LogError(fmt::format("{}[GetMediaFromTag] Processing error: {}", kPrefix, e.what()));
        engine::Debug::LogError(std::string(kPrefix) + "Failed to fetch media");
    }
    co_return media;
}

// Looks in the media file cache, then asks the source and downloads, and for a video finds or
// extracts a frame as thumbnail. The steps fill one result, so a later step that fails still
// leaves the caller what was reached, for example an address without a local file. Null means no
// cover is configured or its medium could not be resolved.
engine::Task<std::shared_ptr<MediaResource>> ChapterPackagesManager::LoadChapterCoverResource(
    std::string packageId, int chapterId) {
    std::shared_ptr<MediaChapterConfig> chapter = GetMediaChapterConfig(packageId, chapterId);
    if (!chapter || !chapter->CoverMedia) {
        engine::Debug::LogError(fmt::format("{}章节封面未配置 {}-{}", kPrefix, packageId, chapterId));
        co_return nullptr;
    }
    const MediaChapterCoverConfig cover = *chapter->CoverMedia;
    const std::string value = cover.Value.value_or("");
    std::shared_ptr<MediaResource> result;
    std::string failure;
    try {
        FileCacheManager* cache = FileCacheManager::Instance();
        // A cache entry counts only while its file is still on disk; otherwise the look-up reports
        // nothing and the cover is downloaded again.
        auto cachedFile = [cache](const std::string& id) -> std::string {
            std::optional<FileCacheManager::CacheFileInfo> info = cache->GetCacheInfo(id);
            return info && IsFile(info->filePath) ? info->filePath : std::string();
        };
        std::string cacheId;
        bool cached = false;
        if (MediaChapterCoverConfig::ParseResourceFrom(cover.ResourceFrom.text) == ResourceFrom::Hid) {
            // A hidden id does not tell the kind, and the kind is part of the cache id, so both
            // are tried: video first, then picture. A hit answers without a request to the
            // service.
            cacheId = FileCacheManager::GetCacheId(value, QvbResourceType::Video, false);
            std::string file = cachedFile(cacheId);
            if (file.empty()) {
                cacheId = FileCacheManager::GetCacheId(value, QvbResourceType::Image, false);
                file = cachedFile(cacheId);
            }
            if (!file.empty()) {
                result = std::make_shared<MediaResource>();
                result->Id = value;
                result->Hid = value;
                result->MediaData = std::make_shared<MediaResourceData>();
                result->MediaData->LocalCachePath = file;
                result->MediaData->MediaType = KindOfPath(file);
                cached = true;
            } else {
                engine::Task<std::shared_ptr<MediaResource>> fetching = FetchMediaByHid(value);
                result = co_await fetching;
                // Stored under the kind the service named, where the look-up above finds it.
                if (result && result->MediaData)
                    cacheId = FileCacheManager::GetCacheId(value, result->MediaData->MediaType, false);
            }
        } else {
            // Every source other than a hidden id is treated as a plain address, so the configured
            // value must be a URL then.
            cacheId = FileCacheManager::GetUrlCacheId(value);
            result = std::make_shared<MediaResource>();
            result->Id = AesTool::GenerateMd5Key(value);
            result->Hid = result->Id;
            result->MediaData = std::make_shared<MediaResourceData>(
                value, IsVideoUrl(value) ? QvbResourceType::Video : QvbResourceType::Image,
                engine::DateTime::UtcNow().AddDays(UrlMediaValidDays));
            if (std::string file = cachedFile(cacheId); !file.empty()) {
                result->MediaData->LocalCachePath = file;
                // The cached file's name replaces the kind guessed from the address, and the frame
                // step below goes by this corrected kind.
                result->MediaData->MediaType = KindOfPath(file);
                cached = true;
            }
        }
        // A failed download is logged and goes no further: the result keeps its address, so the
        // caller can still show the cover from there. A video without a local file gets no new
        // frame below.
        if (!cached && result && result->MediaData && !result->MediaData->MediaUrl.value_or("").empty()) {
            const std::string url = *result->MediaData->MediaUrl;
            std::string downloadFailure;
            try {
                engine::Task<std::optional<FileCacheManager::CacheFileInfo>> saving =
                    cache->SaveToCacheDownload(cacheId, url);
                std::optional<FileCacheManager::CacheFileInfo> info = co_await saving;
                if (info && !info->filePath.empty()) result->MediaData->LocalCachePath = info->filePath;
            } catch (const std::exception& e) {
                downloadFailure = e.what();
            }
            if (!downloadFailure.empty())
                engine::Debug::LogError(fmt::format("{}下载封面缓存媒体文件失败: {}-{}-cover-{} {} {}",
                                                    kPrefix, packageId, chapterId, url, cacheId,
                                                    downloadFailure));
        }
        // The folder is empty for an id that may not name one, or before the boot step has set the
        // storage root. The frame is then skipped, as it would have no place of its own, and the
        // cover is still returned.
        const std::string folder = ChapterFolder(packageId, chapterId);
        if (result && result->MediaData && result->MediaData->IsVideo() && !folder.empty()) {
            const std::string frame =
                (fs::path(folder) / fmt::format("cover_{}_thumbnail{}", chapterId, QvbMediaUtils::ImgExt))
                    .string();
            auto takeFrame = [&result, &frame] {
                if (!result->ThumbnailMediaData)
                    result->ThumbnailMediaData = std::make_shared<MediaResourceData>();
                result->ThumbnailMediaData->SetLocalMediaPath(frame);
                result->ThumbnailMediaData->MediaType = KindOfPath(frame);
            };
            const std::string source = result->MediaData->LocalCachePath.value_or("");
            engine::Task<MediaCheckResult> checking = MediaContentCheck::CheckFileAsync(frame);
            const MediaCheckResult frameCheck = co_await checking;
            // An earlier frame is reused only when it checks out as a whole picture. One cut off
            // while it was written fails the check and is extracted again when the video is at
            // hand.
            if (frameCheck.ok && frameCheck.kind == QvbResourceType::Image) {
                takeFrame();
                engine::Debug::Log(std::string(kPrefix) + "视频封面已存在: " + frame);
            } else if (!source.empty()) {
                engine::Task<bool> extracting = VideoCoverExtractor::ExtractCoverAsync(
                    source, frame, CoverFrameSide, CoverFrameSide, 0, CoverFrameQuality);
                if (co_await extracting) {
                    takeFrame();
                    engine::Debug::Log(std::string(kPrefix) + "视频封面提取成功: " + frame);
                } else {
                    engine::Debug::LogWarning(std::string(kPrefix) + "视频封面提取失败: " + source);
                }
            }
        }
    } catch (...) {
        failure = engine::ExceptionMessage(std::current_exception());
    }
    if (!failure.empty())
        engine::Debug::LogError(
            fmt::format("Error in GetChapterCover: {}-{} {}", packageId, chapterId, failure));
    co_return result;
}

std::optional<std::string> ChapterPackagesManager::GetMediaDisplayUrl(const std::string& packageId,
                                                                      int chapterId, int mediaIndex) const {
    std::shared_ptr<ChapterMediaItem> item = GetMediaItem(packageId, chapterId, mediaIndex);
    if (!item || !item->MediaResource || !item->MediaResource->MediaData) return std::nullopt;
    return item->MediaResource->MediaData->GetDisplayUrl();
}

// There is no fall-back to the medium: an item without thumbnail data, or any missing link on the
// way to it, gives none, and the caller decides what to show instead.
std::optional<std::string> ChapterPackagesManager::GetMediaThumbnailUrl(const std::string& packageId,
                                                                        int chapterId, int mediaIndex) const {
    std::shared_ptr<ChapterMediaItem> item = GetMediaItem(packageId, chapterId, mediaIndex);
    if (!item || !item->MediaResource || !item->MediaResource->ThumbnailMediaData) return std::nullopt;
    return item->MediaResource->ThumbnailMediaData->GetDisplayUrl();
}

// ---- download into the package storage --------------------------------------------------------

bool ChapterPackagesManager::IsSafePackageId(const std::string& packageId) {
    // The id becomes one folder name under the storage root. The ranges are spelled out, so the
    // locale has no say, and since dots and separators are not among them, ids like ".." or "a/b",
    // which would lead to another folder, are refused.
    if (packageId.empty() || packageId.size() > 64) return false;
    return std::all_of(packageId.begin(), packageId.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// With the root R, package "cats" and chapter 2 this gives R/cats/2. The folder is only named, not
// created. Callers must test for the empty answer, because joining a file name to it would give a
// path relative to the working directory.
std::string ChapterPackagesManager::ChapterFolder(const std::string& packageId, int chapterId) const {
    if (!IsSafePackageId(packageId) || _baseStoragePath.empty()) return {};
    return (fs::path(_baseStoragePath) / packageId / std::to_string(chapterId)).string();
}

// The whole file is read into memory and judged by its bytes; the extension plays no part. A file
// that cannot be opened is not a complete picture.
bool ChapterPackagesManager::IsCompletePicture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return MediaContentCheck::CheckPicture(bytes).ok;
}

std::string ChapterPackagesManager::GetCacheId(const MediaResource* mediaResource,
                                               std::optional<QvbResourceType> kind, bool isThumbnail) {
    if (!mediaResource) return {};
    // Without a hidden id the medium is named by its own id, else by its address, never by nothing:
    // unrelated media would share one file.
    std::string base = mediaResource->Hid.value_or("");
    if (base.empty()) base = mediaResource->Id.value_or("");
    if (base.empty() && mediaResource->MediaData) {
        const std::string urlId =
            FileCacheManager::GetUrlCacheId(mediaResource->MediaData->MediaUrl.value_or(""));
        // The URL's id ends in an extension, and the call below adds one of its own for the kind,
        // so the old one is cut off first. Without a dot rfind gives npos and substr keeps the
        // whole text.
        base = urlId.substr(0, urlId.rfind('.'));
    }
    if (base.empty()) return {};
    return FileCacheManager::GetCacheId(base, kind, isThumbnail);
}

// Tries the cheapest source first: the file already in place, then the media file cache, then the
// network. The returned kind may differ from the extension of `savePath`, so the caller must
// derive the final name from it. A failed download gives (false, None), whereas a record that
// cannot be written throws.
engine::Task<std::pair<bool, QvbResourceType>> ChapterPackagesManager::DownloadSingleResourceAsync(
    std::shared_ptr<MediaResource> mediaResource, bool isThumbnail, std::string url, std::string savePath) {
    if (url.empty()) co_return std::make_pair(false, QvbResourceType::None);
    // A file already there counts only when it holds this medium (a look at its small record); any
    // other is replaced.
    const MediaResource identity = *mediaResource;
    switch (StoredMediumIdentity::Check(savePath, identity)) {
        case StoredMediumIdentity::Verdict::Same:
            co_return std::make_pair(true, KindOfPath(savePath));
        case StoredMediumIdentity::Verdict::Missing:
            break;
        default:
            StoredMediumIdentity::Forget(savePath);
            break;
    }

    std::optional<QvbResourceType> kind;
    const auto& data = isThumbnail ? mediaResource->ThumbnailMediaData : mediaResource->MediaData;
    if (data) kind = data->MediaType;
    // DownloadMediaToCache builds its ids through the same GetCacheId, so a file fetched in the
    // background is found here. For an item without a distinct thumbnail the background fetch has
    // stored the medium itself, and this step turns into a local copy.
    const std::string cacheId = GetCacheId(mediaResource.get(), kind, isThumbnail);
    std::string path;
    QvbResourceType detected = QvbResourceType::None;
    bool fromCache = false;
    if (!cacheId.empty()) {
        engine::Task<std::optional<FileCacheManager::CopiedFile>> copying =
            FileCacheManager::Instance()->CopyFromCacheAsync(cacheId, savePath);
        if (std::optional<FileCacheManager::CopiedFile> copied = co_await copying) {
            path = copied->path;
            detected = copied->kind;
            fromCache = true;
        }
    }
    if (!fromCache) {
        engine::Task<MediaDownloadResult> downloading =
            NetworkService::DownloadMediaFile(url, savePath, {}, MediaDownloadQueue::Priority::Foreground);
        MediaDownloadResult result = co_await downloading;
        if (!result.Success || !result.LocalPath) {
            engine::Debug::LogError(std::string(kPrefix) + "下载失败: " + url);
            co_return std::make_pair(false, QvbResourceType::None);
        }
        path = *result.LocalPath;
        detected = result.MediaType;
    }
    engine::Task<bool> recording =
        engine::RunOnWorker([path, identity] { return StoredMediumIdentity::Record(path, identity); });
    // The record comes after the file is written and is what later proves that the file belongs to
    // this medium. A file without one would not be accepted as such next time, so failing to write
    // it counts as failing the download: DownloadMedia catches this and marks the item Failed.
    if (!co_await recording) throw std::runtime_error("cannot write the record of " + path);
    engine::Debug::Log(std::string(kPrefix) + (fromCache ? "从缓存加载成功: " : "网络下载成功: ") + path);
    co_return std::make_pair(true, detected);
}

namespace {

// What of an item's files the package storage already holds for its medium, found on a worker thread:
// files of another medium, or changed since they were written, are removed; a file from before
// records were kept is taken when the item's own record names it and it checks out whole.
struct StoredFiles {
    // An empty path means that nothing usable was found. The removed paths are collected instead
    // of logged on the spot; DownloadMedia writes the warnings once the survey has returned.
    std::string medium;
    std::string thumbnail;  // the frame or the external thumbnail
    std::vector<std::string> removed;
};

StoredFiles SurveyStoredFiles(const fs::path& dir, int mediaIndex, const MediaResource& identity,
                              const std::string& recordedMedium, const std::string& recordedThumbnail) {
    StoredFiles files;
    // Checks each name the file may have and keeps the first that holds this medium. The path
    // recorded in the item goes first so that it wins over the standard names, but only if it lies
    // directly in this chapter's folder. The loop runs on after a hit, so leftovers of another
    // medium under the remaining names are cleared as well.
    auto pick = [&](std::vector<std::string> candidates, const std::string& recorded) -> std::string {
        if (!recorded.empty() && fs::path(recorded).parent_path() == dir)
            candidates.insert(candidates.begin(), recorded);
        std::string found;
        for (const std::string& path : candidates) {
            switch (StoredMediumIdentity::Check(path, identity)) {
                case StoredMediumIdentity::Verdict::Missing:
                    break;
                case StoredMediumIdentity::Verdict::Same:
                    if (found.empty()) found = path;
                    break;
                case StoredMediumIdentity::Verdict::Unrecorded:
                    // Recording comes last in this chain because it writes to disk: the cheap
                    // comparisons and the check of the content must pass first. If one of them
                    // fails, the file cannot be tied to the medium and falls through to the same
                    // treatment as a foreign file.
                    if (found.empty() && path == recorded && MediaContentCheck::CheckFile(path).ok &&
                        StoredMediumIdentity::Record(path, identity)) {
                        found = path;
                        break;
                    }
                    [[fallthrough]];
                case StoredMediumIdentity::Verdict::Other:
                    StoredMediumIdentity::Forget(path);
                    files.removed.push_back(path);
                    break;
            }
        }
        return found;
    };
    // For item 3 the candidates are 3.png and 3.mp4, and 3_thumbnail.png and 3_thumbnail.mp4 for
    // the thumbnail. Both kinds are looked at because the bytes, not the list, decided the
    // extension when the file was written.
    const std::string base = (dir / std::to_string(mediaIndex)).string();
    files.medium = pick({base + QvbMediaUtils::ImgExt, base + QvbMediaUtils::VideoExt}, recordedMedium);
    files.thumbnail =
        pick({base + "_thumbnail" + QvbMediaUtils::ImgExt, base + "_thumbnail" + QvbMediaUtils::VideoExt},
             recordedThumbnail);
    return files;
}

}  // namespace

// Surveys what is on disk, fetches the medium if it is missing, then the separate thumbnail, and
// for a video still without one takes a frame. Each step reuses what an earlier call left behind,
// so calling it again after a failure continues the work. The answer is true only for a complete
// item; exceptions end as false, with the state Failed.
engine::Task<bool> ChapterPackagesManager::DownloadMedia(std::string packageId, int chapterId,
                                                         int mediaIndex) {
    std::shared_ptr<ChapterMediaItem> item = GetMediaItem(packageId, chapterId, mediaIndex);
    if (!item) {
        engine::Debug::LogWarning(
            fmt::format("{}媒体项为空: {}-{}-{}", kPrefix, packageId, chapterId, mediaIndex));
        co_return false;
    }
    if (!item->MediaResource || !item->MediaResource->MediaData) {
        engine::Debug::LogError(
            fmt::format("{}媒体资源或媒体数据为空: {}-{}-{}", kPrefix, packageId, chapterId, mediaIndex));
        co_return false;
    }
    const std::string folder = ChapterFolder(packageId, chapterId);
    if (folder.empty()) {
        engine::Debug::LogError(
            fmt::format("{}图包ID不能用作目录名: {}-{}-{}", kPrefix, packageId, chapterId, mediaIndex));
        item->DownloadState = DownloadState::Failed;
        co_return false;
    }
    std::shared_ptr<MediaResource> resource = item->MediaResource;
    // This reference is used across several awaits. `resource` keeps the owner alive, and
    // RebuildChapterItems, which may run meanwhile, changes the fields of existing data but does
    // not replace the object. Code that assigned a new MediaData to an item during a download
    // would leave the reference dangling.
    MediaResourceData& media = *resource->MediaData;
    std::string failure;
    try {
        const fs::path dir(folder);
        const std::string framePath =
            (dir / (std::to_string(mediaIndex) + "_thumbnail" + QvbMediaUtils::ImgExt)).string();
        // Creates the thumbnail data at the moment there is a path to put into it, so an item
        // whose thumbnail was not obtained keeps a null pointer and not an empty object.
        auto thumbnailData = [&resource]() -> MediaResourceData& {
            if (!resource->ThumbnailMediaData)
                resource->ThumbnailMediaData = std::make_shared<MediaResourceData>();
            return *resource->ThumbnailMediaData;
        };
        // Path and kind are set together because the file on disk may be of another kind than the
        // list said; a path with the old kind would have a video opened as a picture.
        auto setLocal = [](MediaResourceData& data, const std::string& path, QvbResourceType kind) {
            data.SetLocalMediaPath(path);
            data.MediaType = kind;
        };

        const MediaResource identity = *resource;
        const std::string recordedMedium = media.LocalMediaPath();
        const std::string recordedThumbnail =
            resource->ThumbnailMediaData ? resource->ThumbnailMediaData->LocalMediaPath() : std::string();
        // The common case, an item complete under its own records, is answered here: a look at two small
        // records. Anything else (a missing record, a file to check whole or to remove) goes to a worker.
        StoredFiles stored;
        const auto own = [&](const std::string& path) {
            return !path.empty() && fs::path(path).parent_path() == dir &&
                   StoredMediumIdentity::Check(path, identity) == StoredMediumIdentity::Verdict::Same;
        };
        const bool ownMedium = own(recordedMedium);
        const bool ownThumbnail = own(recordedThumbnail);
        // A picture is complete with its medium alone; a video needs its thumbnail too. A picture
        // with a recorded thumbnail that no longer checks out still takes this short way, just
        // without the thumbnail.
        if (ownMedium && (KindOfPath(recordedMedium) != QvbResourceType::Video || ownThumbnail)) {
            stored.medium = recordedMedium;
            if (ownThumbnail) stored.thumbnail = recordedThumbnail;
        } else {
            engine::Task<StoredFiles> surveying =
                engine::RunOnWorker([dir, mediaIndex, identity, recordedMedium, recordedThumbnail] {
                    return SurveyStoredFiles(dir, mediaIndex, identity, recordedMedium, recordedThumbnail);
                });
            stored = co_await surveying;
        }
        for (const std::string& path : stored.removed)
            engine::Debug::LogWarning(std::string(kPrefix) + "本地文件不属于此媒体或已改动，删除它: " + path);
        // What the bytes are decides, once they are here; before, what the list says.
        bool isVideo =
            stored.medium.empty() ? media.IsVideo() : KindOfPath(stored.medium) == QvbResourceType::Video;

        // The paths are written back even though nothing was fetched, as the survey may have found
        // the file under another name than the item had recorded. No event is raised and no
        // counter moves, because nothing was downloaded.
        if (!stored.medium.empty() && (!isVideo || !stored.thumbnail.empty())) {
            setLocal(media, stored.medium, KindOfPath(stored.medium));
            if (isVideo) setLocal(thumbnailData(), stored.thumbnail, KindOfPath(stored.thumbnail));
            item->DownloadState = DownloadState::Downloaded;
            engine::Debug::Log(
                fmt::format("{}媒体已完整，跳过: {}-{}-{}", kPrefix, packageId, chapterId, mediaIndex));
            co_return true;
        }

        item->DownloadState = DownloadState::Downloading;
        // Without this the first download into a new chapter would have no folder to write to.
        // Here a failure throws, unlike the look-ups above, and ends in the handler below.
        fs::create_directories(dir);

        bool mediumReady = false;
        bool mediumNew = false;
        std::string mediumPath = stored.medium;
        if (!mediumPath.empty()) {
            setLocal(media, mediumPath, KindOfPath(mediumPath));
            mediumReady = true;
            engine::Debug::Log(std::string(kPrefix) + "媒体文件已存在: " + mediumPath);
        } else {
            // The extension is provisional, taken from the kind in the list. If item 2 is listed
            // as a picture but its bytes are a video, 2.png is asked for, Video comes back, and
            // the adjusted path is 2.mp4.
            const std::string listedPath =
                (dir / (std::to_string(mediaIndex) + ExtensionOf(media.MediaType))).string();
            engine::Task<std::pair<bool, QvbResourceType>> downloading =
                DownloadSingleResourceAsync(resource, false, media.MediaUrl.value_or(""), listedPath);
            const auto [ok, kind] = co_await downloading;
            if (ok) {
                mediumPath = NetworkService::AdjustFileExtension(listedPath, kind);
                setLocal(media, mediumPath, kind);
                // Marks a medium fetched in this call, so the download totals leave out files that
                // were already there when a later call only completes the thumbnail.
                mediumReady = mediumNew = true;
                // A video delivered under a picture's address needs its frame all the same.
                isVideo = kind == QvbResourceType::Video;
                engine::Debug::Log(std::string(kPrefix) + "媒体文件下载成功: " + mediumPath);
            } else {
                engine::Debug::LogError(std::string(kPrefix) +
                                        "媒体文件下载失败: " + media.MediaUrl.value_or(""));
            }
        }

        bool thumbnailReady = false;
        const std::string thumbnailUrl = resource->ThumbnailMediaData
                                             ? resource->ThumbnailMediaData->MediaUrl.value_or("")
                                             : std::string();
        // Only a thumbnail with an address of its own is fetched; one equal to the medium's
        // address would store the same file twice. This also runs when the medium has failed: the
        // thumbnail then lies recorded on disk and the next call picks it up.
        if (!thumbnailUrl.empty() && thumbnailUrl != media.MediaUrl.value_or("")) {
            MediaResourceData& thumb = *resource->ThumbnailMediaData;
            std::string thumbnailPath =
                (dir / (std::to_string(mediaIndex) + "_thumbnail" + ExtensionOf(thumb.MediaType))).string();
            if (!stored.thumbnail.empty()) {
                thumbnailPath = stored.thumbnail;
                setLocal(thumb, thumbnailPath, KindOfPath(thumbnailPath));
                thumbnailReady = true;
                engine::Debug::Log(std::string(kPrefix) + "外部缩略图已存在: " + thumbnailPath);
            } else {
                engine::Task<std::pair<bool, QvbResourceType>> downloading =
                    DownloadSingleResourceAsync(resource, true, thumbnailUrl, thumbnailPath);
                const auto [ok, kind] = co_await downloading;
                if (ok) {
                    thumbnailPath = NetworkService::AdjustFileExtension(thumbnailPath, kind);
                    setLocal(thumb, thumbnailPath, kind);
                    thumbnailReady = true;
                    engine::Debug::Log(std::string(kPrefix) + "外部缩略图下载成功: " + thumbnailPath);
                } else {
                    engine::Debug::LogWarning(std::string(kPrefix) + "外部缩略图下载失败，稍后尝试提取封面");
                }
            }
        }

        // Extraction reads the local medium, so it waits for that and runs only when no separate
        // thumbnail was obtained. It thereby also covers a thumbnail address that failed just
        // above.
        if (isVideo && mediumReady && !thumbnailReady) {
            if (!stored.thumbnail.empty()) {
                setLocal(thumbnailData(), stored.thumbnail, KindOfPath(stored.thumbnail));
                thumbnailReady = true;
                engine::Debug::Log(std::string(kPrefix) + "视频封面已存在: " + stored.thumbnail);
            } else {
                const std::string source = media.LocalMediaPath();
                engine::Task<bool> extracting = VideoCoverExtractor::ExtractCoverAsync(
                    source, framePath, CoverFrameSide, CoverFrameSide, 0, CoverFrameQuality);
                bool extracted = co_await extracting;
                if (extracted) {
                    // The frame gets the same record as a downloaded file. Without it the next
                    // survey could not tell whose frame it is, so an unwritten record is treated
                    // as a failed extraction.
                    engine::Task<bool> recording = engine::RunOnWorker(
                        [framePath, identity] { return StoredMediumIdentity::Record(framePath, identity); });
                    extracted = co_await recording;
                }
                if (extracted) {
                    setLocal(thumbnailData(), framePath, KindOfPath(framePath));
                    thumbnailReady = true;
                    engine::Debug::Log(std::string(kPrefix) + "视频封面提取成功: " + framePath);
                } else {
                    engine::Debug::LogWarning(std::string(kPrefix) + "视频封面提取失败: " + source +
                                              "，稍后重试");
                }
            }
        }

        // The missing thumbnail of a picture does not hold the item back, as the picture can stand
        // in for it. For a video it does.
        if (mediumReady && (thumbnailReady || !isVideo)) {
            if (mediumNew) {
                ++_progress.TotalMediaDownloaded;
                if (IsFile(mediumPath)) _progress.TotalDownloadedSize += SizeOf(mediumPath);
            }
            // The state is set before the event is raised, so a listener that reads the item
            // already finds it Downloaded.
            item->DownloadState = DownloadState::Downloaded;
            RaiseGuarded(OnMediaDownloaded, packageId, chapterId, mediaIndex, true);
            engine::Debug::Log(
                fmt::format("{}媒体完整下载成功: {}-{}-{}", kPrefix, packageId, chapterId, mediaIndex));
            co_return true;
        }
        // The medium is on disk but the video has no thumbnail yet, so the state is not set to
        // Failed. The answer is still false; the next call finds the recorded medium and has just
        // the thumbnail left to get.
        if (mediumReady) {
            RaiseGuarded(OnMediaDownloaded, packageId, chapterId, mediaIndex, false);
            engine::Debug::LogWarning(fmt::format("{}媒体文件已就绪但缩略图缺失，稍后重试: {}-{}-{}", kPrefix,
                                                  packageId, chapterId, mediaIndex));
            co_return false;
        }
        item->DownloadState = DownloadState::Failed;
        RaiseGuarded(OnMediaDownloaded, packageId, chapterId, mediaIndex, false);
        engine::Debug::LogError(
            fmt::format("{}媒体下载失败: {}-{}-{}", kPrefix, packageId, chapterId, mediaIndex));
        co_return false;
    } catch (...) {
        failure = engine::ExceptionMessage(std::current_exception());
    }
    // Reached only after an exception, since every path through the try block returns. Folder
    // creation and an unwritable record are two ways to get here. Files already finished keep
    // their records, so a retry can reuse them.
    item->DownloadState = DownloadState::Failed;
    RaiseGuarded(OnMediaDownloaded, packageId, chapterId, mediaIndex, false);
    engine::Debug::LogError(std::string(kPrefix) + "媒体下载异常: " + failure);
    co_return false;
}

engine::Task<void> ChapterPackagesManager::DownloadMediaToCache(std::string packageId, int chapterId,
                                                                int mediaIndex, bool saveOriginalCache,
                                                                bool saveThumbnailCache) {
    std::shared_ptr<ChapterMediaItem> item = GetMediaItem(packageId, chapterId, mediaIndex);
    if (!item) {
        engine::Debug::LogWarning(
            fmt::format("{}媒体为空，无法下载: {}-{}-{}", kPrefix, packageId, chapterId, mediaIndex));
        co_return;
    }
    std::shared_ptr<MediaResource> resource = item->MediaResource;
    if (!resource) {
        engine::Debug::LogError(
            fmt::format("{}媒体资源为空: {}-{}-{}", kPrefix, packageId, chapterId, mediaIndex));
        co_return;
    }
    const auto& media = resource->MediaData;
    const auto& thumb = resource->ThumbnailMediaData;
    // What already lies in the package storage needs no second copy in the cache.
    // RebuildChapterItems asks for the thumbnail alone, so there the test is whether the thumbnail
    // has a local file.
    if ((saveOriginalCache && media && media->HasLocalFile()) ||
        (saveThumbnailCache && thumb && thumb->HasLocalFile()))
        co_return;
    FileCacheManager* cache = FileCacheManager::Instance();
    const std::string mediaUrl = media ? media->MediaUrl.value_or("") : std::string();
    const std::optional<QvbResourceType> mediaKind =
        media ? std::optional<QvbResourceType>(media->MediaType) : std::nullopt;
    // This lambda is a coroutine that reaches its captures by reference, so both the lambda and
    // this frame must outlive it. That holds because each call below is awaited at once; it must
    // not be handed to StartInBackground. The arguments come by value to survive its suspensions.
    // A failed fetch is logged and does not stop the next one.
    auto fetch = [&](std::string id, std::string url) -> engine::Task<void> {
        std::string failure;
        try {
            if (id.empty()) co_return;
            engine::Task<std::optional<FileCacheManager::CacheFileInfo>> saving =
                cache->SaveToCacheDownload(id, url);
            (void)co_await saving;
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (!failure.empty())
            engine::Debug::LogError(fmt::format("{}下载缓存媒体文件失败: {}-{}-{} {} {}", kPrefix, packageId,
                                                chapterId, mediaIndex, id, failure));
    };
    if (saveOriginalCache && !mediaUrl.empty()) {
        engine::Task<void> original = fetch(GetCacheId(resource.get(), mediaKind, false), mediaUrl);
        co_await original;
    }
    if (saveThumbnailCache) {
        std::string url = thumb ? thumb->MediaUrl.value_or("") : std::string();
        std::string id;
        // Without a distinct thumbnail the medium is fetched under its own id, not under a
        // "_thumbnail" one, so a later download into the package storage finds it as the medium. A
        // distinct thumbnail gets the "_thumbnail" id with its own kind, which may differ from the
        // medium's: a picture for a video.
        if (url.empty() || url == mediaUrl) {
            url = mediaUrl;
            id = GetCacheId(resource.get(), mediaKind, false);
        } else {
            id = GetCacheId(resource.get(), thumb->MediaType, true);
        }
        if (!url.empty()) {
            engine::Task<void> thumbnail = fetch(id, url);
            co_await thumbnail;
        }
    }
}

}  // namespace game
