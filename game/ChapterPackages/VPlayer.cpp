/*
 * Drives the engine's video player for one video at a time and shows its output in a raw image. A
 * request moves `_requestId`, ends a waiting clip preparation, notes what it expects and then
 * calls the decoder's `Prepare`; the rest happens in the decoder's callbacks. These first compare
 * the decoder's source with the expected address or clip, because a callback of a replaced request
 * can still arrive. An accepted preparation sizes the texture, plays or pauses, and then tells the
 * listeners. Expectations must therefore be stored before the decoder is started, and the
 * callbacks work only between `Awake` and `OnDestroy`.
 */
#include "game/ChapterPackages/VPlayer.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/Network/MediaUrlPolicy.h"

#include "engine/log/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoException.h"
#include "engine/video/VideoPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace game {

namespace {

// The sizes are compared first because this form of `std::equal` would read past the end of a
// shorter `b`. The casts are needed as `std::tolower` is undefined for negative values, which the
// bytes of non-ASCII text can be.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool ContainsIgnoreCase(const std::string& text, const std::string& part) {
    auto it = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
    return it != text.end();
}

// -1 marks a character that is no hex digit; `PercentDecode` relies on it to recognise a broken
// escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the escapes of a URI path: "a%20b" gives "a b". A '%' without two hex digits after it is
// kept as it stands, so "100%" comes back unchanged, and '+' is not turned into a space.
std::string PercentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "/tmp/a b.mp4" -> "file:///tmp/a%20b.mp4".
std::string FileUri(const std::string& path) {
    // Escapes byte by byte, so a character of several UTF-8 bytes becomes several escapes, and
    // `PercentDecode` gives the same bytes back. Slashes stay, as they separate the folders.
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri;
}

}  // namespace

// Members not named here start from their defaults. In particular `subscribed_` is false and
// `_renderTexture` empty, so the copy subscribes in its own `Awake` and never destroys the
// original's texture.
VPlayer::VPlayer(const VPlayer& other)
    : ComponentBase(other),
      renderRawImage(other.renderRawImage),
      videoPlayer(other.videoPlayer),
      blurOutputEnabled(other.blurOutputEnabled),
      blurResolutionScale(other.blurResolutionScale),
      minimumBlurDimension(other.minimumBlurDimension) {}

// ---- requests ----

void VPlayer::PlayVideoByUrl(const std::string& url, bool autoPlay) {
    // Refused before the request id moves, so a video already playing carries on.
    if (url.empty()) {
        engine::Debug::LogError("[VPlayer] 视频URL为空", this);
        RaiseError("视频URL为空");
        return;
    }
    // The id moves first, so a preparation this cancels sees that a newer request came.
    const int id = ++_requestId;
    CancelClipPrepareRequest();
    _autoPlayAfterPrepare = autoPlay;
    _currentUrl = url;
    _localRetryCount = 0;
    _isCurrentRequestLocalFile = TryGetLocalFilePath(url, _currentLocalFilePath);
    _currentPrepareUrl = GetPrepareUrlForAttempt(0);
    engine::Debug::Log(
        fmt::format("[VPlayer] PlayVideoByUrl start, requestId={0}, rawUrl={1}, finalUrl={2}, "
                    "prepareUrl={3}, isLocal={4}",
                    id, url, _currentUrl, _currentPrepareUrl, _isCurrentRequestLocalFile));
    // The texture is not released here, since `EnsureRenderTexture` takes it again if the next
    // video has the same output size.
    StopInternal(false);
    engine::VideoPlayer* decoder = videoPlayer.get();
    if (!decoder) {
        engine::Debug::LogError("[VPlayer] PlayVideoByUrl 播放视频组件videoPlayer为空  URL: " + url, this);
        return;
    }
    // An address the policy refuses is thrown into the catch below, so the owner hears of it
    // through `OnVideoErrorAction`, just as of an exception from the decoder.
    try {
        // Plain http streams only from where the media downloads may fetch too.
        if (engine::VideoDecoder::ProtocolOf(_currentPrepareUrl) == engine::VideoSourceProtocol::Http &&
            !MediaUrlPolicy::IsAllowedMediaUrl(_currentPrepareUrl))
            throw engine::VideoException("Not a playable video " + _currentPrepareUrl +
                                         ": protocol not allowed");
        decoder->SetSource(engine::VideoSource::Url);
        decoder->SetUrl(_currentPrepareUrl);
        decoder->Prepare();
    } catch (...) {
        auto e = std::current_exception();
        engine::Debug::LogError(fmt::format("[VPlayer] 准备视频时发生同步异常: {0} - URL: {1}",
                                            engine::DescribeException(e), url),
                                this);
        RaiseError(engine::DescribeException(e));
    }
}

