#include "game/ChapterPackages/PackageDataProxyUtil.h"

#include "game/ChapterPackages/ChapterPackagesConfig.h"
#include "game/ChapterPackages/ChapterPackagesManager.h"
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

namespace {

const MediaPackageConfig* FindPackage(const std::string& packageId) {
    const std::shared_ptr<ChapterPackagesConfig>& config = AppConfig::Data().ChapterPackagesConfig.Data();
    if (!config) return nullptr;
    for (const MediaPackageConfig& package : config->Packages)
        if (package.Id && *package.Id == packageId) return &package;
    return nullptr;
}

ImgPackageItem Named(std::string id) {
    ImgPackageItem item;
    item.Id = std::move(id);
    return item;
}

}  // namespace

std::string PackageDataProxyUtil::ItemId(const std::string& packageId, int chapterId, int index) {
    return fmt::format("{0}###{1}###{2}", packageId, chapterId, index);
}

std::string PackageDataProxyUtil::CoverId(const std::string& packageId, int chapterId) {
    return fmt::format("{0}###{1}###cover", packageId, chapterId);
}

std::optional<int> PackageDataProxyUtil::ChapterItemCount(const std::string& packageId, int chapterId) {
    const MediaPackageConfig* package = FindPackage(packageId);
    if (!package || chapterId < 1) return std::nullopt;
    const int chapters = package->Count ? package->Count->ChapterCount : 0;
    if (chapterId > chapters) return std::nullopt;
    for (const MediaChapterConfig& chapter : package->Chapters)
        if (chapter.Id == chapterId) return std::max(0, chapter.Count);
    return std::nullopt;
}

std::optional<ImgPackageData> PackageDataProxyUtil::GetPackageInfoById(const std::string& packageId) {
    const MediaPackageConfig* package = FindPackage(packageId);
    if (!package) return std::nullopt;
    if (!package->PkgType || !package->Count) {
        // The views cannot describe such a package; it is answered as missing rather than failing them.
        engine::Debug::LogError("[PackageResource] Proxy => GetPackageInfoById: package " + packageId +
                                " has no PkgType or no Count");
        return std::nullopt;
    }
    ImgPackageData data;
    data.PackageId = package->Id.value_or("");
    data.Detail.Id = package->Id;
    data.Detail.PkgType = MediaPackageConfig::ParsePkgType(package->PkgType->text);
    data.Detail.TitleLocales = package->TitleLocales;
    data.Detail.DescLocales = package->DescLocales;
    data.Detail.AvatarUrl = package->CoverImage.Avatar;
    data.Detail.BgCoverUrl = package->CoverImage.Thumbnail;
    data.Detail.BgDetailsUrl = package->CoverImage.Detail;
    data.Detail.VideoCount = package->Count->VideoCount;
    data.Detail.ImageCount = package->Count->ImageCount;
    return data;
}

std::vector<ImgPackageData> PackageDataProxyUtil::GetAllPackageList() {
    std::vector<ImgPackageData> list;
    const std::shared_ptr<ChapterPackagesConfig>& config = AppConfig::Data().ChapterPackagesConfig.Data();
    if (!config) return list;
    for (const MediaPackageConfig& package : config->Packages) {
        if (!package.Id) continue;
        if (std::optional<ImgPackageData> data = GetPackageInfoById(*package.Id)) list.push_back(*data);
    }
    return list;
}

engine::Task<std::optional<ImgPackageItem>> PackageDataProxyUtil::GetChapterCover(
    const std::string& packageId, int chapterIndex, ItemCallback callback) {
    const int chapterId = chapterIndex + 1;
    std::optional<ImgPackageItem> cover;
    if (ChapterItemCount(packageId, chapterId)) {
        cover = Named(CoverId(packageId, chapterId));
    } else {
        engine::Debug::LogError(
            fmt::format("[PackageResource] Proxy => 章节封面未配置 {0}-{1}", packageId, chapterId));
    }
    if (callback) callback(cover.has_value(), cover);
    co_return cover;
}

engine::Task<std::optional<ImgPackageItem>> PackageDataProxyUtil::GetChapterItem(const std::string& packageId,
                                                                                 int chapterIndex,
                                                                                 int mediaIndex,
                                                                                 ItemCallback callback) {
    const int chapterId = chapterIndex + 1;
    engine::Debug::Log(fmt::format("[PackageResource] Proxy => GetChapterItem: {0}-{1}-{2}", packageId,
                                   chapterId, mediaIndex));
    if (mediaIndex < 0) {
        engine::Debug::LogError(
            fmt::format("[PackageResource] Proxy => Error in GetChapterItem: {0}-{1}-{2} {3}", packageId,
                        chapterId, mediaIndex, "the index is negative"));
        if (callback) callback(false, std::nullopt);
        co_return std::nullopt;
    }
    std::optional<int> count = ChapterItemCount(packageId, chapterId);
    if (!count || mediaIndex >= *count) {
        if (callback) callback(false, std::nullopt);
        co_return std::nullopt;
    }
    std::optional<ImgPackageItem> item = Named(ItemId(packageId, chapterId, mediaIndex));
    if (callback) {
        try {
            callback(true, item);
        } catch (const std::exception& e) {
            engine::Debug::LogError(
                fmt::format("[PackageResource] Proxy => Error in GetChapterItem callback {0}-{1}-{2}: {3}",
                            packageId, chapterId, mediaIndex, e.what()));
            callback(false, std::nullopt);
        }
    }
    co_return item;
}

