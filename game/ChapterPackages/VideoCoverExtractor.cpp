/*
 * Saves one frame of a video as a picture file. A video file goes to `VideoThumbnailNative` first;
 * if that fails, and for clip assets from the start, a temporary game object with a video player
 * renders the frame. Such a run lives in a shared `Extraction`: the player's callbacks and two
 * coroutines, one limiting the preparation and one waiting for the frame, work on it at the same
 * time. Whichever ends the run calls `Finish`, where the first result counts, the player is
 * cleaned up and the waiting caller resumes.
 */
#include "game/ChapterPackages/VideoCoverExtractor.h"

#include "game/ChapterPackages/VideoThumbnailNative.h"
#include "game/Network/NetworkService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/resources/ImageEncoding.h"
#include "engine/object/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/CpuImage.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace game {

namespace {

constexpr const char* kLog = "[VideoCoverExtractor] ";

// With the error code a failed lookup counts as "no file" instead of throwing; a folder gives
// false too.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

// One hidden-player extraction, from its start to its finish.
struct VideoCoverExtractor::Extraction {
    float frameTime = 0;
    // Seconds of real time left for the first frame to appear. `WaitForFrame` counts it down, so
    // the time spent preparing is not taken from it.
    double remaining = 0;
    int frameDelayMs = 0;
    std::string coverPath;
    int quality = 0;
    bool usePng = true;
    // Set by the first prepare callback; it keeps a second one from starting another wait and
    // tells `LimitPreparation` that its limit no longer matters.
    bool prepared = false;
    // Set once, in `Finish`. Code that resumes after a wait checks it, because the run may have
    // ended in the meantime.
    bool finished = false;
    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<engine::VideoPlayer> player;
    std::shared_ptr<engine::Texture2D> renderTexture;
    engine::CompletionSource<bool> done;
};

std::string VideoCoverExtractor::ToAbsoluteUri(const std::string& pathOrUrl) {
    if (pathOrUrl.find("://") != std::string::npos) return pathOrUrl;
    std::error_code ec;
    fs::path absolute = fs::absolute(pathOrUrl, ec);
    const std::string path = (ec ? fs::path(pathOrUrl) : absolute).lexically_normal().string();
    std::string uri = "file://";
    for (char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || std::strchr("/-._~", c) != nullptr)
            uri += c;
        else
            uri += fmt::format("%{:02X}", u);
    }
    return uri;
}

// Only a local file passes the check below; a remote address ends with false. True means that a
// cover was written, by either of the two ways.
engine::Task<bool> VideoCoverExtractor::ExtractCoverAsync(std::string videoPath, std::string coverPath,
                                                          int maxWidth, int maxHeight, std::int64_t timeMs,
                                                          int quality) {
    if (videoPath.empty() || coverPath.empty()) {
        engine::Debug::LogWarning(std::string(kLog) + "Video path or cover path is null or empty.");
        co_return false;
    }
    if (!IsFile(videoPath)) {
        engine::Debug::LogWarning(std::string(kLog) + "Video file does not exist: " + videoPath);
        co_return false;
    }
    engine::Task<bool> native = VideoThumbnailNative::TryGenerateCoverAsync(videoPath, coverPath, maxWidth,
                                                                            maxHeight, timeMs, quality);
    if (co_await native) {
        engine::Debug::Log(std::string(kLog) + "Native method successfully generated cover: " + coverPath);
        co_return true;
    }
    engine::Debug::LogWarning(std::string(kLog) + "Native method failed to generate cover for: " + videoPath +
                              ". Falling back to VideoPlayer.");
    // The fallback keeps the video's own size: the bounds are not passed on.
    engine::Task<bool> fallback = ExtractCoverWithVideoPlayer(VideoSource(videoPath), coverPath, true,
                                                              static_cast<float>(timeMs) / 1000.0f, quality,
                                                              FallbackTimeoutSeconds, FallbackFrameDelayMs);
    co_return co_await fallback;
}

engine::Task<bool> VideoCoverExtractor::ExtractCoverFromClipAsync(std::shared_ptr<engine::VideoClip> clip,
                                                                  std::string coverPath,
                                                                  float frameTimeInSeconds, int quality) {
    if (!clip || coverPath.empty()) {
        engine::Debug::LogWarning(std::string(kLog) + "VideoClip or cover path is null or empty.");
        co_return false;
    }
    engine::Task<bool> extracting =
        ExtractCoverWithVideoPlayer(VideoSource(std::move(clip)), coverPath, true, frameTimeInSeconds,
                                    quality, FallbackTimeoutSeconds, FallbackFrameDelayMs);
    co_return co_await extracting;
}

