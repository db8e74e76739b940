/*
 * Shows one picture or video at a time in a UI frame, read from a local file, a cached download or
 * an engine asset. A request takes a version number, finds its file, then decodes the picture on a
 * worker or hands the path to the VPlayer. ResetTextureToDefault is the shared turning point:
 * showing a medium begins with it, and it advances the version counters, so work still under way
 * finds itself outdated and drops its result. Code resuming after a wait must therefore compare
 * its version before it shows anything, not after. Pictures the frame read itself are held in
 * ownedTexture_ and destroyed once no longer shown.
 */
#include "game/ChapterPackages/ImageFrame.h"

#include "game/ChapterPackages/FileCacheManager.h"
#include "game/ChapterPackages/QvbMediaUtils.h"
#include "game/ChapterPackages/VPlayer.h"
#include "game/UI/Widgets/RawImageFitter.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/CpuImage.h"
#include "engine/ui/Image.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/UIEffect.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace game {

namespace {

std::string NameOf(const std::shared_ptr<engine::VideoClip>& clip) {
    return clip ? clip->RawName() : std::string();
}

// The losing side of a race: whoever completes `done` first decides the result, so this `false`
// counts only when the awaited event has not come within `seconds` of game time. `done` is taken
// by value because the coroutine runs on after its caller has moved on.
engine::Task<void> CompleteAfter(engine::CompletionSource<bool> done, int seconds) {
    co_await engine::Delay(seconds, engine::Clock::Game);
    done.TrySetResult(false);
}

// The error_code overload reports a failure as false instead of throwing. A directory or an empty
// path is no file either.
bool FileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// A local file is named by what it holds: its extension alone says video or picture, so that no
// folder ("/home/gifford") or name ("gift_2.png") turns a picture into a video.
QvbResourceType KindOfLocalFile(const std::string& path) {
    // Lower-cased first, so "clip.MP4" gives ".mp4" and is a video. The unsigned char parameter
    // matters: std::tolower is undefined for the negative values a plain char can hold.
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    static constexpr const char* kVideo[] = {".mp4", ".mov", ".webm", ".flv", ".avi", ".gif"};
    for (const char* v : kVideo)
        if (ext == v) return QvbResourceType::Video;
    // The answer for anything not listed, a file without an extension included, so callers get
    // Image or Video and nothing else. Note that ".gif" is in the video list.
    return QvbResourceType::Image;
}

// A picture read and made ready for its texture away from the main thread. Move-only: its megabytes
// are handed over to the frame, never copied on the way.
struct DecodedPicture {
    DecodedPicture() = default;
    DecodedPicture(DecodedPicture&&) = default;
    DecodedPicture& operator=(DecodedPicture&&) = default;
    DecodedPicture(const DecodedPicture&) = delete;
    DecodedPicture& operator=(const DecodedPicture&) = delete;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rows;  // RGBA8, bottom-up as the renderer samples them
    // Empty when the picture was read. Otherwise the sizes stay 0 and `rows` stays empty.
    std::string error;
};

// The picture scaled down to width x height, each pixel the average of the source pixels it covers.
void Resize(engine::CpuImage& image, int width, int height) {
    // Only shrinks: when neither side gets smaller the image is left untouched and no buffer is
    // allocated.
    if (width >= image.width && height >= image.height) return;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // The source rows are split into adjoining ranges without gaps or overlap: 5 rows scaled
        // to 2 give 0-1 and 2-4. The product is taken in 64 bits because row times height can pass
        // the int range, as 50000 * 50000 does. The max keeps at least one source row in a range,
        // so the divisor `n` below cannot be zero.
        const int sy0 = static_cast<int>(static_cast<long long>(y) * image.height / height);
        const int sy1 =
            std::max(sy0 + 1, static_cast<int>(static_cast<long long>(y + 1) * image.height / height));
        for (int x = 0; x < width; ++x) {
            const int sx0 = static_cast<int>(static_cast<long long>(x) * image.width / width);
            const int sx1 =
                std::max(sx0 + 1, static_cast<int>(static_cast<long long>(x + 1) * image.width / width));
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    const std::uint8_t* p = image.PixelAt(sx, sy);
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            const unsigned n = static_cast<unsigned>((sy1 - sy0) * (sx1 - sx0));
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * width + x) * 4];
            // Adding n / 2 rounds to the nearest value instead of down: a sum of 7 over 4 pixels
            // gives (7 + 2) / 4 = 2, where plain division would give 1.
            for (int c = 0; c < 4; ++c) o[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    // The sizes and the pixels change together, and only after the loops, which still read the old
    // ones.
    image.width = width;
    image.height = height;
    image.pixels = std::move(out);
}

// The size a picture is kept at: no larger than it takes to cover a screen of screenWidth x screenHeight
// (a frame never shows it at more pixels), nor than maxSide on either side; the proportions kept.
glm::ivec2 KeptSize(int width, int height, int screenWidth, int screenHeight, int maxSide) {
    double scale = 1;
    // The larger of the two ratios is the one that covers the screen. A 3840x2880 picture on a
    // 1920x1080 screen has ratios 0.5 and 0.375; 0.5 keeps 1920x1440, while 0.375 would leave the
    // width short. The min with 1.0 rules out enlarging, and a screen size of 0 leaves only the
    // side limit.
    if (screenWidth > 0 && screenHeight > 0)
        scale = std::min(1.0, std::max(static_cast<double>(screenWidth) / width,
                                       static_cast<double>(screenHeight) / height));
    // Applied last, so the side limit wins over covering the screen: with maxSide 960 the
    // 3840x2880 picture gets 960 / 3840 = 0.25 and is kept at 960x720.
    scale = std::min(scale, static_cast<double>(maxSide) / std::max(width, height));
    if (scale >= 1) return {width, height};
    return {std::max(1, static_cast<int>(std::ceil(width * scale))),
            std::max(1, static_cast<int>(std::ceil(height * scale)))};
}

// Worker thread: the file read, decoded, scaled to what the frame can show of it and turned bottom-up,
// so that the frame showing it only makes the texture and the renderer uploads no more than it draws.
DecodedPicture DecodePicture(const std::string& path, glm::ivec2 screen, int maxSide) {
    // Works only on its arguments and its own image, with no access to the frame, so it can run
    // beside the main thread. A failed read returns early with `error` filled in.
    DecodedPicture picture;
    std::optional<engine::CpuImage> image = engine::CpuImage::FromFile(path, &picture.error);
    if (!image) return picture;
    const glm::ivec2 kept = KeptSize(image->width, image->height, screen.x, screen.y, maxSide);
    Resize(*image, kept.x, kept.y);
    // Taken after Resize, so it is the row length of the scaled image: 4 bytes a pixel, rows
    // packed without padding.
    const std::size_t row = static_cast<std::size_t>(image->width) * 4;
    // Turns the rows in place by swapping from both ends inwards. With 5 rows, 0 and 4 then 1 and
    // 3 change places, and row 2 stays.
    for (int top = 0, bottom = image->height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image->pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                         image->pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         image->pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    picture.width = image->width;
    picture.height = image->height;
    picture.rows = std::move(image->pixels);
    return picture;
}

std::string KindName(QvbResourceType kind) {
    switch (kind) {
        case QvbResourceType::None:
            return "None";
        case QvbResourceType::Unknown:
            return "Unknown";
        case QvbResourceType::Image:
            return "Image";
        case QvbResourceType::Video:
            return "Video";
    }
    // Reached by a value outside the named kinds, which is then logged as its number.
    return std::to_string(static_cast<int>(kind));
}

}  // namespace

// Copies the settings and the component references, not the running state. ownedTexture_ is left
// out on purpose of ownership: with two owners, one frame would destroy a picture the other still
// shows. A member added to the class is copied only if it is added to this list.
ImageFrame::ImageFrame(const ImageFrame& other)
    : ComponentBase(other),
      LoadingBigBG(other.LoadingBigBG),
      MaskImage(other.MaskImage),
      CoverImage(other.CoverImage),
      BorderImage(other.BorderImage),
      imageAlignType(other.imageAlignType),
      loader(other.loader),
      autoResetTextureToDefault(other.autoResetTextureToDefault),
      textureDefault(other.textureDefault),
      autoPlayVideo(other.autoPlayVideo),
      _rawImage(other._rawImage),
      _fitter(other._fitter),
      _vPlayer(other._vPlayer) {}

engine::RawImage* ImageFrame::rawImage() const {
    return _rawImage.get();
}
void ImageFrame::SetRawImage(engine::RawImage* image) {
    _rawImage = image;
}
VPlayer* ImageFrame::vPlayer() const {
    return _vPlayer.get();
}
void ImageFrame::SetVPlayer(VPlayer* player) {
    _vPlayer = player;
}
RawImageFitter* ImageFrame::fitter() const {
    return _fitter.get();
}
void ImageFrame::SetFitter(RawImageFitter* fitter) {
    _fitter = fitter;
}

// References that are already set are kept; only the empty ones are looked up on the same object.
// A component that is not found is logged and the frame goes on without it, which is why the other
// methods test these pointers before each use.
void ImageFrame::Awake() {
    if (!_rawImage) _rawImage = GetComponent<engine::RawImage>();
    if (!_vPlayer) _vPlayer = GetComponent<VPlayer>();
    if (!_fitter) _fitter = GetComponent<RawImageFitter>();
    const std::string name = gameObject()->RawName();
    if (!_vPlayer) engine::Debug::LogError("[ImageFrame] 未找到VPlayer组件" + name, this);
    if (!_fitter) engine::Debug::LogError("[ImageFrame] 未找到RawImageFitter组件" + name, this);
    if (!_rawImage) engine::Debug::LogError("[ImageFrame] 未找到RawImage组件" + name, this);
    // Videos are shown where pictures are, unless the layout says otherwise.
    if (auto* player = _vPlayer.get(); player && !player->renderRawImage) player->renderRawImage = _rawImage;
}

void ImageFrame::OnDestroy() {
    engine::Debug::Log("[ImageFrame] OnDestroy: " + gameObject()->RawName(), this);
    // Releases the frame's own picture and advances the versions, so a load still running does not
    // show its result.
    ResetTextureToDefault();
}

// The reset comes first and applies to a null texture too: that call stops the video, outdates
// pending loads and then returns with a warning, leaving the loader as it was.
void ImageFrame::SetTexture(std::shared_ptr<engine::Texture> texture) {
    ResetTextureToDefault();
    if (!texture) {
        engine::Debug::LogWarning("[ImageFrame] 设置了空的图片", this);
        return;
    }
    HideLoader();
    engine::RawImage* raw = _rawImage.get();
    RawImageFitter* fitter = _fitter.get();
    if (raw) raw->SetTexture(std::move(texture));
    if (raw && fitter) {
        // A failure while fitting is only logged, so the new texture stays and is still aligned
        // below.
        try {
            fitter->AutoCalcAspectRatio();
        } catch (...) {
            engine::Debug::LogError(
                "[ImageFrame] 设置图片失败: " + engine::DescribeException(std::current_exception()), this);
        }
    }
    UpdateImageAlign();
}

// For pictures the frame read itself; one given to SetTexture directly is not destroyed by
// ReleaseOwnedTexture. The argument is copied into SetTexture because it is needed again for the
// ownership below. A null texture makes nothing owned, and a picture still shown stays owned.
void ImageFrame::ShowOwnedTexture(std::shared_ptr<engine::Texture> texture) {
    SetTexture(texture);
    // A picture still shown without a reset to the default goes now that the new one replaced it.
    ReleaseOwnedTexture();
    // The default picture is excluded because it outlives single media: owning it would destroy it
    // at the next change.
    if (texture && texture != textureDefault) ownedTexture_ = std::move(texture);
}

void ImageFrame::ReleaseOwnedTexture() {
    // The frame is the last holder of a picture it read itself: it goes once nothing shows it.
    engine::RawImage* raw = _rawImage.get();
    // While the RawImage still shows the picture nothing happens and it stays owned. This is the
    // case in a reset with autoResetTextureToDefault off; the second call, from ShowOwnedTexture,
    // then releases it.
    if (!ownedTexture_ || (raw && raw->textureShared() == ownedTexture_)) return;
    std::shared_ptr<engine::Texture> owned = std::move(ownedTexture_);
    if (owned == textureDefault) return;
    // A photo's pixels are megabytes: giving them back to the system takes milliseconds, which a
    // worker spends instead of the frame.
    if (auto* picture = dynamic_cast<engine::Texture2D*>(owned.get())) {
        // The pixel vector is moved, not copied, out of the texture before Destroy, so the texture
        // itself goes without its megabytes.
        auto pixels = std::make_shared<std::vector<std::uint8_t>>(std::move(picture->pixels()));
        engine::detail::RunOnWorkerThread([pixels]() mutable { pixels.reset(); });
    }
    engine::Object::Destroy(owned.get());
}

// Gives true when the clip is ready in this frame, and false when it is null, cancelled, failed or
// overtaken by a later request or reset. Exceptions from the preparation are logged here and do
// not reach the caller.
engine::Task<bool> ImageFrame::SetVideoClipAsset(std::shared_ptr<engine::VideoClip> clip,
                                                 engine::CancellationToken token) {
    if (token.IsCancellationRequested()) co_return false;
    VPlayer* player = _vPlayer.get();
    engine::VideoPlayer* decoder = player ? player->videoPlayer.get() : nullptr;
    std::shared_ptr<engine::VideoClip> current = decoder ? decoder->clip() : nullptr;
    // The same clip, already prepared, returns before the reset below, which would stop it and
    // force it to be prepared again.
    if (clip && decoder && decoder->source() == engine::VideoSource::VideoClip && current == clip &&
        decoder->isPrepared()) {
        engine::Debug::Log("[ImageFrame] 视频已经是当前设置的视频，无需更新: " + NameOf(clip), this);
        co_return true;
    }
    engine::Debug::Log("[ImageFrame] 设置了视频: " + NameOf(clip) + " - 当前视频: " + NameOf(current), this);
    ResetTextureToDefault();
    // Must follow the reset, which advances the same counter: a number taken before it would
    // already be outdated at the check after the wait.
    const int version = ++_videoClipRequestVersion;
    if (!clip || token.IsCancellationRequested()) {
        engine::Debug::LogWarning("[ImageFrame] 设置了空的视频或请求已取消", this);
        co_return false;
    }
    bool shown = false;
    try {
        // Thrown inside the try so that a frame without a player takes the same logged path as a
        // failed preparation.
        if (!player) throw engine::MissingReferenceException("The frame " + RawName() + " has no VPlayer");
        engine::Task<bool> prepare = player->PrepareVideoClip(clip, autoPlayVideo, token);
        const bool prepared = co_await prepare;
        // A reset or another clip during the wait changes the counter, and this result is then
        // dropped without touching the loader or the alignment.
        if (prepared && !token.IsCancellationRequested() && version == _videoClipRequestVersion) {
            HideLoader();
            if (RawImageFitter* fitter = _fitter.get()) fitter->AutoCalcAspectRatio();
            UpdateImageAlign();
            shown = true;
        }
    } catch (...) {
        engine::Debug::LogError(
            "[ImageFrame] 设置视频失败: " + engine::DescribeException(std::current_exception()), this);
    }
    co_return shown;
}

void ImageFrame::SetFileVideo(const std::string& videoPath) {
    // Advances the media version, so a loader has to make its version check before it calls this
    // method.
    ResetTextureToDefault();
    if (videoPath.empty()) {
        engine::Debug::LogError("[ImageFrame] 视频路径为空", this);
        HideLoader();
        return;
    }
    VPlayer* player = _vPlayer.get();
    if (!player) {
        engine::Debug::LogError("[ImageFrame] 未找到VPlayer组件" + RawName(), this);
        return;
    }
    // The callbacks stay with the player after this call, so they hold a Ref and test it instead
    // of using `this`.
    engine::Ref<ImageFrame> self(this);
    // Drops the callback of the previous video, which would otherwise run for this one with the
    // old path. Any other subscriber goes as well, so listeners have to subscribe again after a
    // new file video. Both actions are set before playback is asked for, so that an early report
    // finds them.
    player->OnVideoPreparedAction.Clear();
    player->OnVideoPreparedAction.Subscribe([self, videoPath] {
        if (ImageFrame* frame = self.get()) {
            frame->HideLoader();
            if (RawImageFitter* fitter = frame->fitter()) fitter->AutoCalcAspectRatio();
            frame->UpdateImageAlign();
            engine::Debug::Log("[ImageFrame] 视频准备完成: " + videoPath, frame);
        }
    });
    player->OnVideoErrorAction.Clear();
    player->OnVideoErrorAction.Subscribe([self, videoPath](const std::string& message) {
        engine::Debug::LogError("[ImageFrame] 视频播放失败: " + message + " - 路径: " + videoPath);
        if (ImageFrame* frame = self.get()) frame->HideLoader();
    });
    // rfind with position 0 tests only the beginning: "http" covers https as well, and any other
    // path is opened as a local file.
    if (videoPath.rfind("http", 0) == 0) {
        engine::Debug::Log("[ImageFrame] 设置了远程视频: " + videoPath, this);
        player->PlayVideoByUrl(videoPath, autoPlayVideo);
    } else {
        player->PlayVideoByLocalPath(videoPath, autoPlayVideo);
    }
}

// Destroys the texture being shown whoever supplied it, except the default, whereas a reset
// releases only pictures the frame owns. Do not call it while a texture shared with other users is
// shown.
void ImageFrame::ClearTexture() {
    if (auto* raw = _rawImage.get()) {
        std::shared_ptr<engine::Texture> shown = raw->textureShared();
        raw->SetTexture(nullptr);
        if (shown && shown != textureDefault) engine::Object::Destroy(shown.get());
    }
    ResetTextureToDefault();
}

// The order matters. The versions advance first, so running loads are outdated; the default
// replaces the picture before ReleaseOwnedTexture, which keeps one still on show. Clearing the two
// request records makes RequestPending false. With autoResetTextureToDefault off, the old picture
// stays visible until another replaces it.
void ImageFrame::ResetTextureToDefault() {
    ++_mediaRequestVersion;
    ++_videoClipRequestVersion;
    if (auto* raw = _rawImage.get(); raw && autoResetTextureToDefault) raw->SetTexture(textureDefault);
    StopVideo();
    CurrentUrlImageData.reset();
    CurrentImgPkgLocalFileData.reset();
    ReleaseOwnedTexture();
}

void ImageFrame::StopVideo() {
    VPlayer* player = _vPlayer.get();
    if (!player) return;
    player->Stop();
    // Without a clip the "already current" test in SetVideoClipAsset fails, so a stopped clip is
    // prepared afresh when it is set again.
    if (auto* decoder = player->videoPlayer.get()) decoder->SetClip(nullptr);
}

void ImageFrame::HideLoader() {
    if (auto* go = loader.get()) go->SetActive(false);
}

void ImageFrame::SetMaskImage(std::shared_ptr<engine::Sprite> sprite) {
    if (auto* image = MaskImage.get()) image->SetSprite(std::move(sprite));
}

// Also activates the image's object, even for a null sprite; SetMaskImage leaves that state alone.
void ImageFrame::SetCoverImage(std::shared_ptr<engine::Sprite> sprite) {
    if (auto* image = CoverImage.get()) {
        image->gameObject()->SetActive(true);
        image->SetSprite(std::move(sprite));
    }
}

void ImageFrame::SetBorderImage(std::shared_ptr<engine::Sprite> sprite) {
    if (auto* image = BorderImage.get()) {
        image->gameObject()->SetActive(true);
        image->SetSprite(std::move(sprite));
    }
}

engine::Task<void> ImageFrame::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (!sprite) engine::Debug::LogError("[ImageFrame] 图片Sprite为空", this);
    co_return;
}