void PackageDataProxyUtil::GetChapterItems(const std::string& packageId, int chapterIndex,
                                           ItemsCallback callback) {
    GetChapterItems(packageId, chapterIndex, false, std::move(callback));
}

void PackageDataProxyUtil::GetChapterItems(const std::string& packageId, int chapterIndex, bool isLevel,
                                           ItemsCallback callback) {
    const int chapterId = chapterIndex + 1;
    engine::Debug::Log(
        fmt::format("[PackageResource] Proxy => GetChapterItems: {0}-{1}", packageId, chapterId));
    std::optional<int> count = ChapterItemCount(packageId, chapterId);
    if (!count || *count < 1) {
        if (callback) callback(false, std::nullopt);
        return;
    }
    std::vector<std::optional<ImgPackageItem>> items;
    for (int i = isLevel ? 1 : 0; i < *count; ++i) items.emplace_back(Named(ItemId(packageId, chapterId, i)));
    if (!callback) return;
    try {
        callback(true, items);
    } catch (const std::exception& e) {
        engine::Debug::LogError(
            fmt::format("[PackageResource] Proxy => Error in GetChapterItems Callback:  {0}-{1}  {2}",
                        packageId, chapterId, e.what()));
        callback(false, std::nullopt);
    }
}

engine::Task<std::optional<std::vector<ImgPackageItem>>> PackageDataProxyUtil::LoadChapterResource(
    const std::string& packageId, int chapterIndex) {
    const int chapterId = chapterIndex + 1;
    std::optional<int> count = ChapterItemCount(packageId, chapterId);
    if (!count) {
        engine::Debug::LogError(
            fmt::format("[PackageResource] Proxy => Error in LoadChapterResource: {0}-{1} {2}", packageId,
                        chapterId, "no such chapter"));
        co_return std::nullopt;
    }
    // The first item of a chapter's list is not among its resources here.
    std::vector<ImgPackageItem> items;
    for (int i = 1; i < *count; ++i) items.push_back(Named(ItemId(packageId, chapterId, i)));
    co_return items;
}

void PackageDataProxyUtil::LoadChapterResource(const std::string& packageId, int chapterIndex,
                                               ListCallback callback) {
    engine::Task<std::optional<std::vector<ImgPackageItem>>> loading =
        LoadChapterResource(packageId, chapterIndex);
    loading.OnCompleted([loading, callback] {
        if (!callback) return;
        std::optional<std::vector<ImgPackageItem>> items =
            loading.IsCompletedSuccessfully() ? loading.Result() : std::nullopt;
        callback(items.has_value(), items);
    });
}

engine::Task<bool> PackageDataProxyUtil::UnlockChapterItem(const std::string& packageId, int chapterId,
                                                           int mediaIndex) {
    std::optional<int> count = ChapterItemCount(packageId, chapterId);
    co_return count&& mediaIndex >= 0 && mediaIndex < *count;
}

void PackageDataProxyUtil::UnlockChapterItem(const std::string& packageId, int chapterIndex, int mediaIndex,
                                             ItemCallback callback) {
    const int chapterId = chapterIndex + 1;
    engine::Task<bool> unlocking = UnlockChapterItem(packageId, chapterId, mediaIndex);
    unlocking.OnCompleted([=] {
        try {
            const bool unlocked = unlocking.IsCompletedSuccessfully() && unlocking.Result();
            std::optional<ImgPackageItem> item;
            if (unlocked) item = Named(ItemId(packageId, chapterId, mediaIndex));
            if (callback) callback(unlocked, item);
        } catch (const std::exception& e) {
            engine::Debug::LogError(
                fmt::format("[PackageResource] Proxy => Error in UnlockChapterItem: {0}-{1}-{2} {3}",
                            packageId, chapterId, mediaIndex, e.what()));
            if (callback) callback(false, std::nullopt);
        }
    });
}

std::optional<SlideTransition> PackageDataProxyUtil::GetChapterSlideTransition(const std::string& packageId,
                                                                               int chapterIndex,
                                                                               int mediaIndex) {
    return ChapterPackagesManager::Instance()->GetChapterSlideTransition(packageId, chapterIndex + 1,
                                                                         mediaIndex + 1);
}

}  // namespace game
