// The phone's gallery, as the desktop stands in for it: a picture (given as bytes) or a video (given as
// a file) is copied into a named album under a given file name, on a worker thread, and the answer
// (success, saved path) comes back on the main thread. Albums are folders of the pictures folder
// (XDG_PICTURES_DIR of the user's user-dirs.dirs, else ~/Pictures); a headless run keeps them under
// <data dir>/Gallery. A file already there is never overwritten: " (1)", " (2)", ... go before the
// extension. ZEPHRIN_GALLERY_FAIL=1 (or SetFailing) makes every save fail.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class GalleryService {
  public:
    GalleryService() = delete;

    using Done = std::function<void(bool success, const std::string& savedPath)>;

    static void SaveImage(std::vector<std::uint8_t> bytes, const std::string& album, const std::string& name,
                          Done done);
    static void SaveVideo(const std::string& path, const std::string& album, const std::string& name,
                          Done done);

    // Where the albums lie in this run.
    [[nodiscard]] static std::string PicturesFolder();
    // The desktop's pictures folder: XDG_PICTURES_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config
    // without it), "$HOME" expanded; else ~/Pictures.
    [[nodiscard]] static std::string DesktopPicturesFolder();
    // "/" and control characters become "_"; a name of dots alone or nothing becomes "_".
    [[nodiscard]] static std::string SafeName(const std::string& name);

    static void SetFailing(bool failing);
    [[nodiscard]] static bool Failing();
    // Saves answered since the start or the last reset, and the setting read again.
    [[nodiscard]] static int SaveCount();
    static void Reset();
};

}  // namespace platform
