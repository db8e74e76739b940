/*
 * Translates the game's vibration kinds into the platform's haptic presets and plays them, and
 * converts the kinds to and from the names used in content. The on/off switch is handed to the
 * platform layer by Init; Vibrate does not check it.
 */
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
        // None shares the empty result with values outside the enumeration, so Vibrate has to sort
        // out None beforehand.
        case IOSHapticType::None:
            break;
    }
    return std::nullopt;
}

}  // namespace

std::string_view IOSHapticTypeName(IOSHapticType type) {
    return engine::EnumName(type);
}

IOSHapticType ParseIOSHapticType(std::string_view name) {
    // The comparison is case-sensitive: "SoftImpact" is found, while "softimpact" falls through to
    // None and gives no vibration.
    for (const auto& [type, spelled] : engine::EnumNames<IOSHapticType>())
        if (spelled == name) return type;  // exact names only, as the content spells them
    return IOSHapticType::None;
}

void VibrationEffect::Init(bool isVibrateOn) {
    platform::Haptics::SetEnabled(isVibrateOn);
}

void VibrationEffect::Vibrate(IOSHapticType vibrationType) {
    if (vibrationType == IOSHapticType::None) return;
    auto preset = PresetOf(vibrationType);
    // Reached only by a value outside the enumeration, such as a cast from 42; it is logged as its
    // number because it has no name.
    if (!preset) {
        engine::Debug::LogWarning(
            fmt::format("Unsupported vibration type: {}", static_cast<int>(vibrationType)));
        return;
    }
    platform::Haptics::Play(*preset);
}

}  // namespace game
