// Plays one video into a raw image of the UI (a remote URL, a local file or a video clip asset) through
// the engine's video player on the same object. Callbacks of older requests are ignored by request id,
// a local file the decoder could not read is tried again in its other form, a clip that does not
// prepare in time gives up, and the output texture is sized from the video (smaller for a blurred
// background) and reused while the size stays.
#pragma once

#include "engine/async/Async.h"
#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/object/Ref.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class RawImage;
class Texture2D;
class VideoClip;
class VideoPlayer;
}  // namespace engine

namespace game {

class VPlayer : public engine::ComponentBase<VPlayer> {
  public:
    static constexpr int MaxLocalRetryCount = 2;
    // Real time.
    static constexpr double VideoClipPrepareTimeout = 15.0;

    VPlayer() = default;
    // A copy takes the settings; requests, callbacks and the output texture stay with the original.
    VPlayer(const VPlayer& other);

    // ---- settings ----
    engine::Ref<engine::RawImage> renderRawImage;
    // Empty: the one on the same object, taken when the component wakes.
    engine::Ref<engine::VideoPlayer> videoPlayer;
    bool blurOutputEnabled = false;
    float blurResolutionScale = 0.25f;
    int minimumBlurDimension = 16;

    // ---- the owner's callbacks ----
    engine::Event<> OnVideoPreparedAction;
    engine::Event<const std::string&> OnVideoErrorAction;
    engine::Event<engine::VideoPlayer*> OnVideoFinishedAction;

    // A remote URL, a "file://" URI or a local path.
    void PlayVideoByUrl(const std::string& url, bool autoPlay);
    void PlayVideoByLocalPath(const std::string& path, bool autoPlay);
    // True when that clip is prepared in the decoder for this request; false for an absent clip, a
    // cancelled token, a newer request, a decoder error or after VideoClipPrepareTimeout.
    [[nodiscard]] engine::Task<bool> PrepareVideoClip(std::shared_ptr<engine::VideoClip> clip, bool autoPlay,
                                                      engine::CancellationToken token);
    void Play();
    void Pause();
    void Resume();
    void Stop();
    void SetBlurOutputEnabled(bool enabled);

    // The output side for a video side `d`.
    int GetOutputDimension(int d) const;
    // A rooted path, or the local path of a "file://" URI.
    static bool TryGetLocalFilePath(const std::string& url, std::string& path);
    static bool IsSameUrl(const std::string& a, const std::string& b);

    const std::shared_ptr<engine::Texture2D>& renderTexture() const { return _renderTexture; }
    int requestId() const { return _requestId; }
    const std::shared_ptr<engine::VideoClip>& expectedClip() const { return _expectedClip; }
    const std::string& currentPrepareUrl() const { return _currentPrepareUrl; }

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void StopInternal(bool releaseRt);
    void CancelClipPrepareRequest();
    void CompleteClipPrepare(bool result);
    void OnVideoPrepared(engine::VideoPlayer* source);
    void OnVideoError(engine::VideoPlayer* source, const std::string& message);
    void OnLoopPointReached(engine::VideoPlayer* source);
    void EnsureRenderTexture();
    void ReleaseRenderTextureDelay();
    void ReleaseCurrentRenderTexture();
    bool ShouldRetryLocalReadError(const std::string& message) const;
    std::string GetPrepareUrlForAttempt(int attempt) const;
    static bool CanRead(const std::string& path);
    void HideLoader();
    void PlayLocalClip();
    void RaiseError(const std::string& message);
    void Subscribe(bool on);

    bool _autoPlayAfterPrepare = true;
    std::shared_ptr<engine::Texture2D> _renderTexture;
    int _requestId = 0;
    std::string _currentUrl;
    std::string _currentPrepareUrl;
    int _localRetryCount = 0;
    bool _isCurrentRequestLocalFile = false;
    std::string _currentLocalFilePath;
    std::optional<engine::CompletionSource<bool>> _clipPrepareCompletionSource;
    std::shared_ptr<engine::VideoClip> _expectedClip;
    engine::CancellationToken _clipPrepareToken;
    int _clipPrepareRequestId = 0;
    bool hasBeenPausedWhenDisabled = false;
    bool subscribed_ = false;
};

}  // namespace game
