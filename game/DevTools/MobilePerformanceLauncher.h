// Chooses between the engine's high and power-saving quality presets, each with its own frame rate:
// at start from the battery, its heat, the power-save mode, the memory and the graphics chip, and while
// the game runs it steps down on a sustained low frame rate, low battery, power-save mode or heat. The
// player's preference ("graphics_quality_preference": Smart, High, Low) overrides the choice. One
// launcher lives across scenes, made at boot; the developer panel reads and freezes it.
#pragma once

#include "game/Core/GraphicsQualityPreference.h"

#include "platform/device/DeviceProbe.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>

namespace engine {
class GameObject;
}  // namespace engine

namespace game::Corvanta::Tools {

enum class IOSThermalState : int { Unknown = -1, Nominal = 0, Fair = 1, Serious = 2, Critical = 3 };

struct IOSPowerStateInfo {
    IOSThermalState ThermalState = IOSThermalState::Unknown;
    bool LowPowerModeEnabled = false;
    bool ShouldEnablePowerSavingMode = false;

    [[nodiscard]] std::string ToString() const;
    bool operator==(const IOSPowerStateInfo&) const = default;
};

class MobilePerformanceLauncher : public engine::ComponentBase<MobilePerformanceLauncher> {
  public:
    enum class PerformanceMode : int { High = 0, PowerSaving = 1 };
    using QualityPreference = GraphicsQualityPreference::QualityPreference;
    enum class DowngradeReasonType : int {
        None = 0,
        Startup = 1,
        LowBattery = 2,
        LowMemory = 3,
        LowEndDevice = 4,
        LowFps = 5,
        AndroidPowerSave = 6,
        AndroidTemperature = 7,
        IosPowerSave = 8,
        Manual = 9,
    };

    static constexpr const char* PreferenceKey = GraphicsQualityPreference::PreferenceKey;

    // ---- settings (ranges kept by ClampSettings) ----
    std::string highQualityName = "Mobile_High";
    std::string powerSavingQualityName = "Mobile_PowerSaving";
    int highQualityFrameRate = 30;
    int powerSavingFrameRate = 30;
    int androidLowMemoryThresholdMB = 5000;
    float lowBatteryThreshold = 0.25f;
    bool enableFpsAutoDowngrade = true;
    float fpsDowngradeThreshold = 25;
    float fpsLowDurationToDowngrade = 10;
    float fpsMonitorStartDelay = 10;
    float fpsSampleInterval = 1;
    bool enableBatteryAutoDowngrade = true;
    float runtimeLowBatteryThreshold = 0.2f;
    float batteryCheckInterval = 5;
    bool enableAndroidPowerSaveModeCheck = true;
    float androidPowerSaveCheckInterval = 5;
    bool enableAndroidBatteryTemperatureCheck = true;
    float androidBatteryTemperatureThreshold = 42;
    float androidTemperatureCheckInterval = 10;
    bool enableAndroidLowEndGpuList = true;
    bool allowRuntimeAutoUpgrade = false;
    float stableDurationToUpgrade = 30;
    float fpsUpgradeThreshold = 29;
    bool blockUpgradeWhenBatteryLow = true;
    bool showDebugOverlay = false;
    bool logDebugInfo = true;  // switched off at wake-up
    bool keepQualityForced = false;

    // The readings of the machine; the boot's launcher reads the real one, tests a fixture tree.
    platform::DeviceProbe probe;

    // Puts every setting back into its range (what the editor of the settings enforces).
    void ClampSettings();

    // ---- the player's preference (GraphicsQualityPreference's) ----
    // Missing, or stored outside 0..2: Smart.
    [[nodiscard]] static QualityPreference SelectedQualityPreference() {
        return GraphicsQualityPreference::SelectedQualityPreference();
    }
    // Throws std::out_of_range naming "preference" for a value outside the enumeration, storing nothing;
    // otherwise stores it, saves the preferences and, when a launcher lives, makes the choice again now.
    static void SetQualityPreference(QualityPreference preference) {
        GraphicsQualityPreference::SetQualityPreference(preference);
    }

