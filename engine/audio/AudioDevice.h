// An output for voices: one playing instance of a clip with its own volume, pitch, loop flag and
// position. The OpenAL device plays them; the silent device runs the same state machine without
// sound, for headless runs, tests and machines without an audio device.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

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
    // What every device keeps of a voice; each device adds its own state.
    struct VoiceBase {
        // Keeps the clip (and what the device made of it) alive while the voice may play it.
        std::shared_ptr<const AudioClip> clip;
    };

    // The voices a device holds, by id.
    template <class Voice>
    class VoiceTable {
      public:
        Voice* Find(VoiceId id) {
            auto it = voices_.find(id);
            return it == voices_.end() ? nullptr : &it->second;
        }
        VoiceId Add(Voice voice) {
            VoiceId id = NextVoiceId();
            voices_.emplace(id, std::move(voice));
            return id;
        }
        // The voice, taken out of the table; none for an unknown id.
        std::optional<Voice> Take(VoiceId id) {
            auto it = voices_.find(id);
            if (it == voices_.end()) return std::nullopt;
            std::optional<Voice> voice(std::move(it->second));
            voices_.erase(it);
            return voice;
        }
        int size() const { return static_cast<int>(voices_.size()); }
        auto begin() { return voices_.begin(); }
        auto end() { return voices_.end(); }
        void clear() { voices_.clear(); }

      private:
        std::unordered_map<VoiceId, Voice> voices_;
    };

    // A position in seconds kept inside the clip: devices seek no further than its last frame.
    static float ClampToClip(const AudioClip& clip, float seconds);

    static VoiceId NextVoiceId();
};

}  // namespace engine