// Three parties race for `done`: the player's report, a check made each frame, and the timeout.
// The first to complete it sets the result: true for a prepared video, false for the timeout or a
// missing player.
engine::Task<bool> ImageFrame::AwaitVideoPrepared(int timeoutSeconds) {
    engine::Ref<VPlayer> player = _vPlayer;
    if (!player) co_return false;
    // The player reports its preparation once: a video prepared before the wait began is not reported
    // again.
    if (CurrentVideoPrepared()) co_return true;
    engine::CompletionSource<bool> done;
    engine::Ref<ImageFrame> self(this);
    // A preparation reported while a newer request is on its way is the previous video's.
    engine::Delegate<void()> hook([done, self]() mutable {
        if (const ImageFrame* frame = self.get(); frame && !frame->RequestPending()) done.TrySetResult(true);
    });
    player->OnVideoPreparedAction.Subscribe(hook);
    CompleteAfter(done, timeoutSeconds).Forget();
    // The frame's own load of a video replaces the player's prepared callback, and the hook with it.
    CompleteWhenPrepared(done).BindTo(this).Forget();
    engine::Task<bool> first = done.Task();
    const bool prepared = co_await first;
    // The player may have gone during the wait, so it is fetched again. Only this wait's own hook
    // is removed; the frame's callback from SetFileVideo stays.
    if (VPlayer* p = player.get()) p->OnVideoPreparedAction.Unsubscribe(hook);
    co_return prepared;
}

