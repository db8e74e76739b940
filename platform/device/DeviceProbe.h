// What the machine says about its battery, heat, power mode, memory, graphics chip and model, read
// afresh on every call from the kernel's files (/sys and /proc). Anything missing or malformed reads as
// unknown: a battery level of -1, a temperature of -1, no power-save mode, 0 MB of memory. The roots
// are fields so that tests point them at small trees of their own.
#pragma once

#include <string>

namespace platform {

enum class BatteryStatus : int { Unknown = 0, Charging = 1, Discharging = 2, NotCharging = 3, Full = 4 };

const char* BatteryStatusName(BatteryStatus status);

struct DeviceProbe {
    std::string sysRoot = "/sys";
    std::string procRoot = "/proc";

    // The first battery of class/power_supply: its capacity as a fraction 0..1, or -1.
    [[nodiscard]] float BatteryLevel() const;
    [[nodiscard]] BatteryStatus BatteryStatusNow() const;
    // Degrees Celsius (the file holds tenths); -1 when absent or not above 0.
    [[nodiscard]] float BatteryTemperature() const;
    // The firmware's platform profile is "low-power".
    [[nodiscard]] bool PowerSaveMode() const;
    // MemTotal of meminfo in MB; 0 when unknown.
    [[nodiscard]] int SystemMemoryMB() const;
    // The graphics device of the current renderer (the GL renderer string); "Null" without one.
    [[nodiscard]] std::string GraphicsDeviceName() const;
    // The DMI product name; "Unknown" where the firmware gives none.
    [[nodiscard]] std::string DeviceModel() const;
    // "Linux " and the kernel release, or "Linux".
    [[nodiscard]] std::string OperatingSystem() const;
    // The first "model name" of cpuinfo, or "Unknown".
    [[nodiscard]] std::string Processor() const;
};

}  // namespace platform
