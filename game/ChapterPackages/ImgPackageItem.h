// One photo or video of a chapter as every view takes it, with its local copies when it lies on the
// device. Its id is "<package>###<chapter>###<index>" (or "###cover" for the chapter's cover).
#pragma once

#include "game/Network/QvbResourceType.h"
#include "game/Network/MediaSourceUrlItem.h"
#include "game/ChapterPackages/QvbMediaDownloadStatusInfo.h"

#include "engine/json/JsonRecord.h"

#include <memory>
#include <optional>
#include <string>

namespace game {

// How the player paid for saving a medium to the gallery. There is no member 0.
enum class DownloadMethod : int { System = 1, Ad = 2, Vip = 3, Coins = 4, Gems = 5, Free = 6 };

struct ImgPkgLocalFile {
    std::string Cover;
    std::string Path;
    // Worked out on the first read of ResType and kept with the record.
    mutable std::optional<QvbResourceType> _resType;

    // The stored kind; else the kind of `Path` by its extension (a file on the device is named by
    // what it holds), then stored; None without either.
    [[nodiscard]] QvbResourceType ResType() const;
    [[nodiscard]] const std::string& GetFullCoverPath() const { return Cover; }
    [[nodiscard]] const std::string& GetFullPath() const { return Path; }
};
ENGINE_JSON_RECORD(ImgPkgLocalFile, Cover, Path, _resType)

struct ImgPackageItem {
    std::string Id;
    std::shared_ptr<MediaSourceUrlItem> UrlFile;
    std::shared_ptr<ImgPkgLocalFile> LocalFile;
    game::DownloadMethod DownloadMethod{};
    std::shared_ptr<QvbMediaDownloadStatusInfo> DownloadStatusInfo;

    // The package id: the id's part before the first "###".
    [[nodiscard]] static std::string GetPackageId(const ImgPackageItem& item);
    // The medium's file is on the device, and for a picture its thumbnail too.
    [[nodiscard]] bool IsDownloadedAndExists() const;
};
ENGINE_JSON_RECORD(ImgPackageItem, Id, UrlFile, LocalFile, DownloadMethod, DownloadStatusInfo)

}  // namespace game