bool ImageFrame::RequestPending() const {
    // Set when a picture or video is asked for, cleared by the reset that showing it begins with.
    return CurrentImgPkgLocalFileData || CurrentUrlImageData;
}

// The decoder can still report the previous video as prepared while a new medium is loading, so a
// pending request overrides it.
bool ImageFrame::CurrentVideoPrepared() const {
    return IsVideoPrepared() && !RequestPending();
}

// Runs until `done` is completed by anyone, so the timeout ends this loop too. The test comes
// after the frame wait because the caller has just made it for the current frame.
engine::Task<void> ImageFrame::CompleteWhenPrepared(engine::CompletionSource<bool> done) {
    engine::Task<bool> first = done.Task();
    while (!first.IsCompleted()) {
        co_await engine::NextFrame();
        if (CurrentVideoPrepared()) done.TrySetResult(true);
    }
}

bool ImageFrame::IsVideoPrepared() const {
    VPlayer* player = _vPlayer.get();
    engine::VideoPlayer* decoder = player ? player->videoPlayer.get() : nullptr;
    // A playing decoder counts as prepared as well.
    return decoder && (decoder->isPrepared() || decoder->isPlaying());
}

// Takes the finished action for itself: its subscribers are cleared both before the wait and after
// it, so another listener has to subscribe again afterwards. Gives false on timeout or without a
// player.
engine::Task<bool> ImageFrame::AwaitVideoFinished(int timeoutSeconds) {
    engine::Ref<VPlayer> player = _vPlayer;
    if (!player) co_return false;
    engine::CompletionSource<bool> done;
    player->OnVideoFinishedAction.Clear();
    player->OnVideoFinishedAction.Subscribe(
        [done](engine::VideoPlayer*) mutable { done.TrySetResult(true); });
    CompleteAfter(done, timeoutSeconds).Forget();
    engine::Task<bool> first = done.Task();
    const bool finished = co_await first;
    if (VPlayer* p = player.get()) p->OnVideoFinishedAction.Clear();
    co_return finished;
}

