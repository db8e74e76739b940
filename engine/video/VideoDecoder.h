// Decodes the video stream of a file or of bytes in memory, one frame ahead: the player looks at the
// next frame's time, advances to it when its time has come, and copies the current frame into a
// texture (scaled to the texture's size, as RGBA8). Used on one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

class VideoDecoder {
  public:
    // Opens and probes a path or URL (a network URL is read on the calling thread, each read limited
    // to 5 s); throws VideoException ("Cannot read file" for a file that cannot be opened,
    // "Not a playable video" for bytes that are no video).
    [[nodiscard]] static std::unique_ptr<VideoDecoder> OpenFile(const std::string& path);
    [[nodiscard]] static std::unique_ptr<VideoDecoder> OpenMemory(
        std::shared_ptr<const std::vector<std::uint8_t>> bytes, const std::string& name);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Seconds; 0 when neither the container nor the stream says.
    double length() const { return length_; }
    double frameRate() const { return frameRate_; }
    std::int64_t frameCount() const { return frameCount_; }

    // Decodes the next frame when none is waiting; false at the end of the stream. Throws
    // VideoException for a broken stream.
    bool HasNext();
    // Seconds from the start of the waiting frame (call after HasNext answered true).
    double NextTime() const { return nextTime_; }
    // The waiting frame becomes the current one.
    void Advance();
    bool HasCurrent() const { return hasCurrent_; }
    double CurrentTime() const { return currentTime_; }
    // Copies the current frame into an RGBA8 texture, rows bottom-up as the renderer samples them.
    void CopyCurrentTo(Texture2D& target);
    // Back to the first frame (nothing current, nothing waiting).
    void Rewind();

  private:
    struct Impl;
    explicit VideoDecoder(std::unique_ptr<Impl> impl);
    void Probe();

    std::unique_ptr<Impl> impl_;
    int width_ = 0;
    int height_ = 0;
    double length_ = 0;
    double frameRate_ = 0;
    std::int64_t frameCount_ = 0;
    bool hasNext_ = false;
    bool hasCurrent_ = false;
    bool ended_ = false;
    double nextTime_ = 0;
    double currentTime_ = 0;
};

}  // namespace engine