void VPlayer::PlayVideoByLocalPath(const std::string& path, bool autoPlay) {
    if (path.empty()) {
        engine::Debug::LogError("[VPlayer] 本地视频路径为空", this);
        RaiseError("本地视频路径为空");
        return;
    }
    PlayVideoByUrl(path, autoPlay);
}

// Starts the clip and then waits on a completion source that the decoder's callbacks, a newer
// request, the token or the timeout can complete. The first of them decides, as later
// `TrySetResult` calls have no effect.
engine::Task<bool> VPlayer::PrepareVideoClip(std::shared_ptr<engine::VideoClip> clip, bool autoPlay,
                                             engine::CancellationToken token) {
    engine::VideoPlayer* decoder = videoPlayer.get();
    // Leaves before the request id moves, so a call that cannot start does not disturb the running
    // request.
    if (!clip || !decoder || token.IsCancellationRequested()) co_return false;
    const int id = ++_requestId;
    CancelClipPrepareRequest();
    engine::CompletionSource<bool> completion;
    // All of this is stored before `Prepare`, because `OnVideoPrepared` accepts a clip only when
    // the expected clip, the request id and the token agree. The empty addresses make late
    // callbacks of an earlier URL fail their comparison.
    _clipPrepareCompletionSource = completion;
    _clipPrepareRequestId = id;
    _clipPrepareToken = token;
    _expectedClip = clip;
    _currentUrl.clear();
    _currentPrepareUrl.clear();
    _autoPlayAfterPrepare = autoPlay;

    StopInternal(false);
    try {
        decoder->SetSource(engine::VideoSource::VideoClip);
        decoder->SetClip(clip);
        decoder->Prepare();
    } catch (...) {
        engine::Debug::LogError(fmt::format("[VPlayer] 准备 VideoClip 时发生同步异常: {0}",
                                            engine::DescribeException(std::current_exception())),
                                this);
        completion.TrySetResult(false);
    }

    bool prepared = false;
    {
        // Linked to the caller's token, so a cancellation and the timeout both end the wait
        // through the one hook. The realtime clock lets the limit run out even while game time
        // stands still.
        auto timer = engine::CancellationTokenSource::CreateLinked({token});
        timer->CancelAfter(VideoClipPrepareTimeout, engine::Clock::Realtime);
        auto hook = timer->Token().Register([completion]() mutable { completion.TrySetResult(false); });
        engine::Task<bool> wait = completion.Task();
        prepared = co_await wait;
        // A newer request may have stored its own source by now. Comparing the shared states makes
        // sure that only this call's source is cleared; dropping the other would leave its caller
        // waiting until the timeout.
        if (_clipPrepareCompletionSource &&
            _clipPrepareCompletionSource->Task().state() == completion.Task().state())
            _clipPrepareCompletionSource.reset();
    }

    decoder = videoPlayer.get();
    if (prepared) {
        // A true completion says no more than that a callback accepted the clip. The caller is
        // told true only if the decoder still holds this clip, prepared, and no other request
        // came.
        co_return !token.IsCancellationRequested() && _requestId == id && decoder &&
            decoder->source() == engine::VideoSource::VideoClip && decoder->clip() == clip &&
            decoder->isPrepared();
    }
    // Cleans up only while this is still the latest request; otherwise the steps below would
    // cancel and stop the newer one. Clearing the expected clip also makes `OnVideoPrepared`
    // ignore a preparation that finishes after the timeout.
    if (!token.IsCancellationRequested() && _requestId == id) {
        engine::Debug::LogWarning("[VPlayer] VideoClip 准备超时或失败: " + clip->RawName(), this);
        CancelClipPrepareRequest();
        StopInternal(false);
    }
    co_return false;
}

