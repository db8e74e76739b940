/*
 * Runs the performance launcher against a made-up machine and checks which preset, frame rate and
 * reason it settles on. The machine is a temporary tree of /sys and /proc files, and a test that
 * cares about the graphics chip installs a renderer with a chosen name. The fixture writes the
 * tree, builds the launcher with its probe pointed there, then steps frames at a set rate so that
 * the monitors see time pass. A test can rewrite the tree while the launcher runs, which stands
 * for a battery draining or a device heating up. Quality, vertical sync, refresh rate and renderer
 * are process-wide settings, so the fixture puts them back after each test.
 */
#include "game/DevTools/IOSPowerStateBridge.h"
#include "game/DevTools/MobilePerformanceLauncher.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/storage/Storage.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <stdexcept>

namespace game {
namespace {

namespace fs = std::filesystem;
using Launcher = MobilePerformanceLauncher;
using Mode = Launcher::PerformanceMode;
using Reason = Launcher::DowngradeReasonType;
using Preference = Launcher::QualityPreference;
using Corvanta::Tools::IOSPowerStateBridge;
using engine::QualitySettings;

// A renderer that names a graphics chip of our choosing.
class NamedRenderer : public engine::NullRenderer {
  public:
    explicit NamedRenderer(std::string name) : name_(std::move(name)) {}
    std::string deviceName() const override { return name_; }

  private:
    std::string name_;
};

// The machine as a small tree of /sys and /proc files.
struct Machine {
    // A fraction of a full charge: 0.80 is written to the tree as 80.
    float battery = 0.80f;  // negative: no battery
    // Written to the tree word for word, and left out together with the rest of the battery when
    // there is none.
    const char* status = "Discharging";
    float celsius = 30.0f;
    bool powerSave = false;
    // Written in kB as /proc/meminfo has it, so 4096 becomes 4194304.
    int memoryMB = 8192;
};

class MobilePerformanceLauncherTest : public testing_support::RuntimeTest {
  protected:
    // Vertical sync starts at 1 so that the launcher's switch to 0 can be seen. The probe paths
    // must be set here, before Make hands the probe to a launcher.
    void SetUp() override {
        RuntimeTest::SetUp();
        QualitySettings::SetQualityLevel(QualitySettings::Highest);
        QualitySettings::SetVSyncCount(1);
        engine::Screen::SetRefreshRate({});
        probe_.sysRoot = (tree_.path() / "sys").string();
        probe_.procRoot = (tree_.path() / "proc").string();
    }
    // The current renderer is a bare pointer, often to a local of the test, so it is dropped
    // first. The other values are static and would carry over into the next test.
    void TearDown() override {
        engine::Renderer::SetCurrent(nullptr);
        engine::Screen::SetRefreshRate({});
        QualitySettings::SetQualityLevel(QualitySettings::Highest);
        QualitySettings::SetVSyncCount(1);
        RuntimeTest::TearDown();
    }