void ImageFrame::UpdateImageAlign() {
    engine::RawImage* raw = _rawImage.get();
    auto* rect = raw ? dynamic_cast<engine::RectTransform*>(raw->transform()) : nullptr;
    if (!rect) return;
    glm::vec2 point;
    switch (imageAlignType) {
        case ImageAlignType::Center:
            point = {0.5f, 0.5f};
            break;
        case ImageAlignType::Top:
            point = {0.5f, 1.0f};
            break;
        case ImageAlignType::Bottom:
            point = {0.5f, 0.0f};
            break;
        default:
            return;
    }
    // Pivot and both anchors share one point and the offset is zero, so that point of the picture
    // lies on the same point of its parent. For Top, (0.5, 1.0), the upper edges meet and a
    // picture taller than its parent runs over at the bottom. Equal anchors also keep the
    // rectangle from stretching with the parent.
    rect->SetPivot(point);
    rect->SetAnchors(point, point);
    rect->SetAnchoredPosition({0.0f, 0.0f});
}

// A local file takes precedence over a URL. An item with neither still begins a request, but
// nothing is loaded for it. The version is passed along to each later step, which compares it
// before acting.
void ImageFrame::SetImagePackItem(const ImgPackageItem& item) {
    const int version = BeginMediaRequest();
    shownItemId_ = item.Id;
    if (item.LocalFile) {
        SetLocalImagePackData(item.LocalFile, version);
    } else if (item.UrlFile) {
        SetUrlImageData(item.UrlFile, version);
    }
}