void VPlayer::Play() {
    if (auto* decoder = videoPlayer.get()) {
        try {
            decoder->Play();
        } catch (...) {
            engine::Debug::LogError(
                fmt::format("[VPlayer] Play error: {0}", engine::DescribeException(std::current_exception())),
                this);
        }
    }
}

// Does nothing unless the decoder is playing, so `OnDisable` and `OnVideoPrepared` can call it in
// any state.
void VPlayer::Pause() {
    auto* decoder = videoPlayer.get();
    if (!decoder || !decoder->isPlaying()) return;
    try {
        decoder->Pause();
    } catch (...) {
        engine::Debug::LogError(
            fmt::format("[VPlayer] Pause error: {0}", engine::DescribeException(std::current_exception())),
            this);
    }
}

// Continues a paused video only; unlike `Play`, it does not start one that was stopped.
void VPlayer::Resume() {
    auto* decoder = videoPlayer.get();
    if (!decoder || !decoder->isPaused()) return;
    try {
        decoder->Play();
    } catch (...) {
        engine::Debug::LogError(
            fmt::format("[VPlayer] Resume error: {0}", engine::DescribeException(std::current_exception())),
            this);
    }
}

// Moving the id makes `OnLoopPointReached` see a stop made by its listener. With the addresses and
// the expected clip cleared, a preparation that completes later matches nothing and is ignored.
void VPlayer::Stop() {
    ++_requestId;
    CancelClipPrepareRequest();
    _currentUrl.clear();
    _currentPrepareUrl.clear();
    StopInternal(true);
}

void VPlayer::SetBlurOutputEnabled(bool enabled) {
    if (enabled == blurOutputEnabled) return;
    blurOutputEnabled = enabled;
    auto* decoder = videoPlayer.get();
    // Before the video's size is known there is nothing to resize; `OnVideoPrepared` then makes
    // the texture with the new setting.
    if (decoder && decoder->width() != 0 && decoder->height() != 0) EnsureRenderTexture();
}

// ---- internal steps ----

void VPlayer::StopInternal(bool releaseRt) {
    if (releaseRt) ReleaseRenderTextureDelay();
    if (auto* decoder = videoPlayer.get()) {
        try {
            decoder->Stop();
        } catch (...) {
            engine::Debug::LogError(
                fmt::format("[VPlayer] Stop error: {0}", engine::DescribeException(std::current_exception())),
                this);
        }
    }
}

// The fields are cleared before the completion, because completing resumes `PrepareVideoClip` at
// once and that can call back into this method. The nested call then finds nothing left to cancel.
void VPlayer::CancelClipPrepareRequest() {
    _expectedClip.reset();
    _clipPrepareToken = {};
    _clipPrepareRequestId = 0;
    CompleteClipPrepare(false);
}

// Does nothing when no preparation waits, so callers need not check, and a second completion for
// the same request is harmless.
void VPlayer::CompleteClipPrepare(bool result) {
    if (!_clipPrepareCompletionSource) return;
    // Taken out first: completing resumes the waiting preparation at once.
    engine::CompletionSource<bool> pending = *_clipPrepareCompletionSource;
    _clipPrepareCompletionSource.reset();
    pending.TrySetResult(result);
}

