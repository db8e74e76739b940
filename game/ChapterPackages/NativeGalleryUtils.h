// Saves a file on the device into the phone's gallery (platform/gallery): a picture by its bytes into
// the product's album, a video by its file into the product's video album, named by the UTC second,
// with a toast for the player either way. The file is read and checked on a worker thread first, and
// saved as what its bytes are: a file that is no whole picture or video is never handed to the gallery.
#pragma once

#include "game/Network/QvbResourceType.h"

#include "engine/async/Task.h"
#include "engine/json/DateTime.h"

#include <functional>
#include <string>

namespace game {

class NativeGalleryUtils {
  public:
    NativeGalleryUtils() = delete;

    static constexpr const char* ImageAlbumFallback = "Quorvel Brindles";
    static constexpr const char* VideoAlbumFallback = "Quorvel Brindles: Vantrek";

    // `done(saved)` comes once, on the main thread, false also for a file that cannot be read.
    static void DoDownloadToNativeGallery(QvbResourceType resourceType, const std::string& path,
                                          std::function<void(bool saved)> done = {});

    // The album of a kind: the product name, else the kind's fallback.
    [[nodiscard]] static std::string AlbumFor(QvbResourceType resourceType, const std::string& productName);
    // "image_yyyyMMdd_HHmmss.png" / "video_yyyyMMdd_HHmmss.mp4" of a UTC time.
    [[nodiscard]] static std::string FileNameFor(QvbResourceType resourceType, const engine::DateTime& utc);

  private:
    static engine::Task<void> Save(QvbResourceType resourceType, std::string path,
                                   std::function<void(bool)> done);
};

}  // namespace game
