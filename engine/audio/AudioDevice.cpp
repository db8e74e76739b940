/*
 * Hands out voice ids from one process-wide counter and limits seek positions to a clip's length.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>

namespace engine {

VoiceId AudioDevice::NextVoiceId() {
    // Starts at 1 because 0 is kNoVoice.
    static std::atomic<VoiceId> next{1};
    return next.fetch_add(1);
}

float AudioDevice::ClampToClip(const AudioClip& clip, float seconds) {
    // Four frames at 2 Hz give (4 - 1) / 2 = 1.5 seconds.
    const float last =
        static_cast<float>(std::max(clip.samples() - 1, 0)) / static_cast<float>(clip.frequency());
    return std::clamp(seconds, 0.0f, last);
}

}  // namespace engine
