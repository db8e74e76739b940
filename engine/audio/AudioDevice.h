// An output for voices: one playing instance of a clip with its own volume, pitch, loop flag and
// position. The OpenAL device plays them; the silent device runs the same state machine without
// sound, for headless runs, tests and machines without an audio device.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace engine {

class AudioClip;

enum class AudioVoiceState { Stopped, Playing, Paused };

// Ids are unique across devices, so an id kept from a replaced device never names a new voice.
using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

struct VoiceParams {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float time = 0.0f;  // start position in seconds
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    virtual std::string_view name() const = 0;
    virtual bool isSilent() const = 0;

    // Starts a voice; kNoVoice (with a log line) when the device has none left.
    [[nodiscard]] virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) = 0;
    // Stops the voice and frees it; unknown ids are ignored.
    virtual void Release(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void SetTime(VoiceId voice, float seconds) = 0;

    // Stopped for a voice that ended (and was not released) or that the device does not know.
    virtual AudioVoiceState State(VoiceId voice) = 0;
    // Position in the clip in seconds; 0 once stopped.
    virtual float Time(VoiceId voice) = 0;
    // The pitch the device holds for the voice; none for an unknown voice.
    virtual std::optional<float> Pitch(VoiceId voice) = 0;
    // Voices started and not yet released.
    virtual int voiceCount() const = 0;

  protected:
    static VoiceId NextVoiceId();
};

}  // namespace engine
