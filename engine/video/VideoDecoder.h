// Decodes the video stream of a file or of bytes in memory, one frame ahead: the player looks at the
// next frame's time, advances to it when its time has come, and copies the current frame into a
// texture (scaled to the texture's size, as RGBA8). Used on one thread at a time.
#pragma once

#include "engine/resources/CpuImage.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Texture2D;

// How a name given to the decoder is read: a file name (or a "file://" URI) from disk, an "http://" or
// "https://" address from the network (https checks the peer against the system's authorities); any
// other scheme is refused.
enum class VideoSourceProtocol { File, Http, Https, Refused };

class VideoDecoder {
  public:
    // Opens and probes a path or URL on the calling thread (a network URL's reads are each limited to
    // 5 s, so a player opens one on a worker); throws VideoException ("Cannot read file" for a file that cannot be opened,
    // "Not a playable video" for bytes that are no video, "Not a playable video …: protocol not
    // allowed" for a refused scheme).
    [[nodiscard]] static std::unique_ptr<VideoDecoder> OpenFile(const std::string& path);
    // The same, given up as soon as `cancelled` turns true (the library polls it during every blocking
    // read, then and later): for an open on another thread that its requester may abandon.
    [[nodiscard]] static std::unique_ptr<VideoDecoder> OpenFile(const std::string& path,
                                                                std::shared_ptr<const std::atomic<bool>> cancelled);
    // Opens a file on this machine only: FFmpeg may use its "file" protocol and no other, so neither a
    // URL nor a playlist inside the file reaches out. Throws as OpenFile does.
    [[nodiscard]] static std::unique_ptr<VideoDecoder> OpenLocalFile(const std::string& path);
    [[nodiscard]] static VideoSourceProtocol ProtocolOf(std::string_view name);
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

    // The frame shown at `seconds` (the last one starting at or before it; the first for 0 or less),
    // scaled into maxWidth x maxHeight with its aspect kept and never enlarged (a bound of 0 or less
    // leaves that side free), rows top-down. Throws VideoException when no frame decodes.
    [[nodiscard]] CpuImage GrabFrame(double seconds, int maxWidth, int maxHeight);
    // The size GrabFrame gives a video of width x height: at least 1 x 1.
    [[nodiscard]] static std::pair<int, int> FitInside(int width, int height, int maxWidth, int maxHeight);

  private:
    struct Impl;
    explicit VideoDecoder(std::unique_ptr<Impl> impl);
    static std::unique_ptr<VideoDecoder> Open(const std::string& path, bool localOnly,
                                              std::shared_ptr<const std::atomic<bool>> cancelled);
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
