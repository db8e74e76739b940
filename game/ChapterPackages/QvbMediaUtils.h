// Media kinds of pictures and videos, the download results and the storage folder names. A picture is
// stored as ".png" and a video as ".mp4", whatever format the file really has.
#pragma once

#include "game/Network/MediaSourceUrlItem.h"
#include "game/Network/QvbResourceType.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class QvbMediaUtils {
  public:
    QvbMediaUtils() = delete;

    static constexpr const char* VideoExt = ".mp4";
    static constexpr const char* ImgExt = ".png";

    // None without an item; Video with a video URL; else Image.
    [[nodiscard]] static QvbResourceType GetResourceType(const MediaSourceUrlItem* item);
    // None for no text; Video when it ends in ".mp4" (case counts); else Image.
    [[nodiscard]] static QvbResourceType GetResourceType(std::optional<std::string_view> urlOrPath);
    // Empty without an item; ".mp4" with a video URL; else ".png".
    [[nodiscard]] static std::string GetFileExtension(const MediaSourceUrlItem* item);
    // None for no text; Video when a video marker is in it (below); else Image.
    [[nodiscard]] static QvbResourceType GetMeidaResTypeByPathOrUrl(
        std::optional<std::string_view> urlOrPath);
    // Empty for no text; ".mp4" when a video marker is in it; else ".png".
    [[nodiscard]] static std::string GeMediaExtByPathOrUrl(std::optional<std::string_view> urlOrPath);

    // The markers, in the order they are tested (case counts).
    static constexpr std::string_view VideoMarkers[] = {"gif",   "/mp4/", ".mp4",   "/flv/",  ".flv",
                                                        "/avi/", ".avi",  "/webm/", ".webm",  "/Ddynamic/",
                                                        "/vd/",  "/mov/", ".mov",   "/video/"};
    // Where the markers are looked for: a URL with a scheme by its path and query (not its host or
    // fragment), anything else as a local path by its file name alone, so that no folder name (a
    // "gifts" folder) turns the pictures in it into videos.
    [[nodiscard]] static std::string_view MarkerSearchText(std::string_view urlOrPath);
    [[nodiscard]] static bool HasVideoMarker(std::string_view urlOrPath);
};

// Results of a download into memory and into a file, offered to the download operations.
struct QvbMediaDownloadByteDataResult {
    bool Success = false;
    std::optional<std::vector<std::uint8_t>> data;
    QvbResourceType ResType = QvbResourceType::None;
    std::string ErrorMessage;

    [[nodiscard]] static QvbMediaDownloadByteDataResult CreateSuccessResult(std::vector<std::uint8_t> data,
                                                                            QvbResourceType resType);
    [[nodiscard]] static QvbMediaDownloadByteDataResult CreateFailureResult(std::string errorMessage);
};

struct QvbMediaDownloadPathDataResult {
    bool Success = false;
    std::string Path;
    std::string ErrorMessage;
    QvbResourceType ResType = QvbResourceType::None;

    [[nodiscard]] static QvbMediaDownloadPathDataResult CreateSuccessResult(std::string path,
                                                                            QvbResourceType resType);
    [[nodiscard]] static QvbMediaDownloadPathDataResult CreateFailureResult(std::string errorMessage);
};

// Media folders, relative to the persistent data folder.
struct LocalStoragePath {
    static constexpr const char* LEVEL_UNLOCKED_MEDIA_PATH = "Storage/Unlocked";
    static constexpr const char* STORAGE_PACKAGES_PATH = "Storage/Packages";
    static constexpr const char* STORAGE_PUZZLE_PATH = "Storage/Puzzles";
};

}  // namespace game
