// The sound card through OpenAL Soft: one AL source per voice (kept in a pool), one AL buffer per clip
// (uploaded on first play, freed once the clip is gone). Sounds play flat, without 3D placement.
#pragma once

#include "engine/audio/AudioDevice.h"

#include <memory>
#include <string>

namespace engine {

class OpenALAudioDevice : public AudioDevice {
  public:
    // Opens the named output (empty: the system's default); null, with a log line, when there is none.
    [[nodiscard]] static std::unique_ptr<OpenALAudioDevice> Open(const std::string& deviceName = {});
    ~OpenALAudioDevice() override;

    std::string_view name() const override;
    bool isSilent() const override { return false; }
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
    int voiceCount() const override;

    struct Impl;

  private:
    explicit OpenALAudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
