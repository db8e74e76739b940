// The quick way to a video's cover: the first frame at the asked time decoded on a worker thread by
// the engine's decoder (local files only), scaled into the bounds with its aspect kept and written as
// a picture. One generation at a time; the file is written by temporary file and rename.
#pragma once

#include "engine/async/Async.h"
#include "engine/async/Task.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class VideoThumbnailNative {
  public:
    VideoThumbnailNative() = delete;

    // One permit: further generations wait in turn.
    static inline engine::AsyncLock AndroidGenerateSemaphore;

    // True once a cover of the video is at `coverPath`: PNG, or JPEG at `quality` when the path ends in
    // ".jpg" or ".jpeg". False, without a line, for an empty path or a missing video.
    [[nodiscard]] static engine::Task<bool> TryGenerateCoverAsync(std::string videoPath,
                                                                  std::string coverPath, int maxWidth,
                                                                  int maxHeight, std::int64_t timeMs,
                                                                  int quality);

    // The picture file's bytes; runs on any thread and touches no engine object. Throws what the
    // decoder throws.
    [[nodiscard]] static std::vector<std::uint8_t> GrabCoverBytes(const std::string& videoPath,
                                                                  const std::string& coverPath, int maxWidth,
                                                                  int maxHeight, std::int64_t timeMs,
                                                                  int quality);
};

}  // namespace game