engine::Task<bool> VideoCoverExtractor::ExtractCoverWithVideoPlayer(VideoSource videoSource,
                                                                    std::string coverPath, bool usePng,
                                                                    float frameTimeInSeconds, int quality,
                                                                    float timeout, int frameDelay) {
    engine::Task<engine::AsyncLock::Scope> locking = _videoCoverGenerateSemaphore.LockAsync();
    // The permit lives in the coroutine's frame until the result is known, and `Finish` cleans up
    // before it gives the result. So a run that waited for the lock starts after this one's player
    // was cleaned up.
    engine::AsyncLock::Scope permit = co_await locking;
    auto job = std::make_shared<Extraction>();
    job->frameTime = frameTimeInSeconds;
    job->remaining = timeout;
    job->frameDelayMs = frameDelay;
    job->coverPath = coverPath;
    job->quality = quality;
    job->usePng = usePng;
    try {
        engine::GameObject* go = engine::GameObject::Create(GeneratorName);
        engine::Object::DontDestroyOnLoad(go);
        job->gameObject = go;
        auto* player = go->AddComponent<engine::VideoPlayer>();
        job->player = player;
        if (const auto* clip = std::get_if<std::shared_ptr<engine::VideoClip>>(&videoSource)) {
            player->SetSource(engine::VideoSource::VideoClip);
            player->SetClip(*clip);
        } else {
            player->SetSource(engine::VideoSource::Url);
            player->SetUrl(ToAbsoluteUri(std::get<std::string>(videoSource)));
        }
        // The callbacks hold the run weakly, so the player's handlers do not keep it alive.
        // `LimitPreparation` may still hold it after the end, which is why they check `finished`
        // as well.
        std::weak_ptr<Extraction> weak = job;
        player->prepareCompleted += [weak](engine::VideoPlayer* source) {
            auto self = weak.lock();
            if (!self || self->finished || self->prepared) return;
            self->prepared = true;
            // The size is known only now that the video is prepared. The target is set before
            // `Play`, so that the frame is drawn into it.
            self->renderTexture = SetupRenderTexture(source);
            source->SetTargetTexture(self->renderTexture);
            source->SetTime(self->frameTime);
            source->Play();
            WaitForFrame(self).Forget();
        };
        player->errorReceived += [weak](engine::VideoPlayer*, const std::string& message) {
            auto self = weak.lock();
            if (!self || self->finished) return;
            engine::Debug::LogWarning(std::string(kLog) + "VideoPlayer error: " + message);
            Finish(self, false);
        };
        // Called after both handlers are attached, so neither a completion nor an error can be
        // missed.
        player->Prepare();
        LimitPreparation(job).Forget();
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string(kLog) + "Exception: " + e.what());
        // The result is already set when the wait below begins, so a failed start returns false at
        // once.
        Finish(job, false);
    }
    engine::Task<bool> waiting = job->done.Task();
    const bool result = co_await waiting;
    co_return result;
}

// Limits the preparation only: without it, a video that reports neither success nor an error would
// hold the lock for good. Once prepared, `remaining` takes over as the limit.
engine::Task<void> VideoCoverExtractor::LimitPreparation(std::shared_ptr<Extraction> job) {
    auto wait = engine::Delay(PrepareTimeoutSeconds, engine::Clock::Realtime);
    co_await wait;
    if (job->prepared || job->finished) co_return;
    engine::Debug::LogWarning(fmt::format("{}VideoPlayer did not prepare within {} s: {}", kLog,
                                          PrepareTimeoutSeconds, job->coverPath));
    Finish(job, false);
}

