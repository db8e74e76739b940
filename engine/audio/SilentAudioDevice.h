// The device without sound: voices keep their state, volume, pitch and position, and positions move
// with a clock (the runtime's real-time clock by default, which Runtime::Step advances in tests) and
// with Advance, so headless runs and tests see voices end and loop as they would on a real device.
#pragma once

#include "engine/audio/AudioDevice.h"

#include <functional>

namespace engine {

class SilentAudioDevice : public AudioDevice {
  public:
    // `clock` answers seconds; empty: Time::realtimeSinceStartup.
    explicit SilentAudioDevice(std::function<double()> clock = {});

    // Moves every playing voice on by `seconds` of wall time (scaled by its pitch).
    void Advance(double seconds);

    std::string_view name() const override { return "Silent"; }
    bool isSilent() const override { return true; }
    [[nodiscard]] VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override;
    void Release(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetTime(VoiceId voice, float seconds) override;
    AudioVoiceState State(VoiceId voice) override;
    float Time(VoiceId voice) override;
    std::optional<float> Pitch(VoiceId voice) override;
    int voiceCount() const override { return voices_.size(); }
    // The volume the voice holds (tests check what a source asked for).
    std::optional<float> Volume(VoiceId voice);

  private:
    struct Voice : VoiceBase {
        double frame = 0.0;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        bool playing = true;
    };

    Voice* Find(VoiceId voice);
    // Catches up with the clock before every answer.
    void Sync();

    std::function<double()> clock_;
    double lastClock_ = 0.0;
    VoiceTable<Voice> voices_;
};

}  // namespace engine
