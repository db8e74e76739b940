/*
 * Stands between the views and ChapterPackagesManager: it turns the manager's packages, chapters
 * and media into the item types the views use, and forwards unlocking, loading and saving to the
 * gallery. Most calls take a zero-based chapter index and add 1 to get the manager's chapter id.
 * Item ids join package, chapter id and media index with "###", and the gallery download splits
 * such an id to find the medium again. The callback calls run as coroutines that catch failures,
 * log them and answer through AnswerOnce; those that load or unlock are bound to the manager.
 */
#include "game/ChapterPackages/PackageDataProxyUtil.h"

#include "game/ChapterPackages/ChapterPackagesManager.h"
#include "game/ChapterPackages/FileCacheManager.h"
#include "game/ChapterPackages/NativeGalleryUtils.h"
#include "game/Store/QvbIds.h"
#include "game/Store/QvbPublisher.h"

#include "engine/async/Async.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <charconv>
#include <exception>
#include <filesystem>
#include <system_error>

namespace game {

namespace {

constexpr const char* kProxy = "[PackageResource] Proxy => ";

std::string Describe(std::exception_ptr error) {
    return engine::ExceptionMessage(error);
}

// A callback's failure is the caller's own: it is logged, and the call is not answered again.
template <class Callback, class... Args>
void AnswerOnce(const Callback& callback, const std::string& context, Args&&... args) {
    // A call may come without a callback, as when the gallery download asks GetChapterCover for
    // its task alone.
    if (!callback) return;
    try {
        // Catching here lets the calling coroutine go on to its own end, so GetChapterCover still
        // returns the cover when the callback throws.
        callback(std::forward<Args>(args)...);
    } catch (...) {
        engine::Debug::LogError(fmt::format("{}{}{}", kProxy, context, Describe(std::current_exception())));
    }
}

// Finds the chapter by its id, not by its place in the list, and passes over empty entries. Null
// stands for an unknown package, a package without progress data and a missing chapter alike, so
// callers cannot tell these apart. The shared pointer keeps the chapter alive after the local
// package info is gone.
std::shared_ptr<MediaChapterProgress> FindChapterProgress(const std::string& packageId, int chapterId) {
    std::optional<ChapterPackageInfo> info =
        ChapterPackagesManager::Instance()->GetPackageInfoById(packageId);
    if (!info || !info->Data) return nullptr;
    for (const auto& chapter : info->Data->Chapters)
        if (chapter && chapter->ChapterId == chapterId) return chapter;
    return nullptr;
}

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be one number that fits an int: "12" gives 12, while "12a", "+5" and an
    // empty text give none. A negative number passes, so callers check the range themselves.
    if (ec != std::errc() || at != end) return std::nullopt;
    return value;
}

// "p7###3###cover" gives "p7", "3" and "cover". The result holds at least one part, even for an
// empty id, and two separators in a row give an empty part between them.
std::vector<std::string> SplitId(const std::string& id) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = id.find("###", from);
        parts.push_back(id.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 3;
    }
}

// Accepts any mix of upper and lower case. The cast to unsigned char is needed because
// std::tolower is undefined for negative char values, which bytes outside ASCII can have.
bool IsCoverPart(const std::string& part) {
    if (part.size() != 5) return false;
    for (std::size_t i = 0; i < 5; ++i)
        if (std::tolower(static_cast<unsigned char>(part[i])) != "cover"[i]) return false;
    return true;
}