engine::Task<void> VideoCoverExtractor::WaitForFrame(std::shared_ptr<Extraction> job) {
    auto first = engine::NextFrame();
    co_await first;
    double last = engine::Time::realtimeSinceStartup();
    // Asks for the player afresh each time, since it can be destroyed during the pauses between
    // the checks.
    auto shown = [&job] {
        engine::VideoPlayer* player = job->player.get();
        return player && player->frame() >= 0 && player->texture();
    };
    while (!job->finished && job->remaining > 0 && !shown()) {
        const double now = engine::Time::realtimeSinceStartup();
        // Subtracts the time really passed and not the planned pause: if a pause of 100 ms takes
        // 250 ms, 0.25 s are used up.
        job->remaining -= now - last;
        last = now;
        auto pause = engine::Delay(job->frameDelayMs / 1000.0, engine::Clock::Realtime);
        co_await pause;
    }
    if (job->finished) co_return;
    engine::VideoPlayer* player = job->player.get();
    // Running out of time does not fail the run by itself; what counts here is whether the player
    // has a texture to save.
    if (!player || !player->texture()) {
        Finish(job, false);
        co_return;
    }
    auto endOfFrame = engine::EndOfFrame();
    co_await endOfFrame;
    // Checked again, as an error callback may have ended the run and dropped the texture during
    // the wait.
    if (job->finished) co_return;
    // The texture is passed as a shared pointer by value, so it outlives a `Finish` that clears
    // the run's own pointer while the file is being written.
    engine::Task<bool> saving =
        SaveRenderTextureToFile(job->renderTexture ? job->renderTexture : player->texture(), job->coverPath,
                                job->quality, job->usePng);
    const bool saved = co_await saving;
    Finish(job, saved);
}

void VideoCoverExtractor::Finish(const std::shared_ptr<Extraction>& job, bool result) {
    if (job->finished) return;
    // Set before the cleanup, so a callback raised while the player stops cannot enter a second
    // time. The result comes last because it lets the waiting caller go on and release the lock.
    job->finished = true;
    Cleanup(job->player.get(), job->renderTexture, job->gameObject.get());
    job->done.TrySetResult(result);
}

// A missing player or a side of 0 is raised to `MinTextureSide`, so the texture never gets an
// empty side.
std::shared_ptr<engine::Texture2D> VideoCoverExtractor::SetupRenderTexture(engine::VideoPlayer* player) {
    const int width = std::max(player ? player->width() : 0, MinTextureSide);
    const int height = std::max(player ? player->height() : 0, MinTextureSide);
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    texture->SetName("VideoCoverGenerator target");
    return texture;
}

engine::Task<bool> VideoCoverExtractor::SaveRenderTextureToFile(std::shared_ptr<engine::Texture2D> rt,
                                                                std::string filePath, int quality,
                                                                bool usePng) {
    std::vector<std::uint8_t> bytes;
    try {
        if (!rt || rt->format() != engine::TextureFormat::RGBA8) throw std::runtime_error("no RGBA texture");
        // The texture's rows run bottom-up, a picture file's top-down.
        engine::CpuImage image;
        image.width = rt->width();
        image.height = rt->height();
        // Four bytes per pixel, as the format check above admits RGBA8 only. Widening before the
        // multiplication keeps the sizes of large pictures from overflowing an `int`.
        const std::size_t row = static_cast<std::size_t>(image.width) * 4;
        image.pixels.resize(row * image.height);
        const std::vector<std::uint8_t>& pixels = rt->pixels();
        // Row y comes from row height - 1 - y: with a height of 3, rows 0, 1, 2 are filled from 2,
        // 1, 0.
        for (int y = 0; y < image.height; ++y)
            std::memcpy(image.pixels.data() + row * y, pixels.data() + row * (image.height - 1 - y), row);
        bytes = usePng ? engine::EncodePng(image) : engine::EncodeJpeg(image, quality);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(fmt::format("{}Failed to save: {}", kLog, e.what()));
        co_return false;
    }
    // An encoder that returns no bytes counts as a failure, and no empty picture file is written.
    if (bytes.empty()) co_return false;
    engine::Task<bool> saving = NetworkService::LocalStorage::SaveBinaryData(filePath, std::move(bytes));
    const bool saved = co_await saving;
    if (!saved) engine::Debug::LogWarning(fmt::format("{}Failed to save: {}", kLog, filePath));
    co_return saved;
}

// Each part may be absent, as a run can fail before its player or texture exists. The texture is
// passed by reference, so the run's own pointer is cleared, after the player has let go of its
// target.
void VideoCoverExtractor::Cleanup(engine::VideoPlayer* player, std::shared_ptr<engine::Texture2D>& rt,
                                  engine::GameObject* gameObject) {
    if (player && !player->IsDestroyed()) {
        player->Stop();
        player->SetTargetTexture(nullptr);
    }
    rt.reset();
    if (gameObject && !gameObject->IsDestroyed()) engine::Object::Destroy(gameObject);
}

}  // namespace game
