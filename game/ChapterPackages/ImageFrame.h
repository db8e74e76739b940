// The media frame every screen shows one photo or video through: a texture or a video clip on one raw
// image, the video played by the VPlayer on the same object. Only the newest request of a frame is
// shown: every request and every reset moves a version counter on, and a load whose version is no
// longer current drops its result.
#pragma once

#include "game/ChapterPackages/ImgPackageItem.h"
#include "game/Network/MediaSourceUrlItem.h"

#include "engine/async/Async.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Image;
class RawImage;
class Sprite;
class Texture;
class Texture2D;
class UIEffect;
class VideoClip;
}  // namespace engine

namespace game {

class RawImageFitter;
class VPlayer;

enum class ImageAlignType : std::int32_t { Manual = -1, Center = 0, Top = 1, Bottom = 2, RightCenter = 3 };

class ImageFrame : public engine::ComponentBase<ImageFrame> {
  public:
    // The longest side of a picture the frame shows; larger ones are scaled down as they are read (as
    // are those larger than it takes to cover the screen).
    static constexpr int kMaxPictureSide = 4096;

    ImageFrame() = default;
    // A copy takes the settings; its request counters start over.
    ImageFrame(const ImageFrame& other);

    // ---- settings (made by the screens' layouts) ----
    // Offered to the views; the frame itself does not use it.
    std::shared_ptr<engine::Texture> LoadingBigBG;
    engine::Ref<engine::Image> MaskImage;
    engine::Ref<engine::Image> CoverImage;
    engine::Ref<engine::Image> BorderImage;
    ImageAlignType imageAlignType = ImageAlignType::Manual;
    // The loading indicator's object; the frame only hides it.
    engine::Ref<engine::GameObject> loader;
    bool autoResetTextureToDefault = true;
    std::shared_ptr<engine::Texture> textureDefault;
    bool autoPlayVideo = false;
    bool AutoPlayVideo() const { return autoPlayVideo; }
    void SetAutoPlayVideo(bool value) { autoPlayVideo = value; }

    // Empty: the raw image and the VPlayer on the same object, taken when the frame wakes.
    engine::RawImage* rawImage() const;
    void SetRawImage(engine::RawImage* image);
    VPlayer* vPlayer() const;
    void SetVPlayer(VPlayer* player);
    RawImageFitter* fitter() const;
    void SetFitter(RawImageFitter* fitter);

    // ---- state ----
    std::shared_ptr<ImgPkgLocalFile> CurrentImgPkgLocalFileData;
    std::shared_ptr<MediaSourceUrlItem> CurrentUrlImageData;

    // Shows a picture the caller already has; an absent one warns and leaves the default. The frame
    // is the last owner of what it showed: a replaced picture is destroyed (never the default one).
    void SetTexture(std::shared_ptr<engine::Texture> texture);
    // True when the clip is prepared and shown (at once, without a reset, when it already is); false
    // for a cancelled token, an absent clip, a newer request or a failed preparation.
    [[nodiscard]] engine::Task<bool> SetVideoClipAsset(std::shared_ptr<engine::VideoClip> clip,
                                                       engine::CancellationToken token = {});
    // Plays a video file, or streams a URL starting with "http".
    void SetFileVideo(const std::string& videoPath);
    void ClearVideoClipAsset() { ResetTextureToDefault(); }
    // Destroys the shown texture (unless it is the default one), then resets.
    void ClearTexture();
    void ResetTextureToDefault();
    void StopVideo();
    void HideLoader();
    void SetMaskImage(std::shared_ptr<engine::Sprite> sprite);
    void SetCoverImage(std::shared_ptr<engine::Sprite> sprite);
    void SetBorderImage(std::shared_ptr<engine::Sprite> sprite);
    // Changes nothing; an absent sprite is logged.
    engine::Task<void> SetSprite(std::shared_ptr<engine::Sprite> sprite);
    // Cards whose picture is locked call it; there is nothing to show for them.
    void SetDefaultBg() {}
    // Shows a chapter resource: its local files when the item has them (no URL fall-back then), else
    // its URL through the media file cache. Only the newest request is shown; an inactive frame
    // starts the load one update step later, and only if it is active and still current by then.
    void SetImagePackItem(const ImgPackageItem& item);
    // Shows the medium of a URL (a video by ".mp4") through the file cache; the caller awaits it.
    [[nodiscard]] engine::Task<void> SetUrlMedia(std::string url);
    // True when the medium was shown; false for a missing download or a newer request. Exceptions
    // reach the caller.
    [[nodiscard]] engine::Task<bool> LoadMediaUrl(QvbResourceType kind, std::string url, int version,
                                                  std::string cacheId);