    // Makes the missing folders and replaces an earlier file of the same name. The line break at
    // the end matches what the kernel's own files give.
    void Write(const std::string& rel, const std::string& text) {
        const fs::path file = tree_.path() / rel;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text << "\n";
    }
    // May be called again under a running launcher, which notices the new values at its next
    // reading.
    void SetMachine(const Machine& m) {
        // Without this a machine with no battery would keep the BAT0 files of the one before. The
        // proc tree needs no such step, since meminfo is overwritten each time.
        fs::remove_all(tree_.path() / "sys");
        if (m.battery >= 0) {
            Write("sys/class/power_supply/BAT0/type", "Battery");
            // The added half rounds to the nearest percent. The cast alone cuts off the fraction,
            // so a float product just under 57 would be written as 56.
            Write("sys/class/power_supply/BAT0/capacity",
                  std::to_string(static_cast<int>(m.battery * 100 + 0.5f)));
            Write("sys/class/power_supply/BAT0/status", m.status);
            // The temperature is in tenths of a degree: 43.5 is written as 435.
            Write("sys/class/power_supply/BAT0/temp",
                  std::to_string(static_cast<int>(m.celsius * 10 + 0.5f)));
        }
        Write("sys/firmware/acpi/platform_profile", m.powerSave ? "low-power" : "balanced");
        Write("proc/meminfo", "MemTotal: " + std::to_string(m.memoryMB * 1024) + " kB");
    }
    // The tree is written first because the launcher reads it when it starts. The pointer returned
    // does not own the launcher; a test that builds several in a row destroys each one's game
    // object before the next.
    Launcher* Make(const Machine& m, const std::function<void(Launcher&)>& configure = {}) {
        SetMachine(m);
        Launcher* launcher = nullptr;
        {
            // The probe and the caller's settings have to be in place before the launcher makes
            // its startup choice, so they are set while this scope is open. Tests read the chosen
            // mode straight after Make, with no frame stepped.
            engine::ConstructionScope scope;
            launcher = engine::GameObject::Create("MobilePerformanceLauncher")->AddComponent<Launcher>();
            launcher->probe = probe_;
            if (configure) configure(*launcher);
        }
        return launcher;
    }
    // Frames at a steady rate for a while (real time moves with the steps).
    void Play(double seconds, float fps) { StepSeconds(seconds, 1.0f / fps); }

