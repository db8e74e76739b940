// The view side of the chapter packages: package summaries, and the chapters' covers and items as the
// image-pack views and the level take them, by 0-based chapter index (the packages count chapters from
// 1). Until the media pipeline stands, items and covers come from the chapter-package configuration:
// each configured chapter holds its Count items, named but without media, and nothing is downloaded.
// Everything is built afresh on each call; callbacks are optional.
#pragma once

#include "game/ChapterPackages/ChapterPackagesConfig.h"
#include "game/ChapterPackages/ImgPackageData.h"
#include "game/ChapterPackages/ImgPackageItem.h"

#include "engine/async/Task.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

class PackageDataProxyUtil {
  public:
    PackageDataProxyUtil() = delete;

    using ItemCallback = std::function<void(bool, const std::optional<ImgPackageItem>&)>;
    // An item that could not be built stays in the list as none.
    using ItemsCallback =
        std::function<void(bool, const std::optional<std::vector<std::optional<ImgPackageItem>>>&)>;
    using ListCallback = std::function<void(bool, const std::optional<std::vector<ImgPackageItem>>&)>;

    // "<package>###<chapter id>###<index>" and "<package>###<chapter id>###cover".
    [[nodiscard]] static std::string ItemId(const std::string& packageId, int chapterId, int index);
    [[nodiscard]] static std::string CoverId(const std::string& packageId, int chapterId);

    // The package's summary; none when the packages have no such package, or (with an error line)
    // when its entry cannot be described (no kind or no counts).
    [[nodiscard]] static std::optional<ImgPackageData> GetPackageInfoById(const std::string& packageId);
    // Every package the catalogue lists that can be described, in its order.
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
    // The chapter's items from position 1 on; none on failure.
    static engine::Task<std::optional<std::vector<ImgPackageItem>>> LoadChapterResource(
        const std::string& packageId, int chapterIndex);
    static void LoadChapterResource(const std::string& packageId, int chapterIndex, ListCallback callback);
    // chapterId is 1-based here; true when the chapter has that item.
    static engine::Task<bool> UnlockChapterItem(const std::string& packageId, int chapterId, int mediaIndex);
    static void UnlockChapterItem(const std::string& packageId, int chapterIndex, int mediaIndex,
                                  ItemCallback callback);

    // The transition into item `mediaIndex` of chapter `chapterIndex` (both from 0), or none.
    [[nodiscard]] static std::optional<SlideTransition> GetChapterSlideTransition(
        const std::string& packageId, int chapterIndex, int mediaIndex);

  private:
    // The configured item count of chapter chapterId (1-based) of the package; none when the package
    // or the chapter is not configured.
    [[nodiscard]] static std::optional<int> ChapterItemCount(const std::string& packageId, int chapterId);
};

}  // namespace game