void ImageFrame::SetLocalImagePackData(std::shared_ptr<ImgPkgLocalFile> local, int version) {
    // Stored before the load starts: RequestPending reads it, and so does the delayed path, which
    // receives only the version.
    CurrentImgPkgLocalFileData = local;
    if (gameObject()->activeInHierarchy()) {
        LoadLocalImagePackData(std::move(local), version).Forget();
    } else {
        DelaySetLocalImagePackData(version).Forget();
    }
}

// Gives an inactive frame one more try after a zero-second game-clock delay. The load is dropped
// if the frame has gone, a reset cleared the record, a newer request took over, or the frame is
// still inactive.
engine::Task<void> ImageFrame::DelaySetLocalImagePackData(int version) {
    engine::Ref<ImageFrame> self(this);
    co_await engine::Delay(0, engine::Clock::Game);
    ImageFrame* frame = self.get();
    if (!frame || !frame->CurrentImgPkgLocalFileData || !frame->IsCurrentMediaRequest(version) ||
        !frame->gameObject()->activeInHierarchy())
        co_return;
    co_await frame->LoadLocalImagePackData(frame->CurrentImgPkgLocalFileData, version);
}

engine::Task<void> ImageFrame::LoadLocalImagePackData(std::shared_ptr<ImgPkgLocalFile> local, int version) {
    engine::Ref<ImageFrame> self(this);
    if (!local) {
        engine::Debug::LogError("[ImageFrame] 图片pkg数据为空", this);
        co_return;
    }
    if (!IsCurrentMediaRequest(version)) co_return;
    // A cover is a picture; the medium itself when the frame plays videos or there is no cover.
    std::string path = autoPlayVideo ? local->Path : local->Cover;
    // A cover that is empty or missing on disk falls back to the medium itself. So a frame that
    // does not play videos automatically, with an absent "a.png" and the path "b.mp4", goes down
    // the video branch below.
    if (path.empty() || !FileExists(path)) path = local->Path;
    if (path.empty()) {
        engine::Debug::LogError("[ImageFrame] 图片路径为空 ", this);
        co_return;
    }
    const QvbResourceType kind = KindOfLocalFile(path);
    if (!IsCurrentMediaRequest(version)) co_return;
    if (kind == QvbResourceType::Image) {
        engine::Task<std::shared_ptr<engine::Texture2D>> reading = LoadPictureAsync(path);
        std::shared_ptr<engine::Texture2D> texture = co_await reading;
        ImageFrame* frame = self.get();
        // A newer request, or a reset, while the picture was read: it is not shown.
        if (!frame || !frame->IsCurrentMediaRequest(version)) co_return;
        if (!texture) {
            engine::Debug::LogError("[ImageFrame] 图片加载失败: " + path, frame);
            co_return;
        }
        frame->ShowOwnedTexture(std::move(texture));
    } else if (kind == QvbResourceType::Video) {
        SetFileVideo(path);
    } else {
        engine::Debug::LogWarning("[ImageFrame] " + path + " 暂不支持图片类型: " + KindName(kind), this);
    }
    co_await engine::NextFrame();
}

