/*
 * Runs one save as a coroutine that reads the file on a worker, judges the result after the await
 * and passes the content to the platform gallery. DoDownloadToNativeGallery starts Save and
 * forgets it, so the outcome reaches the caller through the callback alone. The checks run in a
 * fixed order: unreadable, empty, unsupported request, content that fails the check. Only after
 * them is the kind taken from the content, and the album and file name are chosen from that kind.
 */
#include "game/ChapterPackages/NativeGalleryUtils.h"

#include "game/Config/ConfigurationManager.h"
#include "game/Network/MediaContentCheck.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "platform/gallery/GalleryService.h"

#include "engine/async/Async.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace game {

std::string NativeGalleryUtils::AlbumFor(QvbResourceType resourceType, const std::string& productName) {
    if (!productName.empty()) return productName;
    return resourceType == QvbResourceType::Video ? VideoAlbumFallback : ImageAlbumFallback;
}

// Any kind other than Video takes the picture form here and in AlbumFor, so Save settles the kind
// before it calls either.
std::string NativeGalleryUtils::FileNameFor(QvbResourceType resourceType, const engine::DateTime& utc) {
    const std::string stamp = utc.ToString("yyyyMMdd_HHmmss");
    return resourceType == QvbResourceType::Video ? "video_" + stamp + ".mp4" : "image_" + stamp + ".png";
}

void NativeGalleryUtils::DoDownloadToNativeGallery(QvbResourceType resourceType, const std::string& path,
                                                   std::function<void(bool)> done) {
    Save(resourceType, path, std::move(done)).Forget();
}

// Path and callback are taken by value because the coroutine goes on after the caller's own
// arguments may be gone.
engine::Task<void> NativeGalleryUtils::Save(QvbResourceType resourceType, std::string path,
                                            std::function<void(bool)> done) {
    // Holds its own copy of the callback, and the gallery callbacks copy it again, since they may
    // run after this coroutine has ended. An empty callback is allowed.
    auto answer = [done](bool saved) {
        if (done) done(saved);
    };
    struct Read {
        std::string error;  // the file cannot be read
        bool empty = false;
        MediaCheckResult check;
        std::vector<std::uint8_t> bytes;  // a picture's, for the gallery
    };
    engine::Task<Read> reading = engine::RunOnWorker([path] {
        Read read;
        std::error_code ec;
        // The error_code form reports a missing file as text in the result rather than as an
        // exception from the worker.
        const auto size = std::filesystem::file_size(path, ec);
        if (ec) {
            read.error = "cannot read " + path + ": " + ec.message();
            return read;
        }
        read.empty = size == 0;
        // An empty file stops here, before the content check, so that it gets its own message
        // below.
        if (read.empty) return read;
        read.check = MediaContentCheck::CheckFile(path);
        // Only a picture is loaded into memory, because SaveImage takes bytes; SaveVideo takes the
        // path, so a long video is not read in whole here.
        if (read.check.ok && read.check.kind == QvbResourceType::Image) {
            std::ifstream in(path, std::ios::binary);
            read.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (in.bad()) read.error = "cannot read " + path;
        }
        return read;
    });
    Read read = co_await reading;
    if (!read.error.empty()) {
        engine::Debug::LogError("[NativeGalleryUtils] " + read.error);
        answer(false);
        co_return;
    }
    if (read.empty) {
        ToastsManager::ShowError("Failed to read image file!");
        answer(false);
        co_return;
    }
    // The requested kind serves as a gate and picks the failure text of the content check; it does
    // not decide how the file is stored.
    if (resourceType != QvbResourceType::Image && resourceType != QvbResourceType::Video) {
        ToastsManager::ShowError(fmt::format("Unsupported resource type: {0}",
                                             resourceType == QvbResourceType::None ? "None" : "Unknown"));
        answer(false);
        co_return;
    }
    if (!read.check.ok) {
        // An error page kept as "3.png" must not reach the gallery as a picture.
        engine::Debug::LogError(
            fmt::format("[NativeGalleryUtils] Not saved: {} is {}", path, read.check.reason));
        ToastsManager::ShowError(resourceType == QvbResourceType::Video ? "Failed to save video to gallery!"
                                                                        : "Failed to save image to gallery!");
        answer(false);
        co_return;
    }
    // Saved as what the bytes are, so the gallery's file has the extension of its content.
    resourceType = read.check.kind;
    const engine::DateTime now = engine::DateTime::UtcNow();
    const std::string album = AlbumFor(resourceType, ConfigurationManager::ProductName);
    const std::string name = FileNameFor(resourceType, now);
    if (resourceType == QvbResourceType::Image) {
        // The bytes are moved out, so read.bytes must not be used after this call.
        platform::GalleryService::SaveImage(
            std::move(read.bytes), album, name, [answer](bool ok, const std::string&) {
                if (ok)
                    ToastsManager::ShowSuccess("Image saved to native gallery!");
                else
                    ToastsManager::ShowError("Failed to save image to gallery!");
                answer(ok);
            });
        co_return;
    }
    platform::GalleryService::SaveVideo(path, album, name, [answer](bool ok, const std::string&) {
        if (ok)
            ToastsManager::ShowSuccess("Video saved to native gallery!");
        else
            ToastsManager::ShowError("Failed to save video to gallery!");
        answer(ok);
    });
}

}  // namespace game
