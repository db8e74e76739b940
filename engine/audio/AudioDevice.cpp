#include "engine/audio/AudioDevice.h"

#include <atomic>

namespace engine {

VoiceId AudioDevice::NextVoiceId() {
    static std::atomic<VoiceId> next{1};
    return next.fetch_add(1);
}

}  // namespace engine