void ImageFrame::SetUrlImageData(std::shared_ptr<MediaSourceUrlItem> url, int version) {
    CurrentUrlImageData = url;
    if (gameObject()->activeInHierarchy()) {
        LoadUrlImageData(std::move(url), version).Forget();
    } else {
        DelaySetUrlImageData(version).Forget();
    }
}

engine::Task<void> ImageFrame::DelaySetUrlImageData(int version) {
    engine::Ref<ImageFrame> self(this);
    co_await engine::Delay(0, engine::Clock::Game);
    ImageFrame* frame = self.get();
    if (!frame || !frame->CurrentUrlImageData || !frame->IsCurrentMediaRequest(version) ||
        !frame->gameObject()->activeInHierarchy())
        co_return;
    co_await frame->LoadUrlImageData(frame->CurrentUrlImageData, version);
}

// Only a video uses `v`; a picture, or a video whose `v` is empty, uses `l`. The task is started
// without an awaiter, so exceptions have to be caught and logged here.
engine::Task<void> ImageFrame::LoadUrlImageData(std::shared_ptr<MediaSourceUrlItem> record, int version) {
    if (!record) {
        engine::Debug::LogError("[ImageFrame] 图片Url数据为空", this);
        co_return;
    }
    if (!IsCurrentMediaRequest(version)) co_return;
    const std::string cacheId = FileCacheManager::GetCacheId(false, *record);
    const QvbResourceType kind = record->ResType();
    std::string url = kind == QvbResourceType::Video ? record->v : std::string();
    if (url.empty()) url = record->l;
    if (url.empty()) {
        engine::Debug::LogError("[ImageFrame] 图片路径为空: " + url, this);
        co_return;
    }
    try {
        engine::Task<bool> loading = LoadMediaUrl(kind, url, version, cacheId);
        co_await loading;
    } catch (...) {
        engine::Debug::LogError(
            "[ImageFrame] 加载图片失败: " + engine::DescribeException(std::current_exception()), this);
    }
}

