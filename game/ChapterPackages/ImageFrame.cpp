#include "game/ChapterPackages/ImageFrame.h"

#include "game/ChapterPackages/VPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

#include <filesystem>
#include <system_error>

namespace game {

namespace {

std::string NameOf(const std::shared_ptr<engine::VideoClip>& clip) {
    return clip ? clip->RawName() : std::string();
}

engine::Task<void> CompleteAfter(engine::CompletionSource<bool> done, int seconds) {
    co_await engine::Delay(seconds, engine::Clock::Game);
    done.TrySetResult(false);
}

}  // namespace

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

void ImageFrame::Awake() {
    if (!_rawImage) _rawImage = GetComponent<engine::RawImage>();
    if (!_vPlayer) _vPlayer = GetComponent<VPlayer>();
    if (!_vPlayer) engine::Debug::LogError("[ImageFrame] 未找到VPlayer组件" + RawName(), this);
    if (!_rawImage) engine::Debug::LogError("[ImageFrame] 未找到RawImage组件" + RawName(), this);
    // Videos are shown where pictures are, unless the layout says otherwise.
    if (auto* player = _vPlayer.get(); player && !player->renderRawImage) player->renderRawImage = _rawImage;
}

void ImageFrame::OnDestroy() {
    engine::Debug::Log("[ImageFrame] OnDestroy: " + gameObject()->RawName(), this);
    ResetTextureToDefault();
}

void ImageFrame::SetTexture(std::shared_ptr<engine::Texture> texture) {
    ResetTextureToDefault();
    if (!texture) {
        engine::Debug::LogWarning("[ImageFrame] 设置了空的图片", this);
        return;
    }
    HideLoader();
    if (auto* raw = _rawImage.get()) raw->SetTexture(std::move(texture));
    UpdateImageAlign();
}

engine::Task<bool> ImageFrame::SetVideoClipAsset(std::shared_ptr<engine::VideoClip> clip,
                                                 engine::CancellationToken token) {
    if (token.IsCancellationRequested()) co_return false;
    VPlayer* player = _vPlayer.get();
    engine::VideoPlayer* decoder = player ? player->videoPlayer.get() : nullptr;
    std::shared_ptr<engine::VideoClip> current = decoder ? decoder->clip() : nullptr;
    if (clip && decoder && decoder->source() == engine::VideoSource::VideoClip && current == clip &&
        decoder->isPrepared()) {
        engine::Debug::Log("[ImageFrame] 视频已经是当前设置的视频，无需更新: " + NameOf(clip), this);
        co_return true;
    }
    engine::Debug::Log("[ImageFrame] 设置了视频: " + NameOf(clip) + " - 当前视频: " + NameOf(current), this);
    ResetTextureToDefault();
    const int version = ++_videoClipRequestVersion;
    if (!clip || token.IsCancellationRequested()) {
        engine::Debug::LogWarning("[ImageFrame] 设置了空的视频或请求已取消", this);
        co_return false;
    }
    bool shown = false;
    try {
        if (!player) throw engine::MissingReferenceException("The frame " + RawName() + " has no VPlayer");
        engine::Task<bool> prepare = player->PrepareVideoClip(clip, autoPlayVideo, token);
        const bool prepared = co_await prepare;
        if (prepared && !token.IsCancellationRequested() && version == _videoClipRequestVersion) {
            HideLoader();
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
    engine::Ref<ImageFrame> self(this);
    player->OnVideoPreparedAction.Clear();
    player->OnVideoPreparedAction.Subscribe([self, videoPath] {
        if (ImageFrame* frame = self.get()) {
            frame->HideLoader();
            frame->UpdateImageAlign();
            engine::Debug::Log("[ImageFrame] 视频准备完成: " + videoPath, frame);
        }
    });
    player->OnVideoErrorAction.Clear();
    player->OnVideoErrorAction.Subscribe([self, videoPath](const std::string& message) {
        engine::Debug::LogError("[ImageFrame] 视频播放失败: " + message + " - 路径: " + videoPath);
        if (ImageFrame* frame = self.get()) frame->HideLoader();
    });
    if (videoPath.rfind("http", 0) == 0) {
        engine::Debug::Log("[ImageFrame] 设置了远程视频: " + videoPath, this);
        player->PlayVideoByUrl(videoPath, autoPlayVideo);
    } else {
        player->PlayVideoByLocalPath(videoPath, autoPlayVideo);
    }
}

void ImageFrame::ClearTexture() {
    if (auto* raw = _rawImage.get()) {
        std::shared_ptr<engine::Texture> shown = raw->textureShared();
        raw->SetTexture(nullptr);
        if (shown && shown != textureDefault) engine::Object::Destroy(shown.get());
    }
    ResetTextureToDefault();
}

void ImageFrame::ResetTextureToDefault() {
    ++_mediaRequestVersion;
    ++_videoClipRequestVersion;
    if (auto* raw = _rawImage.get(); raw && autoResetTextureToDefault) raw->SetTexture(textureDefault);
    StopVideo();
    CurrentUrlImageData.reset();
    CurrentImgPkgLocalFileData.reset();
}

void ImageFrame::StopVideo() {
    VPlayer* player = _vPlayer.get();
    if (!player) return;
    player->Stop();
    if (auto* decoder = player->videoPlayer.get()) decoder->SetClip(nullptr);
}

void ImageFrame::HideLoader() {
    if (auto* go = loader.get()) go->SetActive(false);
}

void ImageFrame::SetMaskImage(std::shared_ptr<engine::Sprite> sprite) {
    if (auto* image = MaskImage.get()) image->SetSprite(std::move(sprite));
}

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

engine::Task<bool> ImageFrame::AwaitVideoPrepared(int timeoutSeconds) {
    engine::Ref<VPlayer> player = _vPlayer;
    if (!player) co_return false;
    engine::CompletionSource<bool> done;
    engine::Delegate<void()> hook([done]() mutable { done.TrySetResult(true); });
    player->OnVideoPreparedAction.Subscribe(hook);
    CompleteAfter(done, timeoutSeconds).Forget();
    engine::Task<bool> first = done.Task();
    const bool prepared = co_await first;
    if (VPlayer* p = player.get()) p->OnVideoPreparedAction.Unsubscribe(hook);
    co_return prepared;
}

bool ImageFrame::IsVideoPrepared() const {
    VPlayer* player = _vPlayer.get();
    engine::VideoPlayer* decoder = player ? player->videoPlayer.get() : nullptr;
    return decoder && (decoder->isPrepared() || decoder->isPlaying());
}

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
    rect->SetPivot(point);
    rect->SetAnchors(point, point);
    rect->SetAnchoredPosition({0.0f, 0.0f});
}

void ImageFrame::SetImagePackItem(const ImgPackageItem& item) {
    shownItemId_ = item.Id;
    const ImgPkgLocalFile* local = item.LocalFile.get();
    if (!local) return;
    const bool video = local->_resType && *local->_resType == QvbResourceType::Video;
    const std::string& picture = video || local->Path.empty() ? local->Cover : local->Path;
    if (picture.empty()) return;
    std::error_code error;
    if (!std::filesystem::is_regular_file(picture, error)) return;
    auto texture = engine::Texture2D::LoadFromFile(picture);
    if (!texture) return;
    SetTexture(texture);
    if (auto* raw = _rawImage.get()) raw->SetColor(engine::Color::white());
}

}  // namespace game