void VPlayer::OnVideoPrepared(engine::VideoPlayer* source) {
    const bool clipSource = source->source() == engine::VideoSource::VideoClip;
    // Compared through `IsSameUrl`, as the decoder may report a local file as a path while the
    // request holds its URI, or the other way round.
    if (!clipSource && !IsSameUrl(source->url(), _currentPrepareUrl)) {
        engine::Debug::LogWarning("[VPlayer] 忽略旧 prepareCompleted 回调 - callbackUrl: " + source->url() +
                                      ", currentPrepareUrl: " + _currentPrepareUrl,
                                  this);
        return;
    }
    if (clipSource && (!_expectedClip || source->clip() != _expectedClip ||
                       _clipPrepareRequestId != _requestId || _clipPrepareToken.IsCancellationRequested())) {
        engine::Debug::LogWarning("[VPlayer] 忽略旧 VideoClip prepareCompleted 回调", this);
        return;
    }
    // Without a size no output texture can be made, so a waiting clip preparation ends with false.
    if (!source->isPrepared() || source->width() == 0 || source->height() == 0) {
        CompleteClipPrepare(false);
        return;
    }
    engine::Debug::Log(fmt::format("[VPlayer] 视频准备完成 - URL: {0} - 分辨率: {1}x{2}", source->url(),
                                   source->width(), source->height()),
                       this);
    // The texture is set as the decoder's target before playback starts, so the first frames
    // already have somewhere to go.
    EnsureRenderTexture();
    if (_autoPlayAfterPrepare)
        Play();
    else
        Pause();
    try {
        OnVideoPreparedAction.Raise();
    } catch (...) {
        engine::Debug::LogException(std::current_exception());
    }
    // Comes last because it resumes the caller of `PrepareVideoClip` at once: by then the texture
    // is in place, play or pause was called and the listeners have run.
    if (clipSource) CompleteClipPrepare(true);
}

void VPlayer::OnVideoError(engine::VideoPlayer* source, const std::string& message) {
    if (source->source() == engine::VideoSource::VideoClip) {
        if (_expectedClip && source->clip() == _expectedClip && _clipPrepareRequestId == _requestId) {
            engine::Debug::LogError(
                "[VPlayer] VideoClip 播放错误: " + message + " - clip: " + _expectedClip->RawName(), this);
            // Ends the waiting preparation with false before the listeners hear of the error, so a
            // new request made by a listener is not cancelled by this one.
            CancelClipPrepareRequest();
            HideLoader();
            RaiseError(message);
        } else {
            engine::Debug::LogWarning("[VPlayer] 忽略旧 VideoClip errorReceived 回调 - message: " + message,
                                      this);
        }
        return;
    }
    if (!IsSameUrl(source->url(), _currentPrepareUrl)) {
        engine::Debug::LogWarning("[VPlayer] 忽略旧 errorReceived 回调 - message: " + message +
                                      ", callbackUrl: " + source->url() +
                                      ", currentPrepareUrl: " + _currentPrepareUrl,
                                  this);
        return;
    }
    // Retries stay within the same request: the id does not move and the owner hears nothing until
    // they are used up. With a limit of 2, a local file is tried as URI, as plain path and as URI
    // again.
    if (ShouldRetryLocalReadError(message)) {
        ++_localRetryCount;
        const std::string next = GetPrepareUrlForAttempt(_localRetryCount);
        std::error_code ec;
        const bool exists = std::filesystem::exists(_currentLocalFilePath, ec);
        const bool canRead = CanRead(_currentLocalFilePath);
        // The -1 stands for an unknown size in the log line; the retry goes ahead whatever the
        // existence, read and size checks find.
        const auto size =
            exists ? static_cast<long long>(std::filesystem::file_size(_currentLocalFilePath, ec)) : -1LL;
        engine::Debug::LogWarning(fmt::format("[VPlayer] 本地视频准备失败，准备重试({0}/{1}) - message: {2}, "
                                              "currentUrl: {3}, nextUrl: {4}, "
                                              "exists: {5}, canRead: {6}, size: {7}",
                                              _localRetryCount, MaxLocalRetryCount, message,
                                              _currentPrepareUrl, next, exists, canRead, ec ? -1LL : size),
                                  this);
        // Set before the decoder restarts, so the callbacks of the retry are compared with the
        // address it really uses. If the restart throws, control falls through to the final report
        // below.
        _currentPrepareUrl = next;
        try {
            source->Stop();
            source->SetUrl(next);
            source->Prepare();
            return;
        } catch (...) {
            engine::Debug::LogError(fmt::format("[VPlayer] 重试 Prepare 发生同步异常: {0}",
                                                engine::DescribeException(std::current_exception())),
                                    this);
        }
    }
    engine::Debug::LogError(
        "[VPlayer] 视频播放错误: " + message + " - URL: " + source->url() + " - currentUrl: " + _currentUrl,
        this);
    HideLoader();
    RaiseError(message);
}

