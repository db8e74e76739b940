// A video as content: its bytes (or the file it names) with the size, length and frame rate read by
// probing it. Clips are shared by every player that plays them; each player decodes on its own.
#pragma once

#include "engine/object/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class VideoDecoder;

class VideoClip : public Object {
    struct Private {};

  public:
    struct Info {
        int width = 0;
        int height = 0;
        double length = 0;
        double frameRate = 0;
        std::int64_t frameCount = 0;
    };
    VideoClip(Private, std::string name, std::string originalPath,
              std::shared_ptr<const std::vector<std::uint8_t>> bytes, Info info);

    // Probes a file; the clip reads it again whenever a player opens it. Null, with an error line,
    // when the file is missing or no video. Named after the file's stem.
    [[nodiscard]] static std::shared_ptr<VideoClip> LoadFromFile(const std::string& path);
    // The same over bytes in memory (a resource, a downloaded bundle), which the clip keeps.
    [[nodiscard]] static std::shared_ptr<VideoClip> LoadFromMemory(std::vector<std::uint8_t> bytes,
                                                                   std::string name);

    int width() const { return info_.width; }
    int height() const { return info_.height; }
    // Seconds.
    double length() const { return info_.length; }
    double frameRate() const { return info_.frameRate; }
    std::int64_t frameCount() const { return info_.frameCount; }
    // The file a clip loaded from a file reads; empty for a clip in memory.
    const std::string& originalPath() const { return originalPath_; }

    // A decoder of its own over the clip; throws VideoException when it cannot be opened.
    [[nodiscard]] std::unique_ptr<VideoDecoder> OpenDecoder() const;

  private:
    std::string originalPath_;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    Info info_;
};

}  // namespace engine