    testing_support::TempDir tree_{"machine"};
    platform::DeviceProbe probe_;
};

// The rows pin the limits and the order of the checks. 25% and discharging is low while 26% is
// not, and 4096 MB is low while 6144 MB is not. Where several reasons hold at once, heat is named
// ahead of battery, power save and memory, and power save ahead of memory.
TEST_F(MobilePerformanceLauncherTest, TheStartupTableInOrder) {
    struct Row {
        const char* name;
        Machine machine;
        const char* gpu;
        Mode mode;
        const char* reason;
        Reason type;
    };
    const Row rows[] = {
        {"cool, 26%, no power-save, 4096 MB",
         {0.26f, "Discharging", 30, false, 4096},
         "Null",
         Mode::PowerSaving,
         "Startup: Low Memory Device",
         Reason::LowMemory},
        {"6144 MB, an unlisted chip",
         {0.26f, "Discharging", 30, false, 6144},
         "Mesa Intel(R) UHD 620",
         Mode::High,
         "Startup: Prefer High Quality",
         Reason::Startup},
        {"25% discharging",
         {0.25f, "Discharging", 30, false, 8192},
         "Null",
         Mode::PowerSaving,
         "Startup: Low Battery",
         Reason::LowBattery},
        {"25% charging",
         {0.25f, "Charging", 30, false, 8192},
         "Null",
         Mode::High,
         "Startup: Prefer High Quality",
         Reason::Startup},
        {"25% full",
         {0.25f, "Full", 30, false, 8192},
         "Null",
         Mode::High,
         "Startup: Prefer High Quality",
         Reason::Startup},
        {"no battery at all",
         {-1, "", 0, false, 8192},
         "Null",
         Mode::High,
         "Startup: Prefer High Quality",
         Reason::Startup},
        {"hot before low battery",
         {0.10f, "Discharging", 42.0f, true, 1024},
         "Null",
         Mode::PowerSaving,
         "Startup: Android Battery Temperature",
         Reason::AndroidTemperature},
        {"power save before memory",
         {0.80f, "Discharging", 30, true, 1024},
         "Null",
         Mode::PowerSaving,
         "Startup: Android Power Save Mode",
         Reason::AndroidPowerSave},
        {"a weak chip",
         {0.80f, "Discharging", 30, false, 8192},
         "Mali-G52 MC2",
         Mode::PowerSaving,
         "Startup: Known Low-End Device",
         Reason::LowEndDevice},
    };
    for (const Row& row : rows) {
        // Lives for one row only, so the current renderer is cleared again before the loop's body
        // ends.
        NamedRenderer renderer(row.gpu);
        engine::Renderer::SetCurrent(&renderer);
        Launcher* launcher = Make(row.machine);
        EXPECT_EQ(launcher->CurrentMode(), row.mode) << row.name;
        EXPECT_EQ(launcher->LastReason(), row.reason) << row.name;
        EXPECT_EQ(launcher->LastReasonType(), row.type) << row.name;
        // Level 1 is the high preset and level 0 the power-saving one.
        EXPECT_EQ(QualitySettings::GetQualityLevel(), row.mode == Mode::High ? 1 : 0) << row.name;
        EXPECT_EQ(engine::Application::targetFrameRate(), 30) << row.name;
        EXPECT_EQ(QualitySettings::vSyncCount(), 0) << row.name;
        // A launcher still alive would make the next row's launcher remove itself as a second one.
        engine::Object::DestroyImmediate(launcher->gameObject());
        engine::Renderer::SetCurrent(nullptr);
    }
}

// The name must hold a listed piece unbroken: "PowerVR GE8320" matches, while the word "Rogue" in
// the middle of the same name prevents it. An empty name counts as not weak.
TEST_F(MobilePerformanceLauncherTest, TheWeakChipListIsASubstringTestOfTheLowerCasedName) {
    const std::pair<const char*, bool> rows[] = {
        {"Mali-G52 MC2", true},
        {"ARM Mali-T880 MP4", true},
        {"Qualcomm Adreno 618 GPU", true},
        {"Adreno (TM) 610", false},
        {"PowerVR GE8320", true},
        {"PowerVR Rogue GE8320", false},
        {"Mesa Intel(R) UHD 620", false},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", false},
        {"", false},
    };
    for (const auto& [name, weak] : rows) EXPECT_EQ(Launcher::IsKnownLowEndGpu(name), weak) << name;
}

TEST_F(MobilePerformanceLauncherTest, OnlyTenConsecutiveLowSecondsAfterTheDelayDowngrade) {
    // Frame times that add up exactly: 16 frames per second is low (the limit is 25 at 60 Hz), 64 good.
    engine::Screen::SetRefreshRate({60, 1});
    // The default machine has 80% battery, 30 degrees and 8192 MB, so no startup check lowers it
    // and only the frame rate can.
    Launcher* launcher = Make({});
    ASSERT_EQ(launcher->CurrentMode(), Mode::High);
    Play(9.5, 16);  // low, but inside the 10 s start delay: not counted
    EXPECT_EQ(launcher->LowFpsDuration(), 0);
    // Brings the clock to the full 10 s, so that the low seconds that follow all count.
    Play(0.5, 64);
    Play(9, 16);  // nine low seconds...
    EXPECT_NEAR(launcher->LowFpsDuration(), 9, 0.05);
    Play(1, 64);  // ...and one good sample resets them
    EXPECT_EQ(launcher->LowFpsDuration(), 0);
    EXPECT_EQ(launcher->CurrentMode(), Mode::High);
    // 9.9 low seconds stop just short of the ten needed; the next 0.2 make it 10.1 and the preset
    // drops.
    Play(9.9, 16);
    EXPECT_EQ(launcher->CurrentMode(), Mode::High);
    Play(0.2, 16);
    EXPECT_EQ(launcher->CurrentMode(), Mode::PowerSaving);
    EXPECT_EQ(launcher->LastReasonType(), Reason::LowFps);
    EXPECT_TRUE(std::regex_match(launcher->LastReason(), std::regex(R"(Runtime: Low FPS \d+\.\d)")))
        << launcher->LastReason();
    EXPECT_EQ(launcher->LastReason(), "Runtime: Low FPS 16.0");
    EXPECT_EQ(launcher->LowFpsDuration(), 0) << "a real change starts the sampling again";
}

// The limit is five sixths of the rate the screen can really show. At 50 Hz a target of 30 falls
// to every second refresh, 25, and 25 * 25 / 30 is about 20.8, so 22 frames per second stays high
// and 20 does not.
TEST_F(MobilePerformanceLauncherTest, TheLowLimitFollowsTheRefreshRate) {
    // 50 Hz at 30: an effective 25, so the limit is about 20.8; 60 Hz: 30, so 25.
    struct Row {
        unsigned hz;
        float fps;
        Mode after;
    };
    // The last row has an unknown refresh rate of 0, and 24 frames per second is low there just as
    // at 60 Hz.
    const Row rows[] = {{50, 22.0f, Mode::High},
                        {50, 20.0f, Mode::PowerSaving},
                        {60, 24.0f, Mode::PowerSaving},
                        {60, 26.0f, Mode::High},
                        {0, 24.0f, Mode::PowerSaving}};
    for (const Row& row : rows) {
        engine::Screen::SetRefreshRate({row.hz, 1});
        Launcher* launcher = Make({});
        // Good frames use up the start delay, so the 12 s after it count in full and exceed the
        // ten needed.
        Play(10, 64);
        Play(12, row.fps);
        EXPECT_EQ(launcher->CurrentMode(), row.after) << row.hz << " Hz at " << row.fps;
        engine::Object::DestroyImmediate(launcher->gameObject());
    }
}

TEST_F(MobilePerformanceLauncherTest, AFrameRateBelow15IsAppliedAs15WithoutVerticalSync) {
    Launcher* launcher = Make({});
    launcher->highQualityFrameRate = 10;
    // Startup has already turned vertical sync off, so it is turned on again to show that
    // ApplyFrameRate itself clears it.
    QualitySettings::SetVSyncCount(1);
    launcher->ApplyFrameRate();
    EXPECT_EQ(engine::Application::targetFrameRate(), 15);
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    // ApplyFrameRate limits only the value it applies; ClampSettings is what corrects the field.
    launcher->ClampSettings();
    EXPECT_EQ(launcher->highQualityFrameRate, 15);
    launcher->powerSavingFrameRate = 60;
    launcher->ClampSettings();
    EXPECT_EQ(launcher->powerSavingFrameRate, 15) << "never above the high preset's";
}

TEST_F(MobilePerformanceLauncherTest, KeepQualityForcedBlocksAllFourMonitors) {
    Launcher* launcher = Make({});
    ASSERT_EQ(launcher->CurrentMode(), Mode::High);
    launcher->keepQualityForced = true;
    // The launcher started on a good machine, so these readings can reach it only through the
    // runtime monitors.
    SetMachine({0.10f, "Discharging", 50.0f, true, 8192});  // low, hot and saving power
    Play(10, 60);
    // Fifteen seconds at 10 frames per second is well past the ten low seconds that would
    // otherwise lower the preset.
    Play(15, 10);  // and slow
    EXPECT_EQ(launcher->CurrentMode(), Mode::High);
    EXPECT_EQ(launcher->LastReason(), "Startup: Prefer High Quality");
    launcher->keepQualityForced = false;
    // Long enough for one battery check, which comes every 5 s. Heat and power save hold as well,
    // but the battery is the reason recorded.
    Play(5.5, 60);
    EXPECT_EQ(launcher->CurrentMode(), Mode::PowerSaving) << "the monitors act once it is cleared";
    EXPECT_EQ(launcher->LastReason(), "Runtime: Low Battery 10%");
}

// Each row changes one reading on a running launcher and expects the step down at that monitor's
// own interval: 5 s for battery and power save, 10 s for temperature. The reason text carries the
// measured value.
TEST_F(MobilePerformanceLauncherTest, TheRuntimeMonitorsEachStepDown) {
    struct Row {
        Machine later;
        const char* reason;
        Reason type;
        // The monitor's interval plus 0.2 s.
        double within;
    };
    const Row rows[] = {
        {{0.19f, "Discharging", 30, false, 8192}, "Runtime: Low Battery 19%", Reason::LowBattery, 5.2},
        {{0.80f, "Discharging", 30, true, 8192},
         "Runtime: Android Power Save Mode",
         Reason::AndroidPowerSave,
         5.2},
        {{0.80f, "Discharging", 43.5f, false, 8192},
         "Runtime: Android Battery Temp 43.5C",
         Reason::AndroidTemperature,
         10.2},
    };
    for (const Row& row : rows) {
        Launcher* launcher = Make({});
        Play(2, 60);
        SetMachine(row.later);
        // With the 2 s already played this stops at within - 0.4, which is 4.8 s for a 5 s
        // interval. The 0.6 s played next reaches 5.4 s, past the check.
        Play(row.within - 2.4, 60);
        EXPECT_EQ(launcher->CurrentMode(), Mode::High) << row.reason << ": not before its interval";
        Play(0.6, 60);
        EXPECT_EQ(launcher->CurrentMode(), Mode::PowerSaving) << row.reason;
        EXPECT_EQ(launcher->LastReason(), row.reason);
        EXPECT_EQ(launcher->LastReasonType(), row.type);
        engine::Object::DestroyImmediate(launcher->gameObject());
    }
}

TEST_F(MobilePerformanceLauncherTest, TheUpgradeRuleAndItsThreeRefusals) {
    struct Row {
        const char* name;
        Machine machine;
        Mode after;
    };
    // Each starts in power saving; only the memory reason lets a stable run go back up.
    const Row rows[] = {
        {"low memory", {0.80f, "Discharging", 30, false, 4096}, Mode::High},
        {"low battery", {0.10f, "Discharging", 30, false, 8192}, Mode::PowerSaving},
        {"power save", {0.80f, "Discharging", 30, true, 8192}, Mode::PowerSaving},
        {"hot", {0.80f, "Discharging", 42.5f, false, 8192}, Mode::PowerSaving},
    };
    for (const Row& row : rows) {
        // The upgrade is switched on before startup, for this launcher only.
        Launcher* launcher = Make(row.machine, [](Launcher& l) { l.allowRuntimeAutoUpgrade = true; });
        ASSERT_EQ(launcher->CurrentMode(), Mode::PowerSaving) << row.name;
        // Enough steady time for the upgrade to happen where it is allowed. The other three
        // machines keep the condition that lowered them, so they stay down.
        Play(41, 60);
        EXPECT_EQ(launcher->CurrentMode(), row.after) << row.name;
        if (row.after == Mode::High) {
            EXPECT_EQ(launcher->LastReason(), "Runtime: Stable Performance Auto Upgrade");
        }
        engine::Object::DestroyImmediate(launcher->gameObject());
    }
    // By default there is no automatic upgrade at all.
    Launcher* launcher = Make({0.80f, "Discharging", 30, false, 4096});
    // Longer than the 41 s that were enough above, so the mode stays down because of the setting
    // and not for lack of time.
    Play(60, 60);
    EXPECT_EQ(launcher->CurrentMode(), Mode::PowerSaving);
}

TEST_F(MobilePerformanceLauncherTest, ThePreferenceIsStoredAndTakesEffectAtOnce) {
    // Stored values outside the enumeration read Smart.
    for (int stored : {7, -1, 3}) {
        engine::Storage::Prefs().SetInt(Launcher::PreferenceKey, stored);
        EXPECT_EQ(Launcher::SelectedQualityPreference(), Preference::Smart) << stored;
    }
    // Removes the stored 3, so that the launcher starts with no preference at all.
    engine::Storage::Prefs().DeleteKey(Launcher::PreferenceKey);
    // On a hot device Smart starts in power saving; High chosen in the settings applies and stays.
    Launcher* launcher = Make({0.80f, "Discharging", 45.0f, false, 8192});
    ASSERT_EQ(launcher->CurrentMode(), Mode::PowerSaving);
    // Does three things in one call, with no frame stepped: stores the number 1, switches the
    // running launcher to High and sets keepQualityForced.
    Launcher::SetQualityPreference(Preference::High);
    EXPECT_EQ(engine::Storage::Prefs().GetInt(Launcher::PreferenceKey, -1), 1);
    EXPECT_EQ(launcher->CurrentMode(), Mode::High);
    EXPECT_EQ(launcher->LastReason(), "Manual: High");
    EXPECT_EQ(launcher->LastReasonType(), Reason::Manual);
    EXPECT_TRUE(launcher->keepQualityForced);
    Play(10, 60);
    // Together with the 10 s before, this covers the start delay, the temperature check and more
    // than ten low seconds; none of them may undo a manual choice.
    Play(20, 10);
    EXPECT_EQ(launcher->CurrentMode(), Mode::High) << "kept on a hot, slow device";

    try {
        // The value is checked before it is written, so after the exception the stored preference
        // is still 1.
        Launcher::SetQualityPreference(static_cast<Preference>(3));
        FAIL() << "3 is not a preference";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("preference"), std::string::npos);
    }
    EXPECT_EQ(engine::Storage::Prefs().GetInt(Launcher::PreferenceKey, -1), 1) << "nothing stored";

