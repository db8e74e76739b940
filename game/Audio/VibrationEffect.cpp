#include "game/Audio/VibrationEffect.h"

#include "engine/log/Debug.h"
#include "platform/haptics/Haptics.h"

#include <fmt/format.h>

#include <optional>

namespace game {

namespace {

std::optional<platform::HapticFeedback> PresetOf(IOSHapticType type) {
    using platform::HapticFeedback;
    switch (type) {
        case IOSHapticType::LightImpact:
            return HapticFeedback::LightImpact;
        case IOSHapticType::MediumImpact:
            return HapticFeedback::MediumImpact;
        case IOSHapticType::HeavyImpact:
            return HapticFeedback::HeavyImpact;
        case IOSHapticType::RigidImpact:
            return HapticFeedback::RigidImpact;
        case IOSHapticType::SoftImpact:
            return HapticFeedback::SoftImpact;
        case IOSHapticType::Selection:
            return HapticFeedback::Selection;
        case IOSHapticType::Success:
            return HapticFeedback::Success;
        case IOSHapticType::Warning:
            return HapticFeedback::Warning;
        case IOSHapticType::Failure:
            return HapticFeedback::Failure;
        case IOSHapticType::None:
            break;
    }
    return std::nullopt;
}

}  // namespace

std::string_view IOSHapticTypeName(IOSHapticType type) {
    switch (type) {
        case IOSHapticType::None:
            return "None";
        case IOSHapticType::LightImpact:
            return "LightImpact";
        case IOSHapticType::Selection:
            return "Selection";
        case IOSHapticType::HeavyImpact:
            return "HeavyImpact";
        case IOSHapticType::Warning:
            return "Warning";
        case IOSHapticType::Success:
            return "Success";
        case IOSHapticType::Failure:
            return "Failure";
        case IOSHapticType::MediumImpact:
            return "MediumImpact";
        case IOSHapticType::RigidImpact:
            return "RigidImpact";
        case IOSHapticType::SoftImpact:
            return "SoftImpact";
    }
    return {};
}

IOSHapticType ParseIOSHapticType(std::string_view name) {
    for (int v = 0; v <= 9; ++v) {
        auto type = static_cast<IOSHapticType>(v);
        if (IOSHapticTypeName(type) == name) return type;
    }
    return IOSHapticType::None;
}

void VibrationEffect::Init(bool isVibrateOn) {
    platform::Haptics::SetEnabled(isVibrateOn);
}

void VibrationEffect::Vibrate(IOSHapticType vibrationType) {
    if (vibrationType == IOSHapticType::None) return;
    auto preset = PresetOf(vibrationType);
    if (!preset) {
        engine::Debug::LogWarning(
            fmt::format("Unsupported vibration type: {}", static_cast<int>(vibrationType)));
        return;
    }
    platform::Haptics::Play(*preset);
}

}  // namespace game
