// A sound emitter on a scene object: one main clip with play, stop, pause, loop, volume, pitch and
// position (the music), and any number of overlapping one-shots (effects) under the same volume and
// pitch. Disabling or destroying the source stops everything it plays.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioClip;

enum class AudioSourceState { Stopped, Playing, Paused };

class AudioSource : public ComponentBase<AudioSource> {
  public:
    AudioSource() = default;
    // A copy takes the settings and the clip; it starts silent.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the main clip (the next Play starts the new one); the same clip changes
    // nothing. One-shots play on.
    void SetClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return volume_; }
    // Clamped to 0..1; applies to what is playing at once.
    void SetVolume(float volume);
    // The pitch the device holds for the main clip while it plays, else the pitch set.
    float pitch() const;
    // Speed and pitch factor (1 normal, 2 an octave up); must be above 0, else it is ignored with a
    // warning. Applies to what is playing at once.
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    // Starts the main clip from the beginning (or from SetTime's position when stopped); a paused or
    // playing clip starts again. Nothing without a clip.
    void Play();
    // Stops the main clip and every one-shot.
    void Stop();
    // Pauses the main clip and every one-shot; UnPause goes on from where they were.
    void Pause();
    void UnPause();

    // Plays a clip once at volume() * volumeScale, over whatever else the source plays.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    AudioSourceState state() const;
    // The main clip is playing (not paused, not ended).
    bool isPlaying() const { return state() == AudioSourceState::Playing; }
    // One-shots still sounding or paused.
    int oneShotCount() const;

    // Position of the main clip in seconds.
    float time() const;
    void SetTime(float seconds);

    // The voice of the main clip on the device (kNoVoice when it has none); for tests and diagnostics.
    VoiceId mainVoice() const { return main_; }

  protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };

    void ReleaseMain();
    void ReleaseAll();
    // Frees the voices of one-shots that have ended.
    void PruneOneShots();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    float startTime_ = 0.0f;
    bool paused_ = false;
    VoiceId main_ = kNoVoice;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
