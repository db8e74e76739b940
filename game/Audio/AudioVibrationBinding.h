// One game sound: a clip (or a set to pick from at random) and the vibration played with it.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/meta/EnumNames.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

enum class IOSHapticType {
    None = 0,
    LightImpact = 1,
    Selection = 2,
    HeavyImpact = 3,
    Warning = 4,
    Success = 5,
    Failure = 6,
    MediumImpact = 7,
    RigidImpact = 8,
    SoftImpact = 9,
};
ENGINE_ENUM(IOSHapticType, None, LightImpact, Selection, HeavyImpact, Warning, Success, Failure, MediumImpact,
            RigidImpact, SoftImpact)

// "LightImpact"; empty for a value outside the enumeration.
std::string_view IOSHapticTypeName(IOSHapticType type);
// The kind of a name ("SoftImpact"); None for an unknown name.
IOSHapticType ParseIOSHapticType(std::string_view name);

struct AudioVibrationBinding {
    bool useMultipleClips = false;
    std::shared_ptr<engine::AudioClip> clip;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    IOSHapticType vibrationType = IOSHapticType::None;

    friend bool operator==(const AudioVibrationBinding&, const AudioVibrationBinding&) = default;
};

}  // namespace game