void VPlayer::OnLoopPointReached(engine::VideoPlayer* source) {
    // Remembered before the listeners run, as the check after them depends on seeing a change of
    // id.
    const int request = _requestId;
    try {
        OnVideoFinishedAction.Raise(source);
    } catch (...) {
        engine::Debug::LogException(std::current_exception());
    }
    // A listener that stopped the video or asked for another one has the last word: playing on would
    // open the stopped video again behind whatever the frame shows now.
    if (request != _requestId || !source->isPrepared()) return;
    // From the first end on the video runs again, a little slower.
    source->SetPlaybackSpeed(0.8f);
    source->Play();
}

// Gives the video's own side without blur. With blur it scales, applies the minimum and rounds odd
// results up to even. At scale 0.25 and minimum 16, 1080 gives 270, 1084 gives 271 and so 272, and
// 40 gives 10 and so 16.
int VPlayer::GetOutputDimension(int d) const {
    if (!blurOutputEnabled) return d;
    // Halves to even, as the default rounding mode does.
    int r = static_cast<int>(std::nearbyint(static_cast<double>(blurResolutionScale) * d));
    r = std::max(r, minimumBlurDimension);
    if (r % 2 != 0) ++r;
    // Keeps the side positive even if the minimum is set to zero or below.
    return std::max(r, 2);
}

// Gives decoder and raw image a shared texture of the output size. For a 1920x1080 video that is
// 1920x1080, or 480x270 with blur at scale 0.25.
void VPlayer::EnsureRenderTexture() {
    engine::RawImage* raw = renderRawImage.get();
    if (!raw) {
        engine::Debug::LogWarning("[VPlayer] renderRawImage 为空，无法创建 RenderTexture", this);
        return;
    }
    engine::VideoPlayer* decoder = videoPlayer.get();
    if (!decoder) return;
    const int w = GetOutputDimension(decoder->width());
    const int h = GetOutputDimension(decoder->height());
    // A destroyed texture can still be held by the shared pointer, hence the test besides the one
    // for null. The kept texture is assigned again to both sides, as either may have been given
    // another meanwhile.
    if (_renderTexture && !_renderTexture->IsDestroyed() && _renderTexture->width() == w &&
        _renderTexture->height() == h) {
        decoder->SetTargetTexture(_renderTexture);
        raw->SetTexture(_renderTexture);
        return;
    }
    auto texture = std::make_shared<engine::Texture2D>(w, h);
    texture->SetName(fmt::format("VPlayer {}x{}", w, h));
    texture->SetFilterMode(engine::FilterMode::Bilinear);
    texture->SetWrapMode(engine::WrapMode::Clamp);
    // The old texture is destroyed last, when decoder and raw image already use the new one; the
    // other order would leave them with a destroyed texture for a moment.
    std::shared_ptr<engine::Texture2D> previous = std::move(_renderTexture);
    _renderTexture = texture;
    decoder->SetTargetTexture(texture);
    raw->SetTexture(texture);
    if (previous) engine::Object::Destroy(previous.get());
}