    // The live launcher, or null.
    [[nodiscard]] static MobilePerformanceLauncher* Instance() { return instance.get(); }
    // The boot's launcher: an object "MobilePerformanceLauncher" kept across scenes.
    static MobilePerformanceLauncher* CreateAtBoot(const platform::DeviceProbe& readings = {});

    [[nodiscard]] PerformanceMode CurrentMode() const { return currentMode; }
    [[nodiscard]] bool IsPowerSaving() const { return currentMode == PerformanceMode::PowerSaving; }
    [[nodiscard]] float CurrentAverageFps() const { return currentAverageFps; }
    [[nodiscard]] const std::string& LastReason() const { return lastReason; }
    [[nodiscard]] DowngradeReasonType LastReasonType() const { return lastReasonType; }
    [[nodiscard]] int TargetFrameRate() const;
    [[nodiscard]] int HighQualityIndex() const { return highQualityIndex; }
    [[nodiscard]] int PowerSavingQualityIndex() const { return powerSavingQualityIndex; }
    [[nodiscard]] float LowFpsDuration() const { return lowFpsDuration; }
    [[nodiscard]] float StableFpsDuration() const { return stableFpsDuration; }

    void SetMode(PerformanceMode mode, const std::string& reason, DowngradeReasonType reasonType);
    void SetModeOnStartup();
    void ApplyFrameRate();
    [[nodiscard]] bool IsKnownLowEndDevice() const;
    // The substring test of the weak-chip list on a graphics device name.
    [[nodiscard]] static bool IsKnownLowEndGpu(const std::string& deviceName);
    void TryAutoUpgrade();
    [[nodiscard]] std::string OverlayText() const;
    void LogDeviceInfo() const;
    // The iOS bridge's notices.
    void OnIOSPowerStateChanged(IOSPowerStateInfo state);
    void OnPowerSavingModeSuggestionChanged(bool shouldEnable);

    static const char* ModeName(PerformanceMode mode);
    static const char* ReasonTypeName(DowngradeReasonType type);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void ResolveQualityIndices();
    // The stored preference changed: the battery and the system read again, then the startup choice.
    void ChooseAgain();
    void ResetFpsSampling();
    void ReadBattery();
    void ReadAndroidPowerSave();
    void ReadAndroidTemperature();
    void MonitorFps(float dt);
    void MonitorBattery();
    void MonitorPowerSave();
    void MonitorTemperature();
    void OnFocus(bool focused);
    void OnPause(bool paused);
    void Resumed();
    void RefreshOverlay();
    [[nodiscard]] int QualityIndexOf(PerformanceMode mode) const;
    [[nodiscard]] const std::string& QualityNameOf(PerformanceMode mode) const;
    [[nodiscard]] bool BatteryLow(float threshold) const;

    static inline engine::Ref<MobilePerformanceLauncher> instance;
    bool duplicate_ = false;

    PerformanceMode currentMode = PerformanceMode::High;
    int highQualityIndex = -1;
    int powerSavingQualityIndex = -1;
    double startTime = 0;
    float fpsSampleTimer = 0;
    int fpsFrameCount = 0;
    float currentAverageFps = 0;
    float lowFpsDuration = 0;
    float stableFpsDuration = 0;
    bool applicationPaused = false;
    bool applicationFocused = true;
    float generalMonitorTimer = 0;
    float batteryTimer = 0;
    float androidPowerSaveTimer = 0;
    float androidTemperatureTimer = 0;
    float cachedBatteryLevel = -1;
    platform::BatteryStatus cachedBatteryStatus = platform::BatteryStatus::Unknown;
    float androidBatteryTemperature = -1;
    bool androidPowerSaveMode = false;
    std::string lastReason = "None";
    DowngradeReasonType lastReasonType = DowngradeReasonType::None;
    IOSPowerStateInfo currentIOSPowerState;
    engine::Ref<engine::GameObject> overlay_;
};

}  // namespace game::Corvanta::Tools

namespace game {
using Corvanta::Tools::MobilePerformanceLauncher;
}
