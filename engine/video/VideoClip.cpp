/*
 * Makes clips by opening a decoder once to read the size, length and rates, then dropping it; each
 * later OpenDecoder call opens a fresh one on the same source. Whether bytes_ is set decides that
 * source: a file clip holds a path and null bytes, a memory clip holds bytes and an empty path.
 * Loading turns a VideoException into a log line and null, while OpenDecoder lets it through.
 */
#include "engine/video/VideoClip.h"

#include "engine/log/Debug.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoException.h"

#include <filesystem>

namespace engine {

namespace {

VideoClip::Info InfoOf(const VideoDecoder& decoder) {
    return {decoder.width(), decoder.height(), decoder.length(), decoder.frameRate(), decoder.frameCount()};
}

}  // namespace

VideoClip::VideoClip(Private, std::string name, std::string originalPath,
                     std::shared_ptr<const std::vector<std::uint8_t>> bytes, Info info)
    : Object(std::move(name)),
      originalPath_(std::move(originalPath)),
      bytes_(std::move(bytes)),
      info_(info) {}

std::shared_ptr<VideoClip> VideoClip::LoadFromFile(const std::string& path) {
    try {
        auto decoder = VideoDecoder::OpenFile(path);
        return std::make_shared<VideoClip>(Private{}, std::filesystem::path(path).stem().string(), path,
                                           nullptr, InfoOf(*decoder));
    } catch (const VideoException& e) {
        Debug::LogError(std::string("[VideoClip] ") + e.what());
        return nullptr;
    }
}

std::shared_ptr<VideoClip> VideoClip::LoadFromMemory(std::vector<std::uint8_t> bytes, std::string name) {
    // Held as shared const data, so the probe, the clip and later decoders use one buffer without
    // copying it.
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    try {
        auto decoder = VideoDecoder::OpenMemory(shared, name);
        return std::make_shared<VideoClip>(Private{}, std::move(name), std::string(), std::move(shared),
                                           InfoOf(*decoder));
    } catch (const VideoException& e) {
        Debug::LogError(std::string("[VideoClip] ") + e.what());
        return nullptr;
    }
}

std::unique_ptr<VideoDecoder> VideoClip::OpenDecoder() const {
    if (bytes_) return VideoDecoder::OpenMemory(bytes_, RawName());
    // The file is opened anew, so this can throw even though loading succeeded, for instance when
    // the file has gone since.
    return VideoDecoder::OpenFile(originalPath_);
}

}  // namespace engine