    // Blur on (the video renders small) or off at once; the durations are not used.
    [[nodiscard]] engine::Task<void> AnimateBlurEffectIn(float duration, float intensity,
                                                         float samplingScale);
    [[nodiscard]] engine::Task<void> AnimateBlurEffectOut(float duration, float samplingScale);
    void DisableSamplingBlur();
    // Moves the melt transition to `value` (at once for a duration of 0 or less).
    [[nodiscard]] engine::Task<void> AnimateMeltOutEffect(float value, float duration);
    [[nodiscard]] const std::string& ShownItemId() const { return shownItemId_; }

    // A picture file is being read for the frame (on a worker thread).
    [[nodiscard]] bool IsReadingPicture() const { return picturesReading_ > 0; }
    // True when the video becomes prepared before `timeoutSeconds` of game time pass; at once when the
    // video of the frame's last request is prepared already.
    [[nodiscard]] engine::Task<bool> AwaitVideoPrepared(int timeoutSeconds);
    bool IsVideoPrepared() const;
    // True when the video reaches its end before `timeoutSeconds` of game time pass.
    [[nodiscard]] engine::Task<bool> AwaitVideoFinished(int timeoutSeconds);

    void UpdateImageAlign();
    int BeginMediaRequest() { return ++_mediaRequestVersion; }
    bool IsCurrentMediaRequest(int version) const { return version == _mediaRequestVersion; }
    int mediaRequestVersion() const { return _mediaRequestVersion; }
    int videoClipRequestVersion() const { return _videoClipRequestVersion; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void SetLocalImagePackData(std::shared_ptr<ImgPkgLocalFile> local, int version);
    void SetUrlImageData(std::shared_ptr<MediaSourceUrlItem> url, int version);
    engine::Task<void> DelaySetLocalImagePackData(int version);
    engine::Task<void> DelaySetUrlImageData(int version);
    engine::Task<void> LoadLocalImagePackData(std::shared_ptr<ImgPkgLocalFile> local, int version);
    engine::Task<void> LoadUrlImageData(std::shared_ptr<MediaSourceUrlItem> url, int version);
    engine::UIEffect* Effect();
    // Reads a picture file on a worker thread (decoded, scaled to cover the screen at most and within
    // kMaxPictureSide, turned for the renderer) and makes its texture on the main thread; null when it
    // cannot be read.
    engine::Task<std::shared_ptr<engine::Texture2D>> LoadPictureAsync(std::string path);
    // A picture or video request is still on its way (its load has not shown it yet).
    [[nodiscard]] bool RequestPending() const;
    // The video is prepared and no later picture or video request is still on its way.
    [[nodiscard]] bool CurrentVideoPrepared() const;
    engine::Task<void> CompleteWhenPrepared(engine::CompletionSource<bool> done);
    // Shows a picture this frame read itself; it then owns it until the next is shown.
    void ShowOwnedTexture(std::shared_ptr<engine::Texture> texture);
    void ReleaseOwnedTexture();

    engine::Ref<engine::RawImage> _rawImage;
    engine::Ref<RawImageFitter> _fitter;
    engine::Ref<VPlayer> _vPlayer;
    std::int32_t _mediaRequestVersion = 0;
    std::int32_t _videoClipRequestVersion = 0;
    std::string shownItemId_;
    std::shared_ptr<engine::Texture> ownedTexture_;
    int picturesReading_ = 0;
};

}  // namespace game