engine::Task<void> ImageFrame::SetUrlMedia(std::string url) {
    const int version = BeginMediaRequest();
    const QvbResourceType kind = QvbMediaUtils::GetResourceType(std::optional<std::string_view>(url));
    // The empty cache id makes LoadMediaUrl derive one from the URL. Unlike LoadUrlImageData, this
    // method lets an exception through to its awaiter.
    engine::Task<bool> loading = LoadMediaUrl(kind, url, version, std::string());
    co_await loading;
}

// Finds the file in the cache or downloads it, then shows it by kind. True means the medium was
// handed to the frame, not that it could be decoded; false means a failed download, an unsupported
// kind, or a frame that is gone or has a newer request.
engine::Task<bool> ImageFrame::LoadMediaUrl(QvbResourceType kind, std::string url, int version,
                                            std::string cacheId) {
    engine::Ref<ImageFrame> self(this);
    if (cacheId.empty()) cacheId = FileCacheManager::GetUrlCacheId(url);
    FileCacheManager* cache = FileCacheManager::Instance();
    std::optional<FileCacheManager::CacheFileInfo> info = cache->GetCacheInfo(cacheId);
    // The cache remembers entries in memory, so an entry alone does not prove that its file is
    // still on disk.
    if (!info || !FileExists(info->filePath)) {
        engine::Task<std::optional<FileCacheManager::CacheFileInfo>> saving =
            cache->SaveUrlToTempCacheFile(url);
        info = co_await saving;
        if (!info) co_return false;
    }
    // The download may outlast the frame, so from here on the frame is reached through the Ref,
    // fetched anew after each wait.
    ImageFrame* frame = self.get();
    if (!frame || !FileExists(info->filePath) || !frame->IsCurrentMediaRequest(version)) co_return false;
    if (kind == QvbResourceType::Image) {
        engine::Task<std::shared_ptr<engine::Texture2D>> reading = frame->LoadPictureAsync(info->filePath);
        std::shared_ptr<engine::Texture2D> texture = co_await reading;
        frame = self.get();
        if (!frame || !frame->IsCurrentMediaRequest(version)) co_return false;
        // An unreadable file arrives as no picture: the frame warns and keeps its default.
        frame->ShowOwnedTexture(std::move(texture));
        co_return true;
    }
    if (kind == QvbResourceType::Video) {
        frame->SetFileVideo(info->filePath);
        co_return true;
    }
    engine::Debug::LogWarning("[ImageFrame] 暂不支持图片类型: " + KindName(kind), frame);
    co_return false;
}

