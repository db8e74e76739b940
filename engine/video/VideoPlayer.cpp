/*
 * Plays a video on a texture as a state machine driven by Update: Idle, Preparing, Prepared.
 * Prepare, Play and Pause on an idle player just record the wish; the next Update opens the
 * source, a local one in place and a network one on a worker whose result is polled through
 * PendingOpen. Both ways end in Opened, or in Fail, which returns to Idle. Once prepared and
 * playing, Update moves time_ on, Advance brings the decoder up to it and ShowCurrent copies the
 * picture into the texture.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/async/Async.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoException.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

// Slack in seconds for comparing times, so that rounding does not hold a frame back: ten additions
// of 0.1 give 0.9999999999999999, which still reaches a frame at 1.0.
constexpr double kTimeEpsilon = 1e-6;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "file:///a%20b.mp4" -> "/a b.mp4"; anything else as it is.
std::string PathOfUrl(const std::string& url) {
    constexpr std::string_view scheme = "file://";
    if (url.size() < scheme.size()) return url;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return url;
    std::string rest = url.substr(scheme.size());
    // Removes the host but keeps the slash: "localhost/a.mp4" becomes "/a.mp4".
    if (rest.rfind("localhost/", 0) == 0) rest.erase(0, 9);
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // Both characters after the percent sign must be hex digits, else it is copied as it
        // stands: "%20" gives 2 * 16 + 0 = 32, a space, while "100%.mp4" stays unchanged.
        if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 &&
            HexValue(rest[i + 2]) >= 0) {
            path += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}

}  // namespace

// What the worker hands back: the opened decoder (its first frame decoded) or the error. The player
// polls it in its Update; `cancelled` also interrupts the library's blocking reads.
struct VideoPlayer::PendingOpen {
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    // Guards done, decoder and error; the cancel flag is atomic and is set without it.
    std::mutex mutex;
    bool done = false;
    std::unique_ptr<VideoDecoder> decoder;
    std::string error;
};

VideoPlayer::VideoPlayer() = default;

// A copy takes the settings alone; it has no decoder, texture or playback position of its own yet
// and starts idle.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : ComponentBase(other),
      source_(other.source_),
      clip_(other.clip_),
      url_(other.url_),
      looping_(other.looping_),
      speed_(other.speed_) {}

VideoPlayer::~VideoPlayer() = default;

// A real change stops playback, since the decoder belongs to the old source; setting the same
// value again leaves it running. SetClip and SetUrl work the same way.
void VideoPlayer::SetSource(VideoSource source) {
    if (source == source_) return;
    Stop();
    source_ = source;
}

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void VideoPlayer::SetUrl(std::string url) {
    if (url == url_) return;
    Stop();
    url_ = std::move(url);
}

void VideoPlayer::SetTargetTexture(std::shared_ptr<Texture2D> texture) {
    if (texture == target_) return;
    target_ = std::move(texture);
    // Fills the new target at once, so a paused video shows there too.
    if (decoder_ && decoder_->HasCurrent()) ShowCurrent();
}

std::shared_ptr<Texture2D> VideoPlayer::texture() const {
    return target_ ? target_ : own_;
}

// Opens nothing itself. On a prepared player it asks the next Update to raise prepareCompleted
// again; while preparing it does nothing.
void VideoPlayer::Prepare() {
    if (state_ == State::Prepared) {
        announcePrepared_ = true;
    } else if (state_ == State::Idle) {
        state_ = State::Preparing;
    }
}

void VideoPlayer::Play() {
    if (state_ != State::Prepared) {
        playAfterPrepare_ = true;
        Prepare();
        return;
    }
    if (finished_) {
        try {
            decoder_->Rewind();
            time_ = 0;
            finished_ = false;
            // Rewind leaves no current frame, and ShowCurrent draws nothing without one.
            if (decoder_->HasNext()) decoder_->Advance();
            ShowCurrent();
        } catch (const VideoException& e) {
            Fail(e.what());
            return;
        }
    }
    playing_ = true;
}

void VideoPlayer::Pause() {
    if (state_ != State::Prepared) {
        // Takes back an earlier Play: the video still gets prepared, but stays on its first frame.
        playAfterPrepare_ = false;
        Prepare();
        return;
    }
    playing_ = false;
}

void VideoPlayer::Stop() {
    CancelRemoteOpen();
    decoder_.reset();
    state_ = State::Idle;
    playAfterPrepare_ = announcePrepared_ = playing_ = finished_ = false;
    time_ = 0;
}

void VideoPlayer::SetTime(double seconds) {
    if (state_ != State::Prepared || !decoder_) return;
    try {
        decoder_->Rewind();
        time_ = std::max(0.0, seconds);
        finished_ = false;
        // Decodes from the start, so a late time costs more. The first frame is taken whatever its
        // time; at 10 fps, 0.25 passes 0, 0.1 and 0.2 and leaves 0.3 waiting.
        while (decoder_->HasNext() &&
               (!decoder_->HasCurrent() || decoder_->NextTime() <= time_ + kTimeEpsilon))
            decoder_->Advance();
        ShowCurrent();
    } catch (const VideoException& e) {
        Fail(e.what());
    }
}

std::int64_t VideoPlayer::frame() const {
    if (!decoder_ || !decoder_->HasCurrent()) return -1;
    // Rounded rather than cut: 0.29 * 100 is 28.999999999999996 in double, yet means frame 29.
    return static_cast<std::int64_t>(std::llround(decoder_->CurrentTime() * decoder_->frameRate()));
}

int VideoPlayer::width() const {
    return decoder_ ? decoder_->width() : 0;
}
int VideoPlayer::height() const {
    return decoder_ ? decoder_->height() : 0;
}
double VideoPlayer::length() const {
    return decoder_ ? decoder_->length() : 0.0;
}
double VideoPlayer::frameRate() const {
    return decoder_ ? decoder_->frameRate() : 0.0;
}

void VideoPlayer::Update() {
    if (state_ == State::Preparing) {
        if (pending_)
            PollRemoteOpen();
        else
            OpenNow();
        return;
    }
    if (state_ != State::Prepared) return;
    if (announcePrepared_) {
        // Cleared before the event, so a handler that calls Prepare gets another announcement in
        // the next Update.
        announcePrepared_ = false;
        if (playAfterPrepare_) playing_ = true;
        RaiseGuarded(prepareCompleted, this);
        return;
    }
    if (!playing_) return;
    time_ += static_cast<double>(Time::deltaTime()) * speed_;
    Advance();
}

void VideoPlayer::OnDestroy() {
    Stop();
}

void VideoPlayer::OpenNow() {
    std::unique_ptr<VideoDecoder> decoder;
    try {
        if (source_ == VideoSource::VideoClip) {
            if (!clip_) throw VideoException("No video clip to play");
            decoder = clip_->OpenDecoder();
        } else {
            if (url_.empty()) throw VideoException("No URL to play");
            const std::string path = PathOfUrl(url_);
            const VideoSourceProtocol protocol = VideoDecoder::ProtocolOf(path);
            if (protocol == VideoSourceProtocol::Http || protocol == VideoSourceProtocol::Https) {
                StartRemoteOpen(path);
                return;
            }
            decoder = VideoDecoder::OpenFile(path);
        }
        // The first frame is decoded before Opened, which shows it right away; a video without
        // frames counts as a failed open.
        if (!decoder->HasNext()) throw VideoException("The video has no frames");
        decoder->Advance();
    } catch (const VideoException& e) {
        Fail(e.what());
        return;
    }
    Opened(std::move(decoder));
}

void VideoPlayer::StartRemoteOpen(const std::string& url) {
    auto pending = std::make_shared<PendingOpen>();
    pending_ = pending;
    // The worker captures the shared PendingOpen and the address, not the player, which may be
    // stopped or destroyed meanwhile.
    detail::RunOnWorkerThread([pending, url] {
        std::unique_ptr<VideoDecoder> decoder;
        std::string error;
        try {
            decoder = VideoDecoder::OpenFile(url, pending->cancelled);
            if (!decoder->HasNext()) throw VideoException("The video has no frames");
            decoder->Advance();
        } catch (const std::exception& e) {
            // The decoder may already be open when its first frame fails; PollRemoteOpen takes a
            // null decoder as the sign of failure.
            decoder.reset();
            error = e.what();
        } catch (...) {
            decoder.reset();
            error = "Cannot open " + url;
        }
        {
            std::lock_guard lock(pending->mutex);
            pending->decoder = std::move(decoder);
            pending->error = std::move(error);
            pending->done = true;
        }
        // Wakes a main loop that waits for posted work; the player picks the result up in its Update.
        MainThread::Post([] {});
    });
}

void VideoPlayer::PollRemoteOpen() {
    std::unique_ptr<VideoDecoder> decoder;
    std::string error;
    {
        // The lock's block ends before the reset below, which may destroy the mutex. If the worker
        // still holds it, the poll waits just for its moves.
        std::lock_guard lock(pending_->mutex);
        if (!pending_->done) return;
        decoder = std::move(pending_->decoder);
        error = std::move(pending_->error);
    }
    // Dropped before Opened or Fail raise events: while it is set, a preparing player polls it
    // instead of opening its source.
    pending_.reset();
    if (!decoder) {
        Fail(error);
        return;
    }
    Opened(std::move(decoder));
}

void VideoPlayer::CancelRemoteOpen() {
    if (!pending_) return;
    pending_->cancelled->store(true, std::memory_order_relaxed);
    // The worker drops its result (and the decoder with it) when it ends.
    pending_.reset();
}

void VideoPlayer::Opened(std::unique_ptr<VideoDecoder> decoder) {
    decoder_ = std::move(decoder);
    state_ = State::Prepared;
    time_ = 0;
    finished_ = false;
    // State, texture and play flag are settled before the event, so a handler can call Pause or
    // Stop and have it last.
    playing_ = playAfterPrepare_;
    ShowCurrent();
    RaiseGuarded(prepareCompleted, this);
}

// Called once no frame is waiting, so the current one is the last. It keeps its full interval: at
// 10 fps with an unknown length and a last frame at 2.9, the end is 3.0.
double VideoPlayer::EndTime() const {
    const double interval = decoder_->frameRate() > 0 ? 1.0 / decoder_->frameRate() : 0.0;
    return std::max(decoder_->length(), decoder_->CurrentTime() + interval);
}

void VideoPlayer::Advance() {
    try {
        bool changed = false;
        // Late frames are decoded but not copied: a step from 0.1 to 0.45 at 10 fps passes 0.2 and
        // 0.3 and shows just 0.4.
        while (decoder_->HasNext() && decoder_->NextTime() <= time_ + kTimeEpsilon) {
            decoder_->Advance();
            changed = true;
        }
        if (changed) ShowCurrent();
        if (decoder_->HasNext() || time_ + kTimeEpsilon < EndTime()) return;

        // The end: start over, or hold the last frame.
        const double end = EndTime();
        if (looping_) {
            decoder_->Rewind();
            // Carries the overshoot into the next round: with an end of 3.0, 3.05 becomes 0.05 and
            // 7.5 becomes 1.5. A time that counted as the end by the epsilon alone would come out
            // negative, hence the max.
            time_ = end > 0 ? std::max(0.0, std::fmod(time_ - end, end)) : 0.0;
            if (decoder_->HasNext()) decoder_->Advance();
            ShowCurrent();
        } else {
            playing_ = false;
            finished_ = true;
            time_ = end;
        }
    } catch (const VideoException& e) {
        Fail(e.what());
        return;
    }
    // Raised for a loop and for a final end alike, and last, because a handler may call Stop,
    // which frees the decoder.
    RaiseGuarded(loopPointReached, this);
}

void VideoPlayer::ShowCurrent() {
    if (!decoder_ || !decoder_->HasCurrent()) return;
    // The player's own texture is reused until the video size changes; a target set from outside
    // is kept at its size.
    if (!target_ && (!own_ || own_->width() != decoder_->width() || own_->height() != decoder_->height())) {
        own_ = std::make_shared<Texture2D>(decoder_->width(), decoder_->height());
        own_->SetName(RawName() + " video");
    }
    auto out = texture();
    try {
        decoder_->CopyCurrentTo(*out);
    } catch (const VideoException& e) {
        // A failed copy is logged and playback goes on, unlike a decoding error, which ends in
        // Fail.
        Debug::LogError(std::string("[VideoPlayer] ") + e.what(), this);
    }
}

void VideoPlayer::Fail(const std::string& message) {
    Debug::LogError("[VideoPlayer] " + message, this);
    CancelRemoteOpen();
    decoder_.reset();
    state_ = State::Idle;
    playAfterPrepare_ = announcePrepared_ = playing_ = finished_ = false;
    // Comes after the reset, so a handler may call Play or Prepare to try again.
    RaiseGuarded(errorReceived, this, message);
}

// Keeps a throwing handler from breaking the player's own flow. type_identity_t makes the event
// alone decide the argument types, so the values passed may convert to them.
template <class... A>
void VideoPlayer::RaiseGuarded(const Event<A...>& event, std::type_identity_t<A>... args) {
    try {
        event.Raise(args...);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

}  // namespace engine
