/*
 * Forwards each query to the analytics service or the engine's system information and keeps
 * nothing itself; the identifier is optional at its source and becomes an empty string when
 * absent.
 */
#include "game/Network/DeviceUtils.h"

#include "platform/analytics/AnalyticsService.h"

#include "engine/core/SystemInfo.h"

namespace game {

std::string DeviceUtils::GetDeviceUniqueIdentifier() {
    return platform::AnalyticsService::DeviceId().value_or(std::string());
}

std::string DeviceUtils::GetDeviceModel() {
    return engine::SystemInfo::deviceModel();
}

std::string DeviceUtils::GetDeviceName() {
    return engine::SystemInfo::deviceName();
}

std::string DeviceUtils::GetDeviceType() {
    return engine::SystemInfo::deviceType();
}

std::string DeviceUtils::GetSystemLanguage() {
    return engine::SystemInfo::systemLanguage();
}

}  // namespace game
