// The device haptics facility: the phone's preset feedback kinds behind one switch. A desktop has no
// motor, so each feedback played while the switch is on is one log line.
#pragma once

#include "engine/meta/EnumNames.h"

#include <string_view>

namespace platform {

enum class HapticFeedback {
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    Selection,
    Success,
    Warning,
    Failure,
};
ENGINE_ENUM(HapticFeedback, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact, Selection,
            Success, Warning, Failure)

// The preset's name as the log prints it ("LightImpact"); empty for a value outside the enumeration.
std::string_view HapticFeedbackName(HapticFeedback kind);

class Haptics {
  public:
    // The device switch; while it is off every feedback call does nothing. On at start.
    static void SetEnabled(bool enabled);
    static bool enabled();

    // Plays one preset: logs "[Haptics] Play: <kind>". A value outside the enumeration logs a warning.
    static void Play(HapticFeedback kind);

    // Feedbacks actually played (switch on, known kind) since start or the last Reset.
    static int playedCount();
    // Back to the start state: switch on, nothing played.
    static void Reset();
};

}  // namespace platform