// Looks at the texture one second of game time after a stop and destroys it unless the decoder
// still targets it. The weak pointer does not keep the texture alive for that second, and by then
// a new size may have destroyed it already.
void VPlayer::ReleaseRenderTextureDelay() {
    try {
        std::shared_ptr<engine::Texture2D> texture = _renderTexture;
        if (!texture) return;
        // A texture still in use after a stop is kept for the next video of the same size.
        auto later = [](std::weak_ptr<engine::Texture2D> weak,
                        engine::Ref<engine::VideoPlayer> decoder) -> engine::Task<void> {
            co_await engine::Delay(1.0, engine::Clock::Game);
            auto t = weak.lock();
            if (!t || t->IsDestroyed()) co_return;
            if (auto* d = decoder.get(); d && d->targetTexture() == t) co_return;
            engine::Object::Destroy(t.get());
        };
        later(texture, videoPlayer).Forget();
    } catch (...) {
        engine::Debug::LogError(fmt::format("[VPlayer] ReleaseRenderTextureDelay error: {0}",
                                            engine::DescribeException(std::current_exception())),
                                this);
    }
}

void VPlayer::ReleaseCurrentRenderTexture() {
    try {
        // The decoder lets go of the texture before it is destroyed, so it does not write into a
        // dead target.
        if (auto* decoder = videoPlayer.get()) decoder->SetTargetTexture(nullptr);
        if (!_renderTexture) return;
        engine::Debug::Log(fmt::format("[VPlayer] 释放 RenderTexture - 分辨率: {0}x{1}",
                                       _renderTexture->width(), _renderTexture->height()),
                           this);
        engine::Object::Destroy(_renderTexture.get());
        _renderTexture.reset();
    } catch (...) {
        engine::Debug::LogError(fmt::format("[VPlayer] ReleaseCurrentRenderTexture error: {0}",
                                            engine::DescribeException(std::current_exception())),
                                this);
    }
}

// Retries are for a local file that exists but that the decoder says it cannot read. A remote
// address, another message, a vanished file or a used-up count goes straight to the error report.
bool VPlayer::ShouldRetryLocalReadError(const std::string& message) const {
    if (!_isCurrentRequestLocalFile || _localRetryCount >= MaxLocalRetryCount || message.empty())
        return false;
    if (!ContainsIgnoreCase(message, "Cannot read file")) return false;
    std::error_code ec;
    return std::filesystem::exists(_currentLocalFilePath, ec);
}

std::string VPlayer::GetPrepareUrlForAttempt(int attempt) const {
    if (!_isCurrentRequestLocalFile) return _currentUrl;
    return attempt % 2 == 0 ? FileUri(_currentLocalFilePath) : _currentLocalFilePath;
}

bool VPlayer::TryGetLocalFilePath(const std::string& url, std::string& path) {
    path.clear();
    if (url.empty()) return false;
    // A rooted path is taken literally: a "%20" in it is part of the file name, whereas in a URI
    // it is decoded.
    if (url.front() == '/') {
        path = url;
        return true;
    }
    constexpr std::string_view scheme = "file://";
    if (url.size() > scheme.size() && EqualsIgnoreCase(url.substr(0, scheme.size()), std::string(scheme))) {
        std::string rest = url.substr(scheme.size());
        if (EqualsIgnoreCase(rest.substr(0, 10), "localhost/")) rest.erase(0, 9);
        if (rest.empty() || rest.front() != '/') return false;
        path = PercentDecode(rest);
        return true;
    }
    return false;
}

bool VPlayer::IsSameUrl(const std::string& a, const std::string& b) {
    if (EqualsIgnoreCase(a, b)) return true;
    std::string pa, pb;
    return TryGetLocalFilePath(a, pa) && TryGetLocalFilePath(b, pb) && EqualsIgnoreCase(pa, pb);
}

bool VPlayer::CanRead(const std::string& path) {
    try {
        std::ifstream in(path, std::ios::binary);
        return in.is_open();
    } catch (...) {
        return false;
    }
}

void VPlayer::HideLoader() {
    if (auto* frame = GetComponentInParent<ImageFrame>(true)) frame->HideLoader();
}

