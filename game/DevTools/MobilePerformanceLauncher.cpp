/*
 * Switches the game between a high and a power-saving mode, each a quality preset with its own
 * frame rate. At boot the selected preference decides or, when it is Smart, the device readings
 * do. Afterwards each running frame feeds the FPS average and, in half-second ticks, the battery,
 * power-save and temperature checks, which can step down; a long enough stable stretch can step
 * back up. Mode changes go through SetMode, which also restarts the FPS sampling, so old samples
 * do not count against the new mode. A manual choice sets keepQualityForced, which blocks the
 * automatic changes until the mode is chosen again.
 */
#include "game/DevTools/MobilePerformanceLauncher.h"

#include "game/Core/PersistentObjectLifetime.h"
#include "game/DevTools/IOSPowerStateBridge.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <thread>

namespace game::Corvanta::Tools {

namespace {

using Mode = MobilePerformanceLauncher::PerformanceMode;
using Reason = MobilePerformanceLauncher::DowngradeReasonType;

// Seconds between two rounds of the slow monitors. Their timers add this much per call, so a check
// interval is met on a whole tick: 1.2 s is reached on the third tick, at 1.5 s.
constexpr float kGeneralTick = 0.5f;
// The overlay draws over every screen, the developer panel included.
constexpr int kOverlayOrder = 32500;

// Searched for as parts of the lower-cased device name, so entries must be lower case; "mali-g52"
// also matches "Mali-G52 MC2". Keep the array size equal to the number of entries: a larger size
// would leave null pointers at the end, which the search cannot take.
constexpr std::array<const char*, 27> kLowEndGpus{
    "adreno 304", "adreno 305", "adreno 306", "adreno 405", "adreno 505",     "adreno 506",    "adreno 508",
    "adreno 509", "adreno 610", "adreno 612", "adreno 615", "adreno 616",     "adreno 618",    "mali-400",
    "mali-450",   "mali-t720",  "mali-t760",  "mali-t820",  "mali-t830",      "mali-t860",     "mali-t880",
    "mali-g31",   "mali-g51",   "mali-g52",   "mali-g57",   "powervr ge8100", "powervr ge8320"};

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whole percent of a fraction, halves to even.
long Percent(float level) {
    // With the default rounding mode 0.125 gives 12.5 and so 12, while 0.375 gives 37.5 and so 38.
    return std::lrint(static_cast<double>(level) * 100.0);
}

const char* Bool(bool v) {
    return v ? "True" : "False";
}

}  // namespace

// The name starts as "Unknown", so a state outside the listed cases still prints something
// readable.
std::string IOSPowerStateInfo::ToString() const {
    const char* thermal = "Unknown";
    switch (ThermalState) {
        case IOSThermalState::Nominal:
            thermal = "Nominal";
            break;
        case IOSThermalState::Fair:
            thermal = "Fair";
            break;
        case IOSThermalState::Serious:
            thermal = "Serious";
            break;
        case IOSThermalState::Critical:
            thermal = "Critical";
            break;
        case IOSThermalState::Unknown:
            break;
    }
    return fmt::format("ThermalState={}, LowPowerModeEnabled={}, ShouldEnablePowerSavingMode={}", thermal,
                       Bool(LowPowerModeEnabled), Bool(ShouldEnablePowerSavingMode));
}

const char* MobilePerformanceLauncher::ModeName(PerformanceMode mode) {
    return mode == PerformanceMode::High ? "High" : "PowerSaving";
}

// The table is indexed by the enum's numeric value, so its order must follow the enum; a new
// reason needs its name at the same position. A value past the end reads as "None".
const char* MobilePerformanceLauncher::ReasonTypeName(DowngradeReasonType type) {
    static constexpr std::array<const char*, 10> names{
        "None",   "Startup",          "LowBattery",         "LowMemory",    "LowEndDevice",
        "LowFps", "AndroidPowerSave", "AndroidTemperature", "IosPowerSave", "Manual"};
    const auto index = static_cast<std::size_t>(type);
    return index < names.size() ? names[index] : "None";
}

// Brings the settings into ranges the rest of the code relies on: frame rates of at least 15 keep
// the division in MonitorFps away from zero, and the lower bounds on intervals keep the checks
// from running on every tick.
void MobilePerformanceLauncher::ClampSettings() {
    highQualityFrameRate = std::clamp(highQualityFrameRate, 15, 120);
    // The high rate has to be clamped first, because it is the upper bound here and std::clamp
    // needs a bound no lower than 15. With a high rate of 10 and a saving rate of 30, both end at
    // 15.
    powerSavingFrameRate = std::clamp(powerSavingFrameRate, 15, highQualityFrameRate);
    androidLowMemoryThresholdMB = std::max(androidLowMemoryThresholdMB, 512);
    lowBatteryThreshold = std::clamp(lowBatteryThreshold, 0.0f, 1.0f);
    fpsDowngradeThreshold = std::max(fpsDowngradeThreshold, 1.0f);
    fpsLowDurationToDowngrade = std::max(fpsLowDurationToDowngrade, 1.0f);
    fpsMonitorStartDelay = std::max(fpsMonitorStartDelay, 0.0f);
    fpsSampleInterval = std::max(fpsSampleInterval, 0.25f);
    runtimeLowBatteryThreshold = std::clamp(runtimeLowBatteryThreshold, 0.0f, 1.0f);
    batteryCheckInterval = std::max(batteryCheckInterval, 1.0f);
    androidPowerSaveCheckInterval = std::max(androidPowerSaveCheckInterval, 1.0f);
    // The floor of 35 also means that a temperature of 0 can never count as hot, neither at
    // startup nor when an upgrade is considered.
    androidBatteryTemperatureThreshold = std::clamp(androidBatteryTemperatureThreshold, 35.0f, 60.0f);
    androidTemperatureCheckInterval = std::max(androidTemperatureCheckInterval, 3.0f);
    stableDurationToUpgrade = std::max(stableDurationToUpgrade, 5.0f);
    fpsUpgradeThreshold = std::max(fpsUpgradeThreshold, 1.0f);
}

// ---- the preference ----------------------------------------------------------------------------------

void MobilePerformanceLauncher::ChooseAgain() {
    // Cleared first, because SetModeOnStartup only ever sets it. Left on, a change from a manual
    // choice back to Smart would keep the automatic changes blocked.
    keepQualityForced = false;
    ReadBattery();
    ResetFpsSampling();
    if (enableAndroidPowerSaveModeCheck) ReadAndroidPowerSave();
    if (enableAndroidBatteryTemperatureCheck) ReadAndroidTemperature();
    // Judges by the cached readings, which is why they are refreshed above; the FPS reset makes
    // the new choice start with an empty average.
    SetModeOnStartup();
}

// Makes the launcher with its device readings already in place and returns the live one, which is
// an earlier launcher if there was one.
MobilePerformanceLauncher* MobilePerformanceLauncher::CreateAtBoot(const platform::DeviceProbe& readings) {
    engine::GameObject* go = nullptr;
    MobilePerformanceLauncher* launcher = nullptr;
    {
        engine::ConstructionScope scope;  // the readings are in place before the wake-up reads them
        go = engine::GameObject::Create("MobilePerformanceLauncher");
        launcher = go->AddComponent<MobilePerformanceLauncher>();
        launcher->probe = readings;
    }
    // The wake-up has run once the scope has closed, so the flag already tells whether this
    // launcher gave way to an earlier one.
    return launcher->duplicate_ ? Instance() : launcher;
}

// ---- life cycle --------------------------------------------------------------------------------------

void MobilePerformanceLauncher::Awake() {
    // Only one launcher may live. A later one marks itself and leaves before it touches the shared
    // instance, the preference callback or the frame rate.
    if (MobilePerformanceLauncher* live = instance.get(); live && live != this) {
        duplicate_ = true;
        engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
    // Looks the launcher up at call time instead of capturing this, so a preference change after
    // the launcher is gone does nothing.
    GraphicsQualityPreference::onChanged = [] {
        if (MobilePerformanceLauncher* launcher = Instance()) launcher->ChooseAgain();
    };
    PersistentObjectLifetime::Preserve(gameObject());
    keepQualityForced = false;
    showDebugOverlay = false;
    logDebugInfo = false;
    // The order from here on matters: the limits must hold before the frame rate is applied, and
    // both the preset indices and the readings must be there before SetModeOnStartup, since
    // SetMode refuses a preset without an index.
    ClampSettings();
    startTime = engine::Time::realtimeSinceStartup();
    ResolveQualityIndices();
    ApplyFrameRate();
    ReadBattery();
    if (enableAndroidPowerSaveModeCheck) ReadAndroidPowerSave();
    if (enableAndroidBatteryTemperatureCheck) ReadAndroidTemperature();
    SetModeOnStartup();
    LogDeviceInfo();
}

void MobilePerformanceLauncher::OnEnable() {
    // A duplicate must not listen: until it is destroyed it would answer focus and power events
    // alongside the live launcher.
    if (duplicate_) return;
    engine::Application::focusChanged.Subscribe(engine::Bind<&MobilePerformanceLauncher::OnFocus>(this));
    engine::Application::pauseChanged.Subscribe(engine::Bind<&MobilePerformanceLauncher::OnPause>(this));
    IOSPowerStateBridge::StateChanged.Subscribe(
        engine::Bind<&MobilePerformanceLauncher::OnIOSPowerStateChanged>(this));
    IOSPowerStateBridge::PowerSavingModeSuggestionChanged.Subscribe(
        engine::Bind<&MobilePerformanceLauncher::OnPowerSavingModeSuggestionChanged>(this));
}

void MobilePerformanceLauncher::OnDisable() {
    // Mirrors OnEnable: a duplicate subscribed to nothing, so it has nothing to take back. A
    // handler added there needs its counterpart here, or the event would keep calling a disabled
    // launcher.
    if (duplicate_) return;
    engine::Application::focusChanged.Unsubscribe(engine::Bind<&MobilePerformanceLauncher::OnFocus>(this));
    engine::Application::pauseChanged.Unsubscribe(engine::Bind<&MobilePerformanceLauncher::OnPause>(this));
    IOSPowerStateBridge::StateChanged.Unsubscribe(
        engine::Bind<&MobilePerformanceLauncher::OnIOSPowerStateChanged>(this));
    IOSPowerStateBridge::PowerSavingModeSuggestionChanged.Unsubscribe(
        engine::Bind<&MobilePerformanceLauncher::OnPowerSavingModeSuggestionChanged>(this));
}

void MobilePerformanceLauncher::OnDestroy() {
    // A duplicate is destroyed while the live launcher goes on, so only the registered one may
    // clear the pointer.
    if (instance.get() == this) instance = nullptr;
}

void MobilePerformanceLauncher::Update() {
    // Comes before the early return, so the overlay still appears, hides and refreshes while the
    // game clock is stopped.
    RefreshOverlay();
    if (applicationPaused || !applicationFocused || engine::Time::timeScale() <= 0) {
        // Repeated on each skipped frame, which keeps moving startTime forward: after a pause the
        // whole start delay runs again, and the low and stable stretches begin at zero.
        ResetFpsSampling();
        return;
    }
    // Unscaled time keeps the measured rate true in slow motion; at a time scale of 0.5 the scaled
    // delta would make 30 FPS look like 60.
    const float dt = engine::Time::unscaledDeltaTime();
    if (enableFpsAutoDowngrade) MonitorFps(dt);
    generalMonitorTimer += dt;
    // A long frame is caught up tick by tick and the rest is carried over: 1.2 s runs the checks
    // twice and leaves 0.2 s.
    while (generalMonitorTimer >= kGeneralTick) {
        generalMonitorTimer -= kGeneralTick;
        if (enableBatteryAutoDowngrade) MonitorBattery();
        if (enableAndroidPowerSaveModeCheck) MonitorPowerSave();
        if (enableAndroidBatteryTemperatureCheck) MonitorTemperature();
    }
    // Runs after the monitors, so it sees this frame's readings. A step down just made has reset
    // the stable time, so it cannot be undone in the same frame.
    TryAutoUpgrade();
}

// ---- choosing and applying ---------------------------------------------------------------------------

void MobilePerformanceLauncher::ResolveQualityIndices() {
    // Presets are found by exact name, and their position in this list is the level number the
    // engine takes. A name that is not found gives -1, which SetMode later turns down.
    const std::vector<std::string> names = engine::QualitySettings::names();
    auto find = [&names](const std::string& name) {
        const auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1 : static_cast<int>(it - names.begin());
    };
    highQualityIndex = find(highQualityName);
    powerSavingQualityIndex = find(powerSavingQualityName);
    if (highQualityIndex < 0)
        engine::Debug::LogWarning("[MobilePerformanceLauncher] High quality not found: " + highQualityName);
    if (powerSavingQualityIndex < 0)
        engine::Debug::LogWarning("[MobilePerformanceLauncher] Power saving quality not found: " +
                                  powerSavingQualityName);
}

int MobilePerformanceLauncher::QualityIndexOf(PerformanceMode mode) const {
    return mode == PerformanceMode::High ? highQualityIndex : powerSavingQualityIndex;
}

const std::string& MobilePerformanceLauncher::QualityNameOf(PerformanceMode mode) const {
    return mode == PerformanceMode::High ? highQualityName : powerSavingQualityName;
}

// Follows currentMode, so it gives the new rate only after SetMode has stored the new mode.
int MobilePerformanceLauncher::TargetFrameRate() const {
    return currentMode == PerformanceMode::High ? highQualityFrameRate : powerSavingFrameRate;
}

// A negative level means the charge is unknown and never counts as low. The threshold itself does:
// at 0.2 a level of 0.2 is low, unless the battery is charging or full.
bool MobilePerformanceLauncher::BatteryLow(float threshold) const {
    return cachedBatteryLevel >= 0 && cachedBatteryLevel <= threshold &&
           cachedBatteryStatus != platform::BatteryStatus::Charging &&
           cachedBatteryStatus != platform::BatteryStatus::Full;
}

void MobilePerformanceLauncher::SetModeOnStartup() {
    const QualityPreference preference = SelectedQualityPreference();
    // A fixed preference skips the device checks altogether, so a hot or nearly empty phone still
    // gets the mode that was picked.
    if (preference != QualityPreference::Smart) {
        const PerformanceMode mode =
            preference == QualityPreference::High ? PerformanceMode::High : PerformanceMode::PowerSaving;
        // From here on the monitors, the automatic upgrade and the iOS suggestion leave the mode
        // alone.
        keepQualityForced = true;
        SetMode(mode, std::string("Manual: ") + ModeName(mode), DowngradeReasonType::Manual);
        return;
    }
    auto powerSaving = [this](const char* text, DowngradeReasonType type) {
        SetMode(PerformanceMode::PowerSaving, std::string("Startup: ") + text, type);
    };
    // The first match wins and gives the reason shown to developers: temperature, battery, system
    // power save, memory, then GPU. A hot phone with little memory is reported as hot. A memory
    // size of 0 counts as unknown and does not lead to power saving.
    if (enableAndroidBatteryTemperatureCheck &&
        androidBatteryTemperature >= androidBatteryTemperatureThreshold)
        powerSaving("Android Battery Temperature", DowngradeReasonType::AndroidTemperature);
    else if (BatteryLow(lowBatteryThreshold))
        powerSaving("Low Battery", DowngradeReasonType::LowBattery);
    else if (enableAndroidPowerSaveModeCheck && androidPowerSaveMode)
        powerSaving("Android Power Save Mode", DowngradeReasonType::AndroidPowerSave);
    else if (const int memory = probe.SystemMemoryMB(); memory > 0 && memory < androidLowMemoryThresholdMB)
        powerSaving("Low Memory Device", DowngradeReasonType::LowMemory);
    else if (IsKnownLowEndDevice())
        powerSaving("Known Low-End Device", DowngradeReasonType::LowEndDevice);
    else
        SetMode(PerformanceMode::High, "Startup: Prefer High Quality", DowngradeReasonType::Startup);
}

void MobilePerformanceLauncher::SetMode(PerformanceMode mode, const std::string& reason,
                                        DowngradeReasonType reasonType) {
    const int index = QualityIndexOf(mode);
    // A missing preset leaves the mode, the reason and the frame rate as they were.
    if (index < 0) {
        engine::Debug::LogWarning("[MobilePerformanceLauncher] Quality not found: " + QualityNameOf(mode));
        return;
    }
    // The engine's level is compared as well as the mode, because currentMode can already hold the
    // wanted value while the engine still runs another preset. When both match, only the reason
    // and the frame rate are brought up to date, and the FPS stretches carry on.
    if (mode == currentMode && engine::QualitySettings::GetQualityLevel() == index) {
        lastReason = reason;
        lastReasonType = reasonType;
        ApplyFrameRate();
        return;
    }
    engine::QualitySettings::SetQualityLevel(index, true);
    // Must be stored before ApplyFrameRate, which picks the target by the current mode.
    currentMode = mode;
    lastReason = reason;
    lastReasonType = reasonType;
    ApplyFrameRate();
    // Frames measured under the old preset say nothing about the new one. This also starts the
    // monitoring delay again, so the cost of the switch itself can stay out of the average.
    ResetFpsSampling();
    if (logDebugInfo) {
        const auto& names = engine::QualitySettings::names();
        engine::Debug::Log(fmt::format(
            "[MobilePerformanceLauncher] Applied {}. Reason: {}, Quality: {}, RP: {}", ModeName(mode), reason,
            names[static_cast<std::size_t>(index)], engine::RenderPipeline::name()));
    }
}

void MobilePerformanceLauncher::ApplyFrameRate() {
    // Holds the floor of 15 even if a setting was changed after ClampSettings ran.
    const int target = std::max(TargetFrameRate(), 15);
    // With vertical sync on, the display would pace the frames, so it is turned off to let the
    // target rate decide. Both setters are called only on a difference, as this also runs on every
    // resume.
    if (engine::QualitySettings::vSyncCount() != 0) engine::QualitySettings::SetVSyncCount(0);
    if (engine::Application::targetFrameRate() != target) engine::Application::SetTargetFrameRate(target);
}

void MobilePerformanceLauncher::ResetFpsSampling() {
    // startTime marks the beginning of the current measuring period, not of the program;
    // MonitorFps counts its start delay from here.
    startTime = engine::Time::realtimeSinceStartup();
    fpsSampleTimer = 0;
    fpsFrameCount = 0;
    currentAverageFps = 0;
    lowFpsDuration = 0;
    stableFpsDuration = 0;
}

// ---- readings and monitors ---------------------------------------------------------------------------

void MobilePerformanceLauncher::ReadBattery() {
    cachedBatteryLevel = probe.BatteryLevel();
    cachedBatteryStatus = probe.BatteryStatusNow();
}

void MobilePerformanceLauncher::ReadAndroidPowerSave() {
    androidPowerSaveMode = probe.PowerSaveMode();
}

void MobilePerformanceLauncher::ReadAndroidTemperature() {
    androidBatteryTemperature = probe.BatteryTemperature();
}

// Averages the frames over a sample of at least fpsSampleInterval, adds the sample's length to
// either the low or the stable stretch, and steps down once the low stretch is long enough.
void MobilePerformanceLauncher::MonitorFps(float dt) {
    if (engine::Time::realtimeSinceStartup() - startTime < fpsMonitorStartDelay) return;
    ++fpsFrameCount;
    fpsSampleTimer += dt;
    if (fpsSampleTimer < fpsSampleInterval) return;
    // The real length is used, not the nominal interval, since the last frame overshoots it: 31
    // frames in 0.52 s are about 59.6 FPS.
    const float sample = fpsSampleTimer;
    currentAverageFps = static_cast<float>(fpsFrameCount) / sample;
    const double refresh = engine::Screen::refreshRate().value();
    const double target = TargetFrameRate();
    // The rate the display can really show evenly: each frame stays for a whole number of
    // refreshes. A target of 60 on a 90 Hz screen needs ceil(1.5) = 2 refreshes, so 45 FPS. An
    // unknown refresh rate leaves the target as it is.
    const double effective = refresh > 0 ? refresh / std::ceil(refresh / target) : target;
    // The limit is five sixths of that rate, or the set threshold if lower. For the 45 FPS above
    // it is about 37.5, so a game held to 45 by its screen is not taken for a slow one.
    const float lowLimit = std::min(fpsDowngradeThreshold, static_cast<float>(effective * 0.8333333));
    if (currentAverageFps < lowLimit) {
        lowFpsDuration += sample;
        stableFpsDuration = 0;
    } else {
        lowFpsDuration = 0;
        // A rate between the two limits clears both stretches: with limits of 50 and 55, a sample
        // of 52 counts neither as low nor as stable. Only unbroken runs of samples lead to a
        // change.
        stableFpsDuration = currentAverageFps >= fpsUpgradeThreshold ? stableFpsDuration + sample : 0;
    }
    fpsSampleTimer = 0;
    fpsFrameCount = 0;
    // The stretches are kept in both modes, but only the high mode has anything to step down from.
    if (currentMode == PerformanceMode::High && !keepQualityForced &&
        lowFpsDuration >= fpsLowDurationToDowngrade)
        SetMode(PerformanceMode::PowerSaving, fmt::format("Runtime: Low FPS {:.1f}", currentAverageFps),
                DowngradeReasonType::LowFps);
}

void MobilePerformanceLauncher::MonitorBattery() {
    batteryTimer += kGeneralTick;
    if (batteryTimer < batteryCheckInterval) return;
    batteryTimer = 0;
    // Read in power-saving mode too, because TryAutoUpgrade and the overlay use the cached values.
    ReadBattery();
    // The runtime threshold is separate from the one used at startup, so the two can differ.
    if (currentMode == PerformanceMode::High && !keepQualityForced && BatteryLow(runtimeLowBatteryThreshold))
        SetMode(PerformanceMode::PowerSaving,
                fmt::format("Runtime: Low Battery {}%", Percent(cachedBatteryLevel)),
                DowngradeReasonType::LowBattery);
}

void MobilePerformanceLauncher::MonitorPowerSave() {
    androidPowerSaveTimer += kGeneralTick;
    if (androidPowerSaveTimer < androidPowerSaveCheckInterval) return;
    androidPowerSaveTimer = 0;
    // The cached flag also holds back TryAutoUpgrade, so it has to be refreshed in both modes for
    // an upgrade to become possible again.
    ReadAndroidPowerSave();
    if (androidPowerSaveMode && currentMode == PerformanceMode::High && !keepQualityForced)
        SetMode(PerformanceMode::PowerSaving, "Runtime: Android Power Save Mode",
                DowngradeReasonType::AndroidPowerSave);
}

void MobilePerformanceLauncher::MonitorTemperature() {
    androidTemperatureTimer += kGeneralTick;
    if (androidTemperatureTimer < androidTemperatureCheckInterval) return;
    androidTemperatureTimer = 0;
    ReadAndroidTemperature();
    // Zero or less is taken as no reading. The threshold itself already counts as too hot, just as
    // in TryAutoUpgrade, so the same temperature cannot cause a step down and allow a step up.
    if (androidBatteryTemperature > 0 && androidBatteryTemperature >= androidBatteryTemperatureThreshold &&
        currentMode == PerformanceMode::High && !keepQualityForced)
        SetMode(PerformanceMode::PowerSaving,
                fmt::format("Runtime: Android Battery Temp {:.1f}C", androidBatteryTemperature),
                DowngradeReasonType::AndroidTemperature);
}

// Only the device name is lowered here; the list is lower case already. An empty name matches no
// entry.
bool MobilePerformanceLauncher::IsKnownLowEndGpu(const std::string& deviceName) {
    const std::string name = Lower(deviceName);
    return std::any_of(kLowEndGpus.begin(), kLowEndGpus.end(),
                       [&name](const char* chip) { return name.find(chip) != std::string::npos; });
}

bool MobilePerformanceLauncher::IsKnownLowEndDevice() const {
    return enableAndroidLowEndGpuList && IsKnownLowEndGpu(probe.GraphicsDeviceName());
}

void MobilePerformanceLauncher::TryAutoUpgrade() {
    // The stable time grows only in MonitorFps, so without FPS monitoring it does not build up. It
    // must be gathered in power-saving mode, since the switch into that mode set it to zero.
    if (!allowRuntimeAutoUpgrade || keepQualityForced || currentMode != PerformanceMode::PowerSaving ||
        stableFpsDuration < stableDurationToUpgrade)
        return;
    // The conditions that cause a step down are asked again here. Without them a smooth stretch
    // would lift the mode while the battery is low or the phone hot, and the next check would drop
    // it again.
    if (blockUpgradeWhenBatteryLow && BatteryLow(runtimeLowBatteryThreshold)) return;
    if (androidPowerSaveMode) return;
    if (androidBatteryTemperature >= androidBatteryTemperatureThreshold) return;
    SetMode(PerformanceMode::High, "Runtime: Stable Performance Auto Upgrade", DowngradeReasonType::None);
}

// ---- focus, pause and the iOS notices ----------------------------------------------------------------

void MobilePerformanceLauncher::OnFocus(bool focused) {
    // Focus and pause are kept apart because they arrive as separate events; Update measures only
    // while the game is focused and not paused.
    applicationFocused = focused;
    ResetFpsSampling();
    if (focused) Resumed();
}

void MobilePerformanceLauncher::OnPause(bool paused) {
    applicationPaused = paused;
    ResetFpsSampling();
    if (!paused) Resumed();
}

void MobilePerformanceLauncher::Resumed() {
    // Puts the frame rate back if it was changed in the meantime. The readings below only refresh
    // the cache and choose no mode; that is left to the monitors and TryAutoUpgrade.
    ApplyFrameRate();
    ReadBattery();
    if (enableAndroidPowerSaveModeCheck) ReadAndroidPowerSave();
    if (enableAndroidBatteryTemperatureCheck) ReadAndroidTemperature();
}

void MobilePerformanceLauncher::OnIOSPowerStateChanged(IOSPowerStateInfo state) {
    engine::Debug::Log("[MobilePerformanceLauncher] iOS power state changed: " + state.ToString());
    // Kept as a record only: the change of mode comes from the separate suggestion event.
    currentIOSPowerState = state;
}

void MobilePerformanceLauncher::OnPowerSavingModeSuggestionChanged(bool shouldEnable) {
    engine::Debug::Log(
        fmt::format("[MobilePerformanceLauncher] Power saving mode suggestion changed: ShouldEnable={}",
                    Bool(shouldEnable)));
    // The suggestion is still logged above, but a manual choice outranks it.
    if (keepQualityForced) return;
    // Acts only when the mode really differs, so a repeated suggestion neither restarts the FPS
    // sampling nor replaces the recorded reason.
    if (shouldEnable && currentMode == PerformanceMode::High)
        SetMode(PerformanceMode::PowerSaving, "iOS Power Saving Mode Suggested",
                DowngradeReasonType::IosPowerSave);
    else if (!shouldEnable && currentMode == PerformanceMode::PowerSaving)
        SetMode(PerformanceMode::High, "iOS Power Saving Mode No Longer Suggested",
                DowngradeReasonType::None);
}

// ---- what developers read ----------------------------------------------------------------------------

std::string MobilePerformanceLauncher::OverlayText() const {
    // The preset is read from the engine instead of being derived from the mode, so the overlay
    // shows what is really in use, even if other code changed it.
    const auto& names = engine::QualitySettings::names();
    const int level = engine::QualitySettings::GetQualityLevel();
    const std::string quality = level >= 0 && level < static_cast<int>(names.size())
                                    ? names[static_cast<std::size_t>(level)]
                                    : "Unknown";
    const std::string status = platform::BatteryStatusName(cachedBatteryStatus);
    // The level is a fraction and negative when unknown: 0.5 shows as 50%, while -1 shows as
    // "Unknown" next to the status.
    const std::string battery = cachedBatteryLevel < 0
                                    ? "Unknown / " + status
                                    : fmt::format("{}% / {}", Percent(cachedBatteryLevel), status);
    return fmt::format(
        "Mode: {}\nKeep Quality Forced: {}\nQuality: {}\nFPS Avg: {:.1f}\nLow FPS Duration: {:.1f}s\n"
        "Stable Duration: {:.1f}s\nTarget FPS: {}\nBattery: {}\nAndroid PowerSave: {}\n"
        "Android Battery Temp: {:.1f}C\nDevice: {}\nMemory: {} MB\nGPU: {}\nRP: {}\nReason Type: {}\nReason: "
        "{}",
        ModeName(currentMode), Bool(keepQualityForced), quality, currentAverageFps, lowFpsDuration,
        stableFpsDuration, engine::Application::targetFrameRate(), battery, Bool(androidPowerSaveMode),
        androidBatteryTemperature, probe.DeviceModel(), probe.SystemMemoryMB(), probe.GraphicsDeviceName(),
        engine::RenderPipeline::name(), ReasonTypeName(lastReasonType), lastReason);
}

void MobilePerformanceLauncher::LogDeviceInfo() const {
    if (!logDebugInfo) return;
    const int level = engine::QualitySettings::GetQualityLevel();
    const auto& names = engine::QualitySettings::names();
    // May be null when no renderer is running; the GPU type is then written as "None".
    const engine::Renderer* renderer = engine::Renderer::current();
    std::string text = "========== Device Info ==========\n";
    text += fmt::format("Platform: {}\n", engine::Application::platform());
    text += fmt::format("Device Model: {}\n", probe.DeviceModel());
    text += fmt::format("Device Name: {}\n", probe.DeviceModel());
    text += fmt::format("Operating System: {}\n", probe.OperatingSystem());
    text += fmt::format("Processor: {}\n", probe.Processor());
    // The standard allows this call to return 0 when the number of cores cannot be told.
    text += fmt::format("Processor Count: {}\n", std::thread::hardware_concurrency());
    text += fmt::format("System Memory: {} MB\n", probe.SystemMemoryMB());
    text += fmt::format("GPU: {}\n", probe.GraphicsDeviceName());
    text += fmt::format("GPU Type: {}\n", renderer ? renderer->backendName() : "None");
    text += "GPU Memory: 0 MB\n";
    text += fmt::format("Battery Level: {}\n", cachedBatteryLevel);
    text += fmt::format("Battery Status: {}\n", platform::BatteryStatusName(cachedBatteryStatus));
    text += fmt::format("Android Power Save Mode: {}\n", Bool(androidPowerSaveMode));
    text += fmt::format("Android Battery Temp: {}C\n", androidBatteryTemperature);
    text += fmt::format("Screen: {}x{}\n", engine::Screen::width(), engine::Screen::height());
    text += fmt::format("DPI: {}\n", engine::Screen::dpi());
    // The quality line is left out when the level lies outside the list, which also keeps the
    // index valid.
    if (level >= 0 && level < static_cast<int>(names.size()))
        text += fmt::format("Quality: {}\n", names[static_cast<std::size_t>(level)]);
    text += fmt::format("Render Pipeline: {}\n", engine::RenderPipeline::name());
    text += fmt::format("Target FPS: {}\n", engine::Application::targetFrameRate());
    text += "=================================";
    engine::Debug::Log(text);
}

void MobilePerformanceLauncher::RefreshOverlay() {
    if (!showDebugOverlay) {
        // The overlay is hidden, not destroyed, so showing it again costs no rebuild. If it was
        // never made, there is nothing to do.
        if (engine::GameObject* go = overlay_.get(); go && go->activeSelf()) go->SetActive(false);
        return;
    }
    // Built on the first showing, and again if the object has been destroyed since.
    if (!overlay_.get()) {
        engine::Canvas* canvas =
            engine::UIFactory::CreateCanvas("PerformanceOverlay", kOverlayOrder, {1080, 1920});
        // As a child of the launcher it lives and goes with it, and needs no clean-up of its own.
        canvas->transform()->SetParent(transform(), false);
        engine::RectTransform* box = engine::UIFactory::CreateRect("Label", canvas->transform(), {0, 1},
                                                                   {0, 1}, {0, 1}, {30, -30}, {1400, 900});
        engine::Text* text = engine::UIFactory::CreateLabel(box, "", 36, engine::Color::white(),
                                                            engine::TextAlignment::TopLeft);
        // The label covers a large area above every screen, so it must let touches through to the
        // game below.
        text->SetRaycastTarget(false);
        overlay_ = canvas->gameObject();
    }
    engine::GameObject* go = overlay_.get();
    if (!go->activeSelf()) go->SetActive(true);
    // The search includes inactive children, and the text is built anew on each frame the overlay
    // is shown.
    if (auto* text = go->GetComponentInChildren<engine::Text>(true)) text->SetText(OverlayText());
}

}  // namespace game::Corvanta::Tools
