// Plays a video clip or a file into a texture: prepare (open and show the first frame), play, pause,
// stop, looping and speed, on game time. Work happens in the component's Update, so a request made
// in one frame is answered in a later one and its events are raised on the main thread; a video
// that cannot be opened or decoded raises the error event (logged), never a crash. A web address is
// opened and probed on a worker thread (a host that stalls holds no frame); Stop, a new source or the
// player's end abandons that open at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/Event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Texture2D;
class VideoClip;
class VideoDecoder;

enum class VideoSource { VideoClip, Url };

class VideoPlayer : public ComponentBase<VideoPlayer> {
  public:
    VideoPlayer();
    // A copy takes the settings and the source; it starts unprepared, with no target and no listeners.
    VideoPlayer(const VideoPlayer& other);
    ~VideoPlayer() override;

    VideoSource source() const { return source_; }
    const std::shared_ptr<VideoClip>& clip() const { return clip_; }
    // A file path or a "file://" URI (other URLs are handed to the decoder as they are).
    const std::string& url() const { return url_; }
    // A change of what is played stops the current video.
    void SetSource(VideoSource source);
    void SetClip(std::shared_ptr<VideoClip> clip);
    void SetUrl(std::string url);

    bool isLooping() const { return looping_; }
    void SetLooping(bool looping) { looping_ = looping; }
    float playbackSpeed() const { return speed_; }
    // Negative speeds are taken as 0.
    void SetPlaybackSpeed(float speed) { speed_ = speed > 0 ? speed : 0.0f; }

    // Frames are written into this texture, scaled to its size; without one the player writes into a
    // texture of its own at the video's size.
    const std::shared_ptr<Texture2D>& targetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<Texture2D> texture);
    // Where the current frame is: the target, or the player's own texture; null before a first frame.
    std::shared_ptr<Texture2D> texture() const;

    // Opens the source in the next update and shows its first frame; a prepared player announces
    // itself again (keeping its position).
    void Prepare();
    // Plays (preparing first when needed); after the end it starts again from the beginning.
    void Play();
    // Holds the current frame (preparing first when needed, then staying paused).
    void Pause();
    // Closes the video: unprepared, time 0. The texture keeps the last frame.
    void Stop();

    bool isPrepared() const { return state_ == State::Prepared; }
    bool isPlaying() const { return isPrepared() && playing_; }
    bool isPaused() const { return isPrepared() && !playing_; }
    // Seconds into the video.
    double time() const { return time_; }
    // Moves a prepared video to `seconds` and shows the frame there (nothing before it is prepared).
    void SetTime(double seconds);
    // The number of the frame shown (0 the first), -1 when nothing is prepared.
    std::int64_t frame() const;
    // Of the prepared video (0 before).
    int width() const;
    int height() const;
    double length() const;
    double frameRate() const;

    Event<VideoPlayer*> prepareCompleted;
    // Each time the video reaches its end (looping or not).
    Event<VideoPlayer*> loopPointReached;
    Event<VideoPlayer*, const std::string&> errorReceived;

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    enum class State { Idle, Preparing, Prepared };

    struct PendingOpen;

    void OpenNow();
    void StartRemoteOpen(const std::string& url);
    void PollRemoteOpen();
    void CancelRemoteOpen();
    void Opened(std::unique_ptr<VideoDecoder> decoder);
    void Advance();
    void Fail(const std::string& message);
    void ShowCurrent();
    double EndTime() const;
    template <class... A>
    void RaiseGuarded(const Event<A...>& event, std::type_identity_t<A>... args);

    VideoSource source_ = VideoSource::VideoClip;
    std::shared_ptr<VideoClip> clip_;
    std::string url_;
    bool looping_ = false;
    float speed_ = 1.0f;
    std::shared_ptr<Texture2D> target_;
    std::shared_ptr<Texture2D> own_;

    State state_ = State::Idle;
    std::unique_ptr<VideoDecoder> decoder_;
    // The open running on a worker (state Preparing), shared with it.
    std::shared_ptr<PendingOpen> pending_;
    bool playAfterPrepare_ = false;
    bool announcePrepared_ = false;
    bool playing_ = false;
    bool finished_ = false;
    double time_ = 0;
};

}  // namespace engine
