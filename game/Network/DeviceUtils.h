// Small facts of the device as texts: the installation's id, the model, the name, the kind and the
// system language. Each call asks afresh.
#pragma once

#include <string>

namespace game {

class DeviceUtils {
  public:
    DeviceUtils() = delete;

    // The analytics service's id of this installation; empty when it has none.
    [[nodiscard]] static std::string GetDeviceUniqueIdentifier();
    [[nodiscard]] static std::string GetDeviceModel();
    [[nodiscard]] static std::string GetDeviceName();
    // "Desktop" here; the kinds are "Unknown", "Handheld", "Console" and "Desktop".
    [[nodiscard]] static std::string GetDeviceType();
    // The English name of the device language ("English", "ChineseSimplified"), or "Unknown".
    [[nodiscard]] static std::string GetSystemLanguage();
};

}  // namespace game