// Starts a clip that the decoder already holds when the component starts.
void VPlayer::PlayLocalClip() {
    engine::VideoPlayer* decoder = videoPlayer.get();
    if (!decoder || decoder->source() != engine::VideoSource::VideoClip || !decoder->clip()) return;
    // A preparation of this clip requested before `Start` is left alone; a second one would cancel
    // it and give its caller false.
    if (decoder->clip() == _expectedClip && _clipPrepareRequestId == _requestId) return;
    // The player and the clip are parameters rather than captures: a coroutine keeps its
    // parameters in its own frame, while captures would be gone with the lambda once this method
    // returns.
    auto run = [](VPlayer* self, std::shared_ptr<engine::VideoClip> clip) -> engine::Task<void> {
        try {
            engine::Task<bool> prepare = self->PrepareVideoClip(std::move(clip), true, {});
            co_await prepare;
        } catch (...) {
            engine::Debug::LogException(std::current_exception());
        }
    };
    run(this, decoder->clip()).Forget();
}

// An exception from a listener is logged and goes no further, so the decoder's callback or the
// public call that reported the error still finishes normally.
void VPlayer::RaiseError(const std::string& message) {
    try {
        OnVideoErrorAction.Raise(message);
    } catch (...) {
        engine::Debug::LogException(std::current_exception());
    }
}

void VPlayer::Subscribe(bool on) {
    engine::VideoPlayer* decoder = videoPlayer.get();
    // The flag keeps subscribing and unsubscribing in pairs: repeated calls change nothing, so no
    // callback is delivered twice.
    if (!decoder || on == subscribed_) return;
    subscribed_ = on;
    if (on) {
        decoder->prepareCompleted.Subscribe(engine::Bind<&VPlayer::OnVideoPrepared>(this));
        decoder->loopPointReached.Subscribe(engine::Bind<&VPlayer::OnLoopPointReached>(this));
        decoder->errorReceived.Subscribe(engine::Bind<&VPlayer::OnVideoError>(this));
    } else {
        decoder->prepareCompleted.Unsubscribe(engine::Bind<&VPlayer::OnVideoPrepared>(this));
        decoder->loopPointReached.Unsubscribe(engine::Bind<&VPlayer::OnLoopPointReached>(this));
        decoder->errorReceived.Unsubscribe(engine::Bind<&VPlayer::OnVideoError>(this));
    }
}

// ---- life cycle ----

void VPlayer::Awake() {
    if (!videoPlayer) videoPlayer = GetComponent<engine::VideoPlayer>();
    // Looping stays off because `OnLoopPointReached` restarts the video itself, after asking the
    // listeners and with another speed.
    if (auto* decoder = videoPlayer.get()) decoder->SetLooping(false);
    Subscribe(true);
}

void VPlayer::Start() {
    if (auto* decoder = videoPlayer.get()) decoder->SetLooping(false);
    PlayLocalClip();
}

void VPlayer::OnDisable() {
    Pause();
    hasBeenPausedWhenDisabled = true;
}

void VPlayer::OnEnable() {
    // The first enabling passes by here, since nothing was disabled yet; `Start` takes care of
    // that one.
    if (!hasBeenPausedWhenDisabled) return;
    hasBeenPausedWhenDisabled = false;
    engine::VideoPlayer* decoder = videoPlayer.get();
    if (!decoder) return;
    const bool hasUrl = decoder->source() == engine::VideoSource::Url && !decoder->url().empty();
    const bool hasClip = decoder->source() == engine::VideoSource::VideoClip && decoder->clip();
    // Asks for a preparation only; `OnVideoPrepared` then decides by `_autoPlayAfterPrepare`
    // whether the video runs. After `Stop` it finds no matching request and ignores the callback.
    if (hasUrl || hasClip) decoder->Prepare();
}

void VPlayer::OnDestroy() {
    // A waiting `PrepareVideoClip` is resumed first, while decoder and texture are still there for
    // its own cleanup. Then the callbacks are detached, and the texture goes last.
    CancelClipPrepareRequest();
    Subscribe(false);
    ReleaseCurrentRenderTexture();
}

}  // namespace game