// An empty path, a folder and a file system error all count as no file, and none of them throws.
bool FileThere(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// Takes the one-based chapter id but a media index that starts at 0: the first medium of chapter 3
// in package "p7" is "p7###3###0". A package id must not contain "###" itself, or the parts that
// SplitId returns would shift.
std::string PackageDataProxyUtil::ItemId(const std::string& packageId, int chapterId, int index) {
    return fmt::format("{0}###{1}###{2}", packageId, chapterId, index);
}

// Has the word "cover" where ItemId has a number; IsCoverPart tells the two forms apart.
std::string PackageDataProxyUtil::CoverId(const std::string& packageId, int chapterId) {
    return fmt::format("{0}###{1}###cover", packageId, chapterId);
}

std::optional<ImgPackageData> PackageDataProxyUtil::GetPackageInfoById(const std::string& packageId) {
    std::optional<ChapterPackageInfo> info =
        ChapterPackagesManager::Instance()->GetPackageInfoById(packageId);
    if (!info || !info->Detail) return std::nullopt;
    const MediaPackageConfig& package = *info->Detail;
    // Both values are dereferenced below, so this test has to come before the copy.
    if (!package.PkgType || !package.Count) {
        // The views cannot describe such a package; it is answered as missing rather than failing them.
        engine::Debug::LogError(std::string(kProxy) + "GetPackageInfoById: package " + packageId +
                                " has no PkgType or no Count");
        return std::nullopt;
    }
    ImgPackageData data;
    data.PackageId = package.Id.value_or("");
    data.Detail.Id = package.Id;
    data.Detail.PkgType = MediaPackageConfig::ParsePkgType(package.PkgType->text);
    data.Detail.TitleLocales = package.TitleLocales;
    data.Detail.DescLocales = package.DescLocales;
    data.Detail.AvatarUrl = package.CoverImage.Avatar;
    data.Detail.BgCoverUrl = package.CoverImage.Thumbnail;
    data.Detail.BgDetailsUrl = package.CoverImage.Detail;
    data.Detail.VideoCount = package.Count->VideoCount;
    data.Detail.ImageCount = package.Count->ImageCount;
    return data;
}

std::vector<ImgPackageData> PackageDataProxyUtil::GetAllPackageList() {
    std::vector<ImgPackageData> list;
    const std::vector<ChapterPackageInfo>* infos = ChapterPackagesManager::Instance()->GetAllPackageInfos();
    // No list from the manager gives an empty list here, so callers need not handle a missing one.
    if (!infos) return list;
    // Copied first: building a summary may rebuild the manager's list.
    const std::vector<ChapterPackageInfo> all = *infos;
    for (const ChapterPackageInfo& info : all) {
        if (!info.Detail || !info.Detail->Id) continue;
        // Looks the package up again by id, so the checks of GetPackageInfoById apply and a
        // package it rejects is left out of the list.
        if (std::optional<ImgPackageData> data = GetPackageInfoById(*info.Detail->Id)) list.push_back(*data);
    }
    return list;
}

std::optional<ImgPackageItem> PackageDataProxyUtil::ParseImgPackageItem(const std::string& packageId,
                                                                        int chapterId,
                                                                        const ChapterMediaItem* item) {
    // No exception leaves this method: a medium that cannot be read is logged and answered as
    // none, which lets the list builders drop one item and keep the others.
    try {
        if (!item || !item->MediaResource) {
            engine::Debug::LogError(
                fmt::format("{}ParseImgPackageItem Error: {}-{} chapterMediaItem or MediaResource is null",
                            kProxy, packageId, chapterId));
            return std::nullopt;
        }
        const MediaResource& resource = *item->MediaResource;
        const MediaResourceData* main = resource.MediaData.get();
        const MediaResourceData* thumbnail = resource.ThumbnailMediaData.get();
        ImgPackageItem parsed;
        auto url = std::make_shared<MediaSourceUrlItem>();
        // An id that is missing or not a plain number becomes 0; the view's own id, set further
        // down, does not depend on it.
        url->id = ParseInt(resource.Id.value_or("")).value_or(0);
        if (main) {
            url->url = main->MediaUrl.value_or("");
            url->l = url->url;
            // A filled v marks a video, and the gallery download prefers it to l. For a picture v
            // stays empty, and url and l hold the same address.
            if (main->IsVideo()) url->v = url->url;
        }
        if (thumbnail) url->s = thumbnail->MediaUrl.value_or("");
        url->hid = resource.Hid.value_or("");
        parsed.UrlFile = std::move(url);
        // One local file, main or thumbnail, is enough to set LocalFile. UrlFile is filled in
        // either case, so an item with local files still carries its addresses.
        if ((thumbnail && thumbnail->HasLocalFile()) || (main && main->HasLocalFile())) {
            parsed.LocalFile = std::make_shared<ImgPkgLocalFile>();
            parsed.LocalFile->Cover = thumbnail ? thumbnail->LocalMediaPath() : std::string();
            parsed.LocalFile->Path = main ? main->LocalMediaPath() : std::string();
        }
        // The id uses the item's own Index, while the gallery download uses that number as a
        // position in the chapter's Items. The two must agree, or the id would lead to another
        // medium.
        parsed.Id = ItemId(packageId, chapterId, item->Index);
        return parsed;
    } catch (...) {
        engine::Debug::LogError(fmt::format("{}ParseImgPackageItem Error: {}-{} {}", kProxy, packageId,
                                            chapterId, Describe(std::current_exception())));
        return std::nullopt;
    }
}

engine::Task<std::optional<ImgPackageItem>> PackageDataProxyUtil::GetChapterCover(
    const std::string& packageIdIn, int chapterIndex, ItemCallback callback) {
    // The argument is a reference that may be gone after the await, so the coroutine works on its
    // own copy.
    const std::string packageId = packageIdIn;
    const int chapterId = chapterIndex + 1;
    std::optional<ImgPackageItem> cover;
    std::string failure;
    try {
        engine::Task<std::shared_ptr<MediaResource>> loading =
            ChapterPackagesManager::Instance()->LoadChapterCoverResource(packageId, chapterId);
        std::shared_ptr<MediaResource> resource = co_await loading;
        // A chapter without a cover is logged, and the callback hears false with no item.
        if (!resource) {
            engine::Debug::LogError(fmt::format("{}章节封面未配置 {}-{}", kProxy, packageId, chapterId));
        } else {
            ImgPackageItem item;
            const MediaResourceData* main = resource->MediaData.get();
            const std::string cached = main ? main->LocalCachePath.value_or("") : std::string();
            // The cached path of the main medium decides: the item gets either its addresses or
            // its local files, not both as ParseImgPackageItem may give. An empty string counts as
            // not cached.
            if (cached.empty()) {
                auto url = std::make_shared<MediaSourceUrlItem>();
                url->hid = resource->Hid.value_or("");
                if (main) {
                    url->url = main->MediaUrl.value_or("");
                    url->l = url->url;
                    if (main->IsVideo()) url->v = url->url;
                }
                item.UrlFile = std::move(url);
            } else {
                item.LocalFile = std::make_shared<ImgPkgLocalFile>();
                item.LocalFile->Cover = resource->ThumbnailMediaData
                                            ? resource->ThumbnailMediaData->LocalMediaPath()
                                            : std::string();
                item.LocalFile->Path = cached;
            }
            item.Id = CoverId(packageId, chapterId);
            cover = std::move(item);
        }
    } catch (...) {
        failure = Describe(std::current_exception());
    }
    if (!failure.empty()) {
        engine::Debug::LogError(
            fmt::format("{}Error in GetChapterCover: {}-{} {}", kProxy, packageId, chapterId, failure));
        cover.reset();
    }
    // Answered outside the try block, so a failing callback is not taken for a failed load. The
    // callback hears the result before the awaiting caller gets it.
    AnswerOnce(callback, fmt::format("Error in GetChapterCover callback {}-{}: ", packageId, chapterId),
               cover.has_value(), cover);
    co_return cover;
}

engine::Task<std::optional<ImgPackageItem>> PackageDataProxyUtil::GetChapterItem(const std::string& packageId,
                                                                                 int chapterIndex,
                                                                                 int mediaIndex,
                                                                                 ItemCallback callback) {
    const int chapterId = chapterIndex + 1;
    engine::Debug::Log(fmt::format("{}GetChapterItem: {}-{}-{}", kProxy, packageId, chapterId, mediaIndex));
    std::optional<ImgPackageItem> item;
    try {
        // A negative index is treated as a caller's error and logged through the catch below; an
        // index past the end, or an unknown chapter, gives none without an error entry.
        if (mediaIndex < 0) throw std::out_of_range("the media index is negative");
        std::shared_ptr<MediaChapterProgress> chapter = FindChapterProgress(packageId, chapterId);
        if (chapter && mediaIndex < chapter->TotalMedia())
            item = ParseImgPackageItem(packageId, chapterId,
                                       chapter->Items[static_cast<std::size_t>(mediaIndex)].get());
    } catch (...) {
        engine::Debug::LogError(fmt::format("{}Error in GetChapterItem: {}-{}-{} {}", kProxy, packageId,
                                            chapterId, mediaIndex, Describe(std::current_exception())));
        item.reset();
    }
    // The flag and the item agree: true comes with an item, false without one.
    AnswerOnce(callback,
               fmt::format("Error in GetChapterItem callback {}-{}-{}: ", packageId, chapterId, mediaIndex),
               item.has_value(), item);
    co_return item;
}

void PackageDataProxyUtil::GetChapterItems(const std::string& packageId, int chapterIndex,
                                           ItemsCallback callback) {
    GetChapterItems(packageId, chapterIndex, false, std::move(callback));
}

// Gives the same list as the plain GetChapterItems call, first item included, since both pass
// false for isLevel.
void PackageDataProxyUtil::GetAlbumChapterItems(const std::string& packageId, int chapterIndex,
                                                ItemsCallback callback) {
    GetChapterItems(packageId, chapterIndex, false, std::move(callback));
}

void PackageDataProxyUtil::GetChapterItems(const std::string& packageId, int chapterIndex, bool isLevel,
                                           ItemsCallback callback) {
    const int chapterId = chapterIndex + 1;
    engine::Debug::Log(fmt::format("{}GetChapterItems: {}-{}", kProxy, packageId, chapterId));
    std::optional<std::vector<std::optional<ImgPackageItem>>> items;
    try {
        std::shared_ptr<MediaChapterProgress> chapter = FindChapterProgress(packageId, chapterId);
        // A chapter that is missing or has no items leaves the list unset, and the callback hears
        // false. A chapter whose items all fail to parse still answers true, with an empty list.
        if (chapter && !chapter->Items.empty()) {
            items.emplace();
            // For a level the first item is skipped: of four items, those at positions 1, 2 and 3
            // are looked at. Without isLevel the loop starts at position 0.
            for (int i = isLevel ? 1 : 0; i < chapter->TotalMedia(); ++i) {
                // A broken item is left out (ParseImgPackageItem logged it); its neighbours carry
                // their indices in their ids.
                if (std::optional<ImgPackageItem> item = ParseImgPackageItem(
                        packageId, chapterId, chapter->Items[static_cast<std::size_t>(i)].get()))
                    items->push_back(std::move(item));
            }
        }
    } catch (...) {
        engine::Debug::LogError(fmt::format("{}Error in GetChapterItems: {}-{} {}", kProxy, packageId,
                                            chapterId, Describe(std::current_exception())));
        items.reset();
    }
    AnswerOnce(callback, fmt::format("Error in GetChapterItems Callback:  {}-{}  ", packageId, chapterId),
               items.has_value(), items);
}

engine::Task<std::optional<std::vector<ImgPackageItem>>> PackageDataProxyUtil::LoadChapterResource(
    std::string packageId, int chapterIndex) {
    const int chapterId = chapterIndex + 1;
    std::optional<std::vector<ImgPackageItem>> result;
    std::string failure;
    try {
        ChapterPackagesManager* manager = ChapterPackagesManager::Instance();
        // The package is unlocked before its resources are asked for. The outcome of the unlock is
        // not looked at; loading is tried either way, and its list decides the result.
        if (!manager->CheckPackageUnlock(packageId)) {
            engine::Task<bool> unlocking = manager->UnlockPackage(packageId, false, false);
            (void)co_await unlocking;
        }
        engine::Task<std::shared_ptr<ChapterPackagesManager::MediaItemList>> loading =
            manager->LoadChapterResource(packageId, chapterId);
        std::shared_ptr<ChapterPackagesManager::MediaItemList> list = co_await loading;
        // Set before the list is examined, so a missing or short list gives an empty result, while
        // none is kept for an exception.
        result.emplace();
        // The chapter's first item is not among its resources.
        if (list && list->size() >= 2) {
            const ChapterPackagesManager::MediaItemList items = *list;
            // Positions start at 1, so a list of four media gives at most three items; one that
            // cannot be parsed shortens the result further.
            for (std::size_t i = 1; i < items.size(); ++i)
                if (std::optional<ImgPackageItem> item =
                        ParseImgPackageItem(packageId, chapterId, items[i].get()))
                    result->push_back(std::move(*item));
        }
    } catch (...) {
        failure = Describe(std::current_exception());
    }
    if (!failure.empty()) {
        engine::Debug::LogError(
            fmt::format("{}Error in LoadChapterResource: {}-{} {}", kProxy, packageId, chapterId, failure));
        result.reset();
    }
    co_return result;
}

// Feeds the awaited result into the callback. LoadChapterResource already turns its own exceptions
// into none; the catch here covers what still comes out of the await, so the callback hears false
// then too.
engine::Task<void> PackageDataProxyUtil::RunLoadChapterResource(std::string packageId, int chapterIndex,
                                                                ListCallback callback) {
    std::optional<std::vector<ImgPackageItem>> items;
    try {
        engine::Task<std::optional<std::vector<ImgPackageItem>>> loading =
            LoadChapterResource(packageId, chapterIndex);
        items = co_await loading;
    } catch (...) {
        engine::Debug::LogError(fmt::format("{}Error in LoadChapterResource: {}-{} {}", kProxy, packageId,
                                            chapterIndex, Describe(std::current_exception())));
        items.reset();
    }
    AnswerOnce(callback,
               fmt::format("Error in LoadChapterResource callback {}-{}: ", packageId, chapterIndex),
               items.has_value(), items);
}

// The callback form returns at once. The run belongs to the manager, not to the view that asked,
// so the callback must cope with a view that has closed in the meantime.
void PackageDataProxyUtil::LoadChapterResource(const std::string& packageId, int chapterIndex,
                                               ListCallback callback) {
    RunLoadChapterResource(packageId, chapterIndex, std::move(callback))
        .BindTo(ChapterPackagesManager::Instance())
        .Forget();
}

// Nothing is caught here, so an exception from the manager reaches the awaiting caller.
engine::Task<bool> PackageDataProxyUtil::UnlockPackage(std::string packageId) {
    engine::Task<bool> unlocking = ChapterPackagesManager::Instance()->UnlockPackage(packageId, false, false);
    co_return co_await unlocking;
}

// This awaitable form takes the one-based chapter id, whereas the form with a callback takes the
// zero-based chapter index. Mixing them up unlocks in the neighbouring chapter.
engine::Task<bool> PackageDataProxyUtil::UnlockChapterItem(std::string packageId, int chapterId,
                                                           int mediaIndex) {
    ChapterPackagesManager* manager = ChapterPackagesManager::Instance();
    // The package comes first and the item second. The package's own result is dropped, and the
    // caller gets the result of the item's unlock.
    if (!manager->CheckPackageUnlock(packageId)) {
        engine::Task<bool> unlocking = manager->UnlockPackage(packageId, false, false);
        (void)co_await unlocking;
    }
    engine::Task<bool> unlocking = manager->UnlockChapterItem(packageId, chapterId, mediaIndex);
    co_return co_await unlocking;
}

engine::Task<void> PackageDataProxyUtil::RunChapterItemUnlock(std::string packageId, int chapterIndex,
                                                              int mediaIndex, ItemCallback callback) {
    const int chapterId = chapterIndex + 1;
    std::optional<ImgPackageItem> item;
    bool unlocked = false;
    try {
        engine::Task<bool> unlocking = UnlockChapterItem(packageId, chapterId, mediaIndex);
        unlocked = co_await unlocking;
        if (unlocked) {
            // Looked up after the unlock, so the item reflects the chapter's progress as it stands
            // then, not as it was before the await.
            std::shared_ptr<MediaChapterProgress> chapter = FindChapterProgress(packageId, chapterId);
            if (chapter && mediaIndex >= 0 && mediaIndex < chapter->TotalMedia())
                item = ParseImgPackageItem(packageId, chapterId,
                                           chapter->Items[static_cast<std::size_t>(mediaIndex)].get());
            // An unlock whose item cannot be found or parsed is reported as false, so that a true
            // answer comes with an item the view can show.
            unlocked = item.has_value();
        }
    } catch (...) {
        engine::Debug::LogError(fmt::format("{}Error in UnlockChapterItem: {}-{}-{} {}", kProxy, packageId,
                                            chapterId, mediaIndex, Describe(std::current_exception())));
        unlocked = false;
        item.reset();
    }
    AnswerOnce(callback,
               fmt::format("Error in UnlockChapterItem: {}-{}-{} ", packageId, chapterId, mediaIndex),
               unlocked, item);
}

// Index 0 means chapter id 1 here; RunChapterItemUnlock does the conversion before it calls the
// awaitable form.
void PackageDataProxyUtil::UnlockChapterItem(const std::string& packageId, int chapterIndex, int mediaIndex,
                                             ItemCallback callback) {
    RunChapterItemUnlock(packageId, chapterIndex, mediaIndex, std::move(callback))
        .BindTo(ChapterPackagesManager::Instance())
        .Forget();
}

void PackageDataProxyUtil::DownloadSaveToNativeGallery(game::DownloadMethod method, const std::string& itemId,
                                                       StatusCallback callback) {
    DownloadSaveToNativeGalleryAsync(method, itemId, std::move(callback))
        .BindTo(ChapterPackagesManager::Instance())
        .Forget();
}

// Works in three stages: find the medium behind the id, get a file for it on the device, hand that
// file to the gallery. Each way out answers the callback once, with a failed status or, after the
// gallery has confirmed, with full progress.
engine::Task<void> PackageDataProxyUtil::DownloadSaveToNativeGalleryAsync(game::DownloadMethod method,
                                                                          std::string itemId,
                                                                          StatusCallback callback) {
    engine::Debug::Log(std::string(kProxy) + "DownloadSaveToNativeGallery itemId: " + itemId);
    // Shared because the download's progress callback writes to it too. Progress changes the
    // status object but does not call the caller's callback.
    auto status = std::make_shared<QvbMediaDownloadStatusInfo>();
    auto answer = [&callback, &itemId, status] {
        AnswerOnce(callback, "DownloadSaveToNativeGallery: " + itemId + " ", *status);
    };
    std::string failure;
    std::string path;
    QvbResourceType kind = QvbResourceType::None;
    try {
        const std::vector<std::string> parts = SplitId(itemId);
        // Further parts beyond the third are ignored. The exceptions thrown in this block end in
        // the catch below and become a failed status with the reason in the log.
        if (parts.size() < 3) throw std::invalid_argument("not an item id");
        const std::string packageId = parts[0];
        const std::optional<int> chapterId = ParseInt(parts[1]);
        if (!chapterId) throw std::invalid_argument("the chapter part is not a number");
        std::optional<ImgPackageItem> item;
        if (IsCoverPart(parts[2])) {
            // GetChapterCover wants a zero-based index, so the chapter id is lowered by 1 and
            // raised again there: "p7###3###cover" passes 2 and loads chapter 3.
            engine::Task<std::optional<ImgPackageItem>> covering = GetChapterCover(packageId, *chapterId - 1);
            item = co_await covering;
        } else {
            const std::optional<int> index = ParseInt(parts[2]);
            if (!index) throw std::invalid_argument("the index part is not a number");
            std::shared_ptr<MediaChapterProgress> chapter = FindChapterProgress(packageId, *chapterId);
            if (!chapter) throw std::out_of_range("the package's progress holds no chapter " + parts[1]);
            // The index comes from text and may be negative or too large, so it is checked before
            // it is used as a position in Items.
            if (*index < 0 || *index >= chapter->TotalMedia())
                throw std::out_of_range("the chapter holds no item " + parts[2]);
            item = ParseImgPackageItem(packageId, *chapterId,
                                       chapter->Items[static_cast<std::size_t>(*index)].get());
        }
        if (item) {
            status->Id = itemId;
            // A local file is preferred, and nothing is downloaded then; its path is still checked
            // before the gallery gets it.
            if (item->LocalFile) {
                path = item->LocalFile->Path;
                kind = item->LocalFile->ResType();
            } else if (item->UrlFile) {
                const MediaSourceUrlItem& url = *item->UrlFile;
                // For a video the v address is taken, for a picture l, which ParseImgPackageItem
                // fills from the main medium.
                const std::string address = url.v.empty() ? url.l : url.v;
                kind = url.ResType();
                FileCacheManager* cache = FileCacheManager::Instance();
                const std::string cacheId = FileCacheManager::GetCacheId(false, url);
                // A cache entry alone is not enough: its file must still be on disk, otherwise the
                // medium is downloaded again under the same cache id.
                if (std::optional<FileCacheManager::CacheFileInfo> info = cache->GetCacheInfo(cacheId);
                    info && FileThere(info->filePath)) {
                    path = info->filePath;
                } else if (!address.empty()) {
                    engine::Task<std::optional<FileCacheManager::CacheFileInfo>> saving =
                        cache->SaveToCacheDownload(
                            cacheId, address,
                            [status](const DownloadProgress& p) { status->SetProgress(p.Progress); },
                            MediaDownloadQueue::Priority::Foreground);
                    std::optional<FileCacheManager::CacheFileInfo> saved = co_await saving;
                    // A download that gives no entry leaves the path empty, which the check after
                    // the try block turns into a failed status.
                    if (saved) path = saved->filePath;
                }
            }
        }
    } catch (...) {
        failure = Describe(std::current_exception());
    }
    // The one gate for what went wrong so far: an exception, an unparsed item, a missing address,
    // a failed download or a file that is gone. Only an exception adds an error entry here.
    if (!failure.empty() || !FileThere(path)) {
        if (!failure.empty())
            engine::Debug::LogError(
                fmt::format("{}DownloadSaveToNativeGallery: {} {}", kProxy, itemId, failure));
        status->SetStatus(QvbMediaDownloadStatusInfo::StatusEnum::DownloadFailed);
        answer();
        co_return;
    }
    engine::Debug::Log(std::string(kProxy) + "DownloadSaveToNativeGallery itemId: " + itemId +
                       " filePath: " + path);
    // Downloaded, and the analytics event, only once the gallery holds it.
    auto gallery = std::make_shared<engine::CompletionSource<bool>>();
    try {
        NativeGalleryUtils::DoDownloadToNativeGallery(
            kind, path, [gallery](bool saved) { gallery->TrySetResult(saved); });
    } catch (...) {
        engine::Debug::LogError(fmt::format("{}DownloadSaveToNativeGallery: {} {}", kProxy, itemId,
                                            Describe(std::current_exception())));
        // Without this result the await below would not end if the call threw before its callback
        // was in use. TrySetResult tolerates a result that is already set.
        gallery->TrySetResult(false);
    }
    engine::Task<bool> saving = gallery->Task();
    const bool saved = co_await saving;
    if (!saved) {
        status->SetStatus(QvbMediaDownloadStatusInfo::StatusEnum::DownloadFailed);
        answer();
        co_return;
    }
    status->SetProgress(1.0f);
    answer();
    // Sent after the answer and in its own try block, so a failing event is logged and cannot turn
    // a finished save into a failed one.
    try {
        engine::json::Json properties;
        // The id has passed the check for three parts by now, so the first part is the package id.
        properties["packageId"] = SplitId(itemId)[0];
        properties["action"] = "DownloadToNativeGallery";
        properties["downloadMethod"] = static_cast<int>(method);
        properties["desc"] = itemId;
        QvbPublisher::PublishEvent(QvbIds::ImageEvent, properties);
    } catch (...) {
        engine::Debug::LogError(fmt::format("{}DownloadSaveToNativeGallery: {} {}", kProxy, itemId,
                                            Describe(std::current_exception())));
    }
}

// Both numbers are raised by 1, unlike in the unlock calls, which pass the media index on
// unchanged: chapter index 0 with media index 0 asks the manager for chapter 1, medium 1.
std::optional<SlideTransition> PackageDataProxyUtil::GetChapterSlideTransition(const std::string& packageId,
                                                                               int chapterIndex,
                                                                               int mediaIndex) {
    return ChapterPackagesManager::Instance()->GetChapterSlideTransition(packageId, chapterIndex + 1,
                                                                         mediaIndex + 1);
}

}  // namespace game