engine::Task<std::shared_ptr<engine::Texture2D>> ImageFrame::LoadPictureAsync(std::string path) {
    const int maxSide = kMaxPictureSide;
    // The screen size is read here and passed by value, so the worker does not have to ask the
    // engine for it.
    const glm::ivec2 screen(engine::Screen::width(), engine::Screen::height());
    engine::Ref<ImageFrame> self(this);
    ++picturesReading_;
    engine::Task<DecodedPicture> decoding =
        engine::RunOnWorker([path, screen, maxSide] { return DecodePicture(path, screen, maxSide); });
    DecodedPicture picture = co_await decoding;
    // Balances the increment above, on a failed read too, as a decoding error comes back in
    // `picture.error`. If the frame has gone, its counter has gone with it.
    if (ImageFrame* frame = self.get()) --frame->picturesReading_;
    if (!picture.error.empty())
        engine::Debug::LogWarning("[ImageFrame] Cannot read the picture " + path + ": " + picture.error);
    std::shared_ptr<engine::Texture2D> texture =
        engine::Texture2D::AdoptPixels(picture.width, picture.height, std::move(picture.rows));
    if (texture) texture->SetName(path);
    co_return texture;
}

// Logs an error when the component is missing, so use it where the effect is required.
// DisableSamplingBlur does its own lookup because there a missing effect is no error.
engine::UIEffect* ImageFrame::Effect() {
    engine::RawImage* raw = _rawImage.get();
    engine::UIEffect* effect = raw ? raw->GetComponent<engine::UIEffect>() : nullptr;
    if (!effect) engine::Debug::LogError("[ImageFrame] 未找到UIEffect组件" + gameObject()->RawName(), this);
    return effect;
}

void ImageFrame::DisableSamplingBlur() {
    engine::RawImage* raw = _rawImage.get();
    if (auto* effect = raw ? raw->GetComponent<engine::UIEffect>() : nullptr) {
        effect->SetSamplingFilter(engine::UIEffect::SamplingFilter::None);
        effect->SetSamplingIntensity(0);
    }
}

// Without a VPlayer the effect is left unchanged too. The old filter and intensity are cleared
// first, then the player's blur output is switched on, and last the effect gets the new values.
engine::Task<void> ImageFrame::AnimateBlurEffectIn(float, float intensity, float samplingScale) {
    VPlayer* player = _vPlayer.get();
    if (!player) {
        engine::Debug::LogError("[ImageFrame] 未找到VPlayer组件" + gameObject()->RawName(), this);
        co_return;
    }
    DisableSamplingBlur();
    player->SetBlurOutputEnabled(true);
    if (engine::UIEffect* effect = Effect()) {
        effect->SetSamplingFilter(engine::UIEffect::SamplingFilter::FastBlur);
        effect->SetSamplingIntensity(intensity);
        effect->SetSamplingScale(samplingScale);
    }
    co_return;
}

// The counterpart of AnimateBlurEffectIn: the player's blur output goes off and the filter is
// removed, while the sampling scale is still set to the value passed in.
engine::Task<void> ImageFrame::AnimateBlurEffectOut(float, float samplingScale) {
    VPlayer* player = _vPlayer.get();
    if (!player) {
        engine::Debug::LogError("[ImageFrame] 未找到VPlayer组件" + gameObject()->RawName(), this);
        co_return;
    }
    DisableSamplingBlur();
    player->SetBlurOutputEnabled(false);
    if (engine::UIEffect* effect = Effect()) {
        effect->SetSamplingFilter(engine::UIEffect::SamplingFilter::None);
        effect->SetSamplingIntensity(0);
        effect->SetSamplingScale(samplingScale);
    }
    co_return;
}

engine::Task<void> ImageFrame::AnimateMeltOutEffect(float value, float duration) {
    engine::UIEffect* effect = Effect();
    if (!effect) co_return;
    // No time to animate over: the end value is set at once and the task completes without a wait.
    if (duration <= 0) {
        effect->SetTransitionRate(value);
        co_return;
    }
    // The tween runs over many frames and the effect can be destroyed meanwhile. Both callbacks
    // therefore go through the Ref: the getter then gives 0 and the setter does nothing.
    engine::Ref<engine::UIEffect> ref(effect);
    engine::Tween tween = engine::Tweens::To(
        effect, [ref] { return ref ? ref->transitionRate() : 0.0f; },
        [ref](const float& v) {
            if (ref) ref->SetTransitionRate(v);
        },
        value, duration);
    tween.SetEase(engine::Ease::OutQuad);
    // The task ends with the tween, so a caller can await it to run what follows the transition.
    co_await tween;
}

}  // namespace game
