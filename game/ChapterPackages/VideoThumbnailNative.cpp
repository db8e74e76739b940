/*
 * Makes a cover picture from one frame of a local video. TryGenerateCoverAsync checks the paths,
 * prepares the folder and waits for the permit, then lets GrabCoverBytes decode and encode on a
 * worker. The worker's Grab brings back either bytes to save through LocalStorage or a failure
 * text to log. The permit is held through decoding and saving, so two generations never overlap in
 * either step.
 */
#include "game/ChapterPackages/VideoThumbnailNative.h"

#include "game/Network/NetworkService.h"

#include "engine/log/Debug.h"
#include "engine/resources/ImageEncoding.h"
#include "engine/video/VideoDecoder.h"

#include <fmt/format.h>

#include <cctype>
#include <exception>
#include <filesystem>
#include <system_error>
#include <typeinfo>

namespace fs = std::filesystem;

namespace game {

namespace {

constexpr const char* kLog = "[VideoThumbnailNative] ";

// The error_code overload turns a failed query into false instead of an exception; a folder is not
// a file here either.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// Only the extension decides, in any letter case: "a/Cover.JPG" gives ".jpg" and so JPEG, while
// "cover.webp" or a name without extension gives PNG.
bool WantsJpeg(const std::string& coverPath) {
    std::string ext = fs::path(coverPath).extension().string();
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence the cast to unsigned char first.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".jpg" || ext == ".jpeg";
}

// What the worker hands back: the bytes, or the failure described.
struct Grab {
    std::vector<std::uint8_t> bytes;
    // Empty means that nothing was thrown; the caller tests this before it looks at the bytes.
    std::string failure;
};

}  // namespace

std::vector<std::uint8_t> VideoThumbnailNative::GrabCoverBytes(const std::string& videoPath,
                                                               const std::string& coverPath, int maxWidth,
                                                               int maxHeight, std::int64_t timeMs,
                                                               int quality) {
    std::unique_ptr<engine::VideoDecoder> decoder = engine::VideoDecoder::OpenLocalFile(videoPath);
    // Dividing as double keeps the fraction of a second: 1500 ms becomes 1.5, where integer
    // division would give 1.
    engine::CpuImage frame = decoder->GrabFrame(static_cast<double>(timeMs) / 1000.0, maxWidth, maxHeight);
    return WantsJpeg(coverPath) ? engine::EncodeJpeg(frame, quality) : engine::EncodePng(frame);
}

engine::Task<bool> VideoThumbnailNative::TryGenerateCoverAsync(std::string videoPath, std::string coverPath,
                                                               int maxWidth, int maxHeight,
                                                               std::int64_t timeMs, int quality) {
    if (videoPath.empty() || coverPath.empty() || !IsFile(videoPath)) co_return false;
    bool result = false;
    try {
        const fs::path folder = fs::path(coverPath).parent_path();
        // A bare file name has an empty parent path and needs no folder. A folder that cannot be
        // made throws, which ends in the catch below.
        if (!folder.empty()) fs::create_directories(folder);
        engine::Task<engine::AsyncLock::Scope> locking = AndroidGenerateSemaphore.LockAsync();
        engine::AsyncLock::Scope permit = co_await locking;

        // The lambda copies the strings, so the worker shares none with this coroutine, which
        // still needs both paths for saving and logging.
        auto work = [videoPath, coverPath, maxWidth, maxHeight, timeMs, quality]() -> Grab {
            engine::Debug::Log(
                fmt::format("{}尝试生成封面(后台线程): videoPath={}, coverPath={}, maxWidth={}, "
                            "maxHeight={}, quality={}, "
                            "timeMs={}",
                            kLog, videoPath, coverPath, maxWidth, maxHeight, quality, timeMs));
            Grab grab;
            try {
                grab.bytes = GrabCoverBytes(videoPath, coverPath, maxWidth, maxHeight, timeMs, quality);
            } catch (const std::exception& e) {
                // Caught on the worker and carried back as text, so a decoder failure is logged
                // with its exception type and the flow still reaches the release of the permit.
                grab.failure = fmt::format("{}: {}", typeid(e).name(), e.what());
            }
            return grab;
        };
        engine::Task<Grab> grabbing = engine::RunOnWorker(std::move(work));
        Grab grab = co_await grabbing;
        if (!grab.failure.empty()) {
            engine::Debug::LogError(fmt::format("{}调用异常: {}", kLog, grab.failure));
        } else {
            bool ok = false;
            // Without bytes nothing is written and ok stays false, which leads to the last warning
            // below.
            if (!grab.bytes.empty()) {
                engine::Task<bool> saving =
                    NetworkService::LocalStorage::SaveBinaryData(coverPath, std::move(grab.bytes));
                ok = co_await saving;
            }
            // Looked up again after saving, because success needs both the writer's answer and a
            // file in place; a file left from earlier does not count while ok is false.
            const bool exists = IsFile(coverPath);
            engine::Debug::Log(fmt::format("{}返回: ok={}, coverPath 文件存在={}", kLog, ok, exists));
            if (ok && exists) {
                engine::Debug::Log(std::string(kLog) + "生成成功: " + coverPath);
                result = true;
            } else if (ok) {
                engine::Debug::LogWarning(std::string(kLog) + "返回 true 但文件不存在: " + coverPath);
            } else {
                engine::Debug::LogWarning(std::string(kLog) + "返回 false, 生成失败");
            }
        }
        permit.Release();
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(
            fmt::format("{}Native thumbnail generation failed: {}, path={}", kLog, e.what(), videoPath));
        co_return false;
    }
    co_return result;
}

}  // namespace game
