// Covers of chapter videos: the quick way first (VideoThumbnailNative), else the video played in a
// hidden player whose first shown frame is written as a picture of the video's own size. Each way
// runs one extraction at a time.
#pragma once

#include "engine/async/Async.h"
#include "engine/async/Task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace engine {
class GameObject;
class Texture2D;
class VideoClip;
class VideoPlayer;
}  // namespace engine

namespace game {

class VideoCoverExtractor {
  public:
    VideoCoverExtractor() = delete;

    // A file path or URL, or a clip asset.
    using VideoSource = std::variant<std::string, std::shared_ptr<engine::VideoClip>>;

    static constexpr const char* GeneratorName = "VideoCoverGenerator";
    static constexpr float FallbackTimeoutSeconds = 2.5f;
    static constexpr int FallbackFrameDelayMs = 10;
    // A hidden player that neither prepares nor fails gives up after this much real time, so that it
    // never holds the lock for good.
    static inline double PrepareTimeoutSeconds = 10.0;
    static constexpr int MinTextureSide = 64;

    [[nodiscard]] static engine::Task<bool> ExtractCoverAsync(std::string videoPath, std::string coverPath,
                                                              int maxWidth, int maxHeight,
                                                              std::int64_t timeMs, int quality);
    [[nodiscard]] static engine::Task<bool> ExtractCoverFromClipAsync(std::shared_ptr<engine::VideoClip> clip,
                                                                      std::string coverPath,
                                                                      float frameTimeInSeconds, int quality);
    // The hidden player: `timeout` (seconds, real time) counts from the preparation on, and the
    // checks for a shown frame are `frameDelay` milliseconds of real time apart.
    [[nodiscard]] static engine::Task<bool> ExtractCoverWithVideoPlayer(VideoSource videoSource,
                                                                        std::string coverPath, bool usePng,
                                                                        float frameTimeInSeconds, int quality,
                                                                        float timeout, int frameDelay);

    // The texture the hidden player draws into: RGBA8, the video's size, each side at least 64.
    [[nodiscard]] static std::shared_ptr<engine::Texture2D> SetupRenderTexture(engine::VideoPlayer* player);
    // PNG, or JPEG at `quality`, written by temporary file and rename; false when nothing was written.
    [[nodiscard]] static engine::Task<bool> SaveRenderTextureToFile(std::shared_ptr<engine::Texture2D> rt,
                                                                    std::string filePath, int quality,
                                                                    bool usePng);
    // Stops the player and takes its target away, drops the texture and destroys the object; each
    // only when there.
    static void Cleanup(engine::VideoPlayer* player, std::shared_ptr<engine::Texture2D>& rt,
                        engine::GameObject* gameObject);

    // "file://" and the absolute path, percent-encoded; a text with a scheme stays as it is.
    [[nodiscard]] static std::string ToAbsoluteUri(const std::string& pathOrUrl);

  private:
    struct Extraction;
    static void Finish(const std::shared_ptr<Extraction>& job, bool result);
    static engine::Task<void> WaitForFrame(std::shared_ptr<Extraction> job);
    static engine::Task<void> LimitPreparation(std::shared_ptr<Extraction> job);

    static inline engine::AsyncLock _videoCoverGenerateSemaphore;
};

}  // namespace game
