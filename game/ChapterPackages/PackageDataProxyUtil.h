// The view side of the chapter packages: package summaries, and the chapters' covers and items as the
// image-pack views and the level take them, by 0-based chapter index (the packages count chapters from
// 1), built from the chapter-package manager's progress; unlocking; and the hand-off of one item to
// the phone's gallery. Everything is built afresh on each call; callbacks are optional, and each call
// answers its callback once (a callback's own exception is only logged).
#pragma once

#include "game/ChapterPackages/ChapterPackagesConfig.h"
#include "game/ChapterPackages/ImgPackageData.h"
#include "game/ChapterPackages/ImgPackageItem.h"
#include "game/ChapterPackages/MediaProgressData.h"
#include "game/ChapterPackages/QvbMediaDownloadStatusInfo.h"

#include "engine/async/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class PackageDataProxyUtil {
  public:
    PackageDataProxyUtil() = delete;

    using ItemCallback = std::function<void(bool, const std::optional<ImgPackageItem>&)>;
    // Items that cannot be built are left out (logged), so no entry is none.
    using ItemsCallback =
        std::function<void(bool, const std::optional<std::vector<std::optional<ImgPackageItem>>>&)>;
    using ListCallback = std::function<void(bool, const std::optional<std::vector<ImgPackageItem>>&)>;
    using StatusCallback = std::function<void(QvbMediaDownloadStatusInfo&)>;

    // "<package>###<chapter id>###<index>" and "<package>###<chapter id>###cover".
    [[nodiscard]] static std::string ItemId(const std::string& packageId, int chapterId, int index);
    [[nodiscard]] static std::string CoverId(const std::string& packageId, int chapterId);

    // The package's summary from the manager's (none before its boot step, for a package it does not
    // know, or, with an error line, for an entry that cannot be described: no kind or no counts).
    [[nodiscard]] static std::optional<ImgPackageData> GetPackageInfoById(const std::string& packageId);
    // Every package the manager lists that can be described, in its order.
    [[nodiscard]] static std::vector<ImgPackageData> GetAllPackageList();

    static engine::Task<std::optional<ImgPackageItem>> GetChapterCover(const std::string& packageId,
                                                                       int chapterIndex,
                                                                       ItemCallback callback = {});
    static engine::Task<std::optional<ImgPackageItem>> GetChapterItem(const std::string& packageId,
                                                                      int chapterIndex, int mediaIndex,
                                                                      ItemCallback callback = {});
    // The chapter's items from position 1 when isLevel, else from 0.
    static void GetChapterItems(const std::string& packageId, int chapterIndex, ItemsCallback callback);
    static void GetChapterItems(const std::string& packageId, int chapterIndex, bool isLevel,
                                ItemsCallback callback);
    static void GetAlbumChapterItems(const std::string& packageId, int chapterIndex, ItemsCallback callback);
    // The chapter's items from position 1 on, the package unlocked first; none on failure.
    static engine::Task<std::optional<std::vector<ImgPackageItem>>> LoadChapterResource(std::string packageId,
                                                                                        int chapterIndex);
    static void LoadChapterResource(const std::string& packageId, int chapterIndex, ListCallback callback);
    // Unlocks the package without waiting for its first item.
    static engine::Task<bool> UnlockPackage(std::string packageId);
    // chapterId is 1-based here: the item and every earlier locked one, the package unlocked first.
    static engine::Task<bool> UnlockChapterItem(std::string packageId, int chapterId, int mediaIndex);
    static void UnlockChapterItem(const std::string& packageId, int chapterIndex, int mediaIndex,
                                  ItemCallback callback);
    // Finds or downloads the item's file and saves it into the gallery; the status given to the
    // callback ends Downloaded only once the gallery saved it, else DownloadFailed.
    static void DownloadSaveToNativeGallery(game::DownloadMethod method, const std::string& itemId,
                                            StatusCallback callback);
    // chapterId is 1-based; none (logged) for an item without its media resource.
    [[nodiscard]] static std::optional<ImgPackageItem> ParseImgPackageItem(const std::string& packageId,
                                                                           int chapterId,
                                                                           const ChapterMediaItem* item);

    // The transition into item `mediaIndex` of chapter `chapterIndex` (both from 0), or none.
    [[nodiscard]] static std::optional<SlideTransition> GetChapterSlideTransition(
        const std::string& packageId, int chapterIndex, int mediaIndex);

  private:
    static engine::Task<void> DownloadSaveToNativeGalleryAsync(game::DownloadMethod method,
                                                               std::string itemId, StatusCallback callback);
    static engine::Task<void> RunChapterItemUnlock(std::string packageId, int chapterIndex, int mediaIndex,
                                                   ItemCallback callback);
    static engine::Task<void> RunLoadChapterResource(std::string packageId, int chapterIndex,
                                                     ListCallback callback);
};

}  // namespace game
