// Writes an MPEG-4 video file from RGB frames, the same bytes for the same frames on every run
// (bit-exact coding, one thread): the sample media and the video tests' clips are made with it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

struct VideoEncoderOptions {
    int width = 64;
    int height = 48;
    int fps = 10;
    // MPEG-4's fixed quantiser, 1 (finest) to 31; flat colours come back close to what was written at 2.
    int quantiser = 4;
    // A key frame every this many frames; 0: one a second.
    int keyFrameInterval = 0;
};

class VideoEncoder {
  public:
    // Creates `path` (the container follows its extension: .mp4, .mov, .mkv ...). Throws
    // VideoException when the file, the container or the encoder cannot be set up.
    VideoEncoder(const std::string& path, const VideoEncoderOptions& options);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // One frame: width * height RGB24 pixels, rows top-down. Throws VideoException on a frame of the
    // wrong size or a failed write.
    void WriteFrame(std::span<const std::uint8_t> rgb);
    // Flushes the encoder and writes the container's index; the file is whole once it returns. Called by
    // the destructor when not called before (errors then go unreported).
    void Finish();

    int framesWritten() const { return frames_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int frames_ = 0;
};

}  // namespace engine
