/*
 * Turns the component's settings into voices on the shared AudioEngine device: one main voice id
 * in main_ and a list of one-shot ids, each with its own volume scale. Setters store the value and
 * push it to live voices, so later starts use it too. Update hands back voices that have ended;
 * Stop, which disabling and destroying go through, and the destructor hand back the rest. Position
 * and play state of a running voice are asked of the device, not kept here.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

// Voice ids, the pause flag and the pending start position stay at their defaults: with a copied
// id, two sources would release the same voice.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentBase<AudioSource>(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_) {}

AudioSource::~AudioSource() {
    ReleaseAll();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    ReleaseMain();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // std::clamp lets NaN through, so finiteness is tested first; a non-finite value keeps the old
    // volume.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : volume_;
    AudioDevice& device = AudioEngine::device();
    if (main_) device.SetVolume(main_, volume_);
    // Each shot is rescaled from its stored scale: volume 0.5 with scale 0.4 gives the voice 0.2.
    for (const auto& shot : oneShots_) device.SetVolume(shot.voice, volume_ * shot.volumeScale);
}

float AudioSource::pitch() const {
    if (main_) {
        if (auto held = AudioEngine::device().Pitch(main_)) return *held;
    }
    return pitch_;
}

void AudioSource::SetPitch(float pitch) {
    // The negated comparison also catches NaN, for which every ordering test is false.
    if (!(pitch > 0.0f) || !std::isfinite(pitch)) {
        Debug::LogWarning(fmt::format("[AudioSource] Pitch {} ignored: it must be above 0", pitch), this);
        return;
    }
    pitch_ = pitch;
    AudioDevice& device = AudioEngine::device();
    if (main_) device.SetPitch(main_, pitch_);
    for (const auto& shot : oneShots_) device.SetPitch(shot.voice, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (main_) AudioEngine::device().SetLoop(main_, loop_);
}

void AudioSource::Play() {
    ReleaseMain();
    // The old main voice is already released, so this resumes only the one-shots that Pause
    // halted. Done earlier, it would let the old clip sound again for a moment.
    if (paused_) UnPause();
    if (!clip_) return;
    main_ = AudioEngine::device().Start(clip_, VoiceParams{volume_, pitch_, loop_, startTime_});
    startTime_ = 0.0f;
}

void AudioSource::Stop() {
    ReleaseAll();
    paused_ = false;
    startTime_ = 0.0f;
}

void AudioSource::Pause() {
    AudioDevice& device = AudioEngine::device();
    if (main_) device.SetPaused(main_, true);
    for (const auto& shot : oneShots_) device.SetPaused(shot.voice, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    AudioDevice& device = AudioEngine::device();
    if (main_) device.SetPaused(main_, false);
    for (const auto& shot : oneShots_) device.SetPaused(shot.voice, false);
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    PruneOneShots();
    if (!clip) return;
    if (!std::isfinite(volumeScale) || volumeScale < 0.0f) volumeScale = 0.0f;
    VoiceId voice =
        AudioEngine::device().Start(std::move(clip), VoiceParams{volume_ * volumeScale, pitch_, false, 0.0f});
    // A start that the device refuses leaves nothing behind, so the list holds real ids only.
    if (voice) oneShots_.push_back({voice, volumeScale});
}

AudioSourceState AudioSource::state() const {
    if (!main_) return AudioSourceState::Stopped;
    switch (AudioEngine::device().State(main_)) {
        case AudioVoiceState::Playing:
            return AudioSourceState::Playing;
        case AudioVoiceState::Paused:
            return AudioSourceState::Paused;
        case AudioVoiceState::Stopped:
            break;
    }
    return AudioSourceState::Stopped;
}

int AudioSource::oneShotCount() const {
    AudioDevice& device = AudioEngine::device();
    // Ended shots may wait in the list until the next prune, so they are skipped here rather than
    // counted.
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [&](const OneShot& shot) {
        return device.State(shot.voice) != AudioVoiceState::Stopped;
    }));
}

float AudioSource::time() const {
    if (main_) return AudioEngine::device().Time(main_);
    return startTime_;
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    seconds = std::max(seconds, 0.0f);
    if (clip_) seconds = std::min(seconds, clip_->length());
    // A live voice is moved directly; otherwise the position waits for the next Play. With a 3
    // second clip and no voice, SetTime(5) stores 3.
    if (main_ && AudioEngine::device().State(main_) != AudioVoiceState::Stopped) {
        AudioEngine::device().SetTime(main_, seconds);
    } else {
        startTime_ = seconds;
    }
}

void AudioSource::Update() {
    PruneOneShots();
    // An ended main clip gives its voice back; state() reads Stopped either way.
    if (main_ && AudioEngine::device().State(main_) == AudioVoiceState::Stopped) ReleaseMain();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::ReleaseMain() {
    if (!main_) return;
    // This can answer null, unlike the reference from device(), so a source that outlives the
    // device just forgets its ids.
    if (AudioDevice* device = AudioEngine::existingDevice()) device->Release(main_);
    main_ = kNoVoice;
}

void AudioSource::ReleaseAll() {
    ReleaseMain();
    if (AudioDevice* device = AudioEngine::existingDevice()) {
        for (const auto& shot : oneShots_) device->Release(shot.voice);
    }
    oneShots_.clear();
}

void AudioSource::PruneOneShots() {
    AudioDevice& device = AudioEngine::device();
    // The predicate releases the voice as a side effect; this works because erase_if calls it
    // exactly once for each element.
    std::erase_if(oneShots_, [&](const OneShot& shot) {
        if (device.State(shot.voice) != AudioVoiceState::Stopped) return false;
        device.Release(shot.voice);
        return true;
    });
}

}  // namespace engine
