// Device vibration for the game's sounds: the haptic kinds mapped onto the device's presets.
#pragma once

#include "game/Audio/AudioVibrationBinding.h"

namespace game {

class VibrationEffect {
  public:
    // Sets the device haptics switch.
    static void Init(bool isVibrateOn);
    // Plays one preset; None does nothing, a value outside the enumeration logs a warning.
    static void Vibrate(IOSHapticType vibrationType);
};

}  // namespace game