    // Smart lifts the forced quality and makes the startup choice afresh. The machine is still at
    // 45 degrees, so it returns to power saving with a startup reason, not a manual one.
    Launcher::SetQualityPreference(Preference::Smart);
    EXPECT_FALSE(launcher->keepQualityForced);
    EXPECT_EQ(launcher->CurrentMode(), Mode::PowerSaving);
    EXPECT_EQ(launcher->LastReason(), "Startup: Android Battery Temperature");
    Launcher::SetQualityPreference(Preference::Low);
    EXPECT_EQ(launcher->LastReason(), "Manual: PowerSaving");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST_F(MobilePerformanceLauncherTest, AMissingQualityNameWarnsAndChangesNothing) {
    // Starts from level 0 so that a wrong switch to the high preset would show.
    QualitySettings::SetQualityLevel(0);
    Launcher* launcher = Make({}, [](Launcher& l) { l.highQualityName = "Mobile_Ultra"; });
    EXPECT_TRUE(log_->Contains("[MobilePerformanceLauncher] High quality not found: Mobile_Ultra"));
    EXPECT_TRUE(log_->Contains("[MobilePerformanceLauncher] Quality not found: Mobile_Ultra"));
    // -1 marks a name that was not found. The two presets are looked up separately, so power
    // saving keeps its index 0.
    EXPECT_EQ(launcher->HighQualityIndex(), -1);
    EXPECT_EQ(launcher->PowerSavingQualityIndex(), 0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    // The failed change to High left no reason behind, so no mode has been recorded yet.
    EXPECT_EQ(launcher->LastReason(), "None");
    // Power saving still applies.
    launcher->SetMode(Mode::PowerSaving, "test", Reason::Manual);
    EXPECT_EQ(launcher->CurrentMode(), Mode::PowerSaving);
}

// The first launcher stays the instance and keeps working; the later one goes. Losing the focus
// clears the low seconds gathered so far.
TEST_F(MobilePerformanceLauncherTest, ASecondLauncherRemovesItselfAndFocusResetsSampling) {
    Launcher* first = Make({});
    Launcher* second = Make({});
    StepFrames(1);
    EXPECT_EQ(Launcher::Instance(), first);
    EXPECT_TRUE(second->IsDestroyed());
    Play(10, 60);
    // 20 frames per second is under the limit of 25 but lasts only 5 s, so the count grows without
    // lowering the preset.
    Play(5, 20);
    EXPECT_GT(first->LowFpsDuration(), 3);
    engine::Application::NotifyFocus(false);
    EXPECT_EQ(first->LowFpsDuration(), 0);
    Play(20, 10);  // unfocused frames are not sampled
    EXPECT_EQ(first->CurrentMode(), Mode::High);
    // The focus belongs to the application and not to the launcher, so it is given back for
    // whatever runs next.
    engine::Application::NotifyFocus(true);
}

TEST_F(MobilePerformanceLauncherTest, TheOverlayText) {
    Launcher* launcher = Make({0.57f, "Discharging", 31.5f, false, 4096});
    engine::Application::SetTargetFrameRate(30);
    // No frame has been stepped yet, so the average and both durations read 0.0.
    EXPECT_EQ(
        launcher->OverlayText(),
        "Mode: PowerSaving\nKeep Quality Forced: False\nQuality: Mobile_PowerSaving\nFPS Avg: 0.0\n"
        "Low FPS Duration: 0.0s\nStable Duration: 0.0s\nTarget FPS: 30\nBattery: 57% / Discharging\n"
        "Android PowerSave: False\nAndroid Battery Temp: 31.5C\nDevice: Unknown\nMemory: 4096 MB\nGPU: Null\n"
        "RP: Built-in / None\nReason Type: LowMemory\nReason: Startup: Low Memory Device");
    SetMachine({-1, "", 0, false, 4096});
    // Changing the files alone does not alter the text, because the overlay shows the last
    // reading; choosing Smart forces a new one.
    Launcher::SetQualityPreference(Preference::Smart);  // reads the battery again
    EXPECT_NE(launcher->OverlayText().find("\nBattery: Unknown / Unknown\n"), std::string::npos);
    // Shown on a canvas of its own while the developer panel asks for it.
    launcher->showDebugOverlay = true;
    // The overlay follows the flag when a frame runs, so each change of it needs a step before the
    // check.
    StepFrames(1);
    engine::GameObject* overlay = engine::GameObject::Find("PerformanceOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->activeInHierarchy());
    launcher->showDebugOverlay = false;
    StepFrames(1);
    // Hiding switches the object off without destroying it, so the pointer found earlier still
    // serves.
    EXPECT_FALSE(overlay->activeInHierarchy());
}

// The bridge reports no support here, yet it still has a nominal state to announce. The launcher
// is called directly for the suggestions and through the bridge for the state.
TEST_F(MobilePerformanceLauncherTest, TheBridgeAnnouncesANominalStateOnceAndSuggestionsMoveThePreset) {
    IOSPowerStateBridge* bridge = IOSPowerStateBridge::Instance();
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(IOSPowerStateBridge::ThermalState(), Corvanta::Tools::IOSThermalState::Nominal);
    EXPECT_FALSE(IOSPowerStateBridge::IsSupported);
    Launcher* launcher = Make({});
    // A suggestion acts at once in both directions: true lowers the preset and false brings High
    // back, with no wait for a monitor.
    launcher->OnPowerSavingModeSuggestionChanged(true);
    EXPECT_EQ(launcher->CurrentMode(), Mode::PowerSaving);
    EXPECT_EQ(launcher->LastReason(), "iOS Power Saving Mode Suggested");
    launcher->OnPowerSavingModeSuggestionChanged(false);
    EXPECT_EQ(launcher->CurrentMode(), Mode::High);
    EXPECT_TRUE(log_->Contains(
        "[MobilePerformanceLauncher] Power saving mode suggestion changed: ShouldEnable=False"));
    // The state is the same as before, so it takes a forced refresh to have it announced; the log
    // line shows that the launcher was listening.
    IOSPowerStateBridge::Refresh();  // forced: the launcher hears it while enabled
    EXPECT_TRUE(
        log_->Contains("[MobilePerformanceLauncher] iOS power state changed: ThermalState=Nominal, "
                       "LowPowerModeEnabled=False, ShouldEnablePowerSavingMode=False"));
}

}  // namespace
}  // namespace game
