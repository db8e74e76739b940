#include "game/ChapterPackages/NativeGalleryUtils.h"

#include "game/Config/ConfigurationManager.h"
#include "game/UI/ToastsManager.h"

#include "platform/gallery/GalleryService.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace game {

std::string NativeGalleryUtils::AlbumFor(QvbResourceType resourceType, const std::string& productName) {
    if (!productName.empty()) return productName;
    return resourceType == QvbResourceType::Video ? VideoAlbumFallback : ImageAlbumFallback;
}

std::string NativeGalleryUtils::FileNameFor(QvbResourceType resourceType, const engine::DateTime& utc) {
    const std::string stamp = utc.ToString("yyyyMMdd_HHmmss");
    return resourceType == QvbResourceType::Video ? "video_" + stamp + ".mp4" : "image_" + stamp + ".png";
}

void NativeGalleryUtils::DoDownloadToNativeGallery(QvbResourceType resourceType, const std::string& path,
                                                   std::function<void(bool)> done) {
    auto answer = [done](bool saved) {
        if (done) done(saved);
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::runtime_error("cannot read " + path);
    if (bytes.empty()) {
        ToastsManager::ShowError("Failed to read image file!");
        return answer(false);
    }
    const engine::DateTime now = engine::DateTime::UtcNow();
    const std::string album = AlbumFor(resourceType, ConfigurationManager::ProductName);
    const std::string name = FileNameFor(resourceType, now);
    switch (resourceType) {
        case QvbResourceType::Image:
            platform::GalleryService::SaveImage(
                std::move(bytes), album, name, [answer](bool ok, const std::string&) {
                    if (ok)
                        ToastsManager::ShowSuccess("Image saved to native gallery!");
                    else
                        ToastsManager::ShowError("Failed to save image to gallery!");
                    answer(ok);
                });
            return;
        case QvbResourceType::Video:
            platform::GalleryService::SaveVideo(path, album, name, [answer](bool ok, const std::string&) {
                if (ok)
                    ToastsManager::ShowSuccess("Video saved to native gallery!");
                else
                    ToastsManager::ShowError("Failed to save video to gallery!");
                answer(ok);
            });
            return;
        default:
            ToastsManager::ShowError(fmt::format("Unsupported resource type: {0}",
                                                 resourceType == QvbResourceType::None ? "None" : "Unknown"));
            return answer(false);
    }
}

}  // namespace game
