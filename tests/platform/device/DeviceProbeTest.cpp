/*
 * Runs DeviceProbe over an invented sys and proc tree in a temporary folder, so the results do not
 * depend on the machine that runs the tests. Each test writes the small text files that Linux
 * would offer there and compares the probe's answers with them. A file that is absent or makes no
 * sense has to give a fixed fallback: -1, 0, false or an unknown value.
 */
#include "platform/device/DeviceProbe.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::BatteryStatus;
using platform::DeviceProbe;

// The parent folders come first because an ofstream does not create them and would fail without a
// word. The stream is a temporary, so the file is closed and complete when the call returns.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A probe whose two roots lie in its own temporary folder. The constructor sets the paths but
// creates neither sys nor proc, so a Tree without any Write stands for a machine that offers
// nothing.
struct Tree {
    testing_support::TempDir dir{"device"};
    DeviceProbe probe;
    Tree() {
        probe.sysRoot = (dir.path() / "sys").string();
        probe.procRoot = (dir.path() / "proc").string();
    }
    fs::path Sys(const std::string& rel) const { return dir.path() / "sys" / rel; }
    fs::path Proc(const std::string& rel) const { return dir.path() / "proc" / rel; }
};

TEST(DeviceProbeTest, ABatteryAt57PercentDischargingAndWarmWithItsMachine) {
    Tree t;
    // A mains adapter first: only the battery counts.
    Write(t.Sys("class/power_supply/AC/type"), "Mains\n");
    Write(t.Sys("class/power_supply/BAT0/type"), "Battery\n");
    // Whole percent in the file, a fraction from the probe: 57 becomes 0.57.
    Write(t.Sys("class/power_supply/BAT0/capacity"), "57\n");
    Write(t.Sys("class/power_supply/BAT0/status"), "Discharging\n");
    // The file counts tenths of a degree, so 315 reads as 31.5.
    Write(t.Sys("class/power_supply/BAT0/temp"), "315\n");
    Write(t.Sys("firmware/acpi/platform_profile"), "low-power\n");
    Write(t.Sys("class/dmi/id/product_name"), "ThinkBook 14 G2\n");
    // The file gives kB and the probe MB: 6291456 / 1024 = 6144. The MemFree line must not disturb
    // the result.
    Write(t.Proc("meminfo"), "MemTotal:        6291456 kB\nMemFree:         1000 kB\n");
    Write(t.Proc("sys/kernel/osrelease"), "6.1.0-18-amd64\n");
    Write(t.Proc("cpuinfo"), "processor\t: 0\nmodel name\t: Test CPU 3000\n");

    EXPECT_FLOAT_EQ(t.probe.BatteryLevel(), 0.57f);
    EXPECT_EQ(t.probe.BatteryStatusNow(), BatteryStatus::Discharging);
    EXPECT_FLOAT_EQ(t.probe.BatteryTemperature(), 31.5f);
    EXPECT_TRUE(t.probe.PowerSaveMode());
    EXPECT_EQ(t.probe.SystemMemoryMB(), 6144);
    EXPECT_EQ(t.probe.DeviceModel(), "ThinkBook 14 G2");
    EXPECT_EQ(t.probe.OperatingSystem(), "Linux 6.1.0-18-amd64");
    EXPECT_EQ(t.probe.Processor(), "Test CPU 3000");
    EXPECT_EQ(t.probe.GraphicsDeviceName(), "Null");  // no renderer in this test
}

TEST(DeviceProbeTest, NoBatteryNoFirmwareNoProcReadAsUnknown) {
    // Nothing is written into this tree. The system name still reads "Linux", just without a
    // release after it.
    Tree t;
    EXPECT_EQ(t.probe.BatteryLevel(), -1);
    EXPECT_EQ(t.probe.BatteryStatusNow(), BatteryStatus::Unknown);
    EXPECT_EQ(t.probe.BatteryTemperature(), -1);
    EXPECT_FALSE(t.probe.PowerSaveMode());
    EXPECT_EQ(t.probe.SystemMemoryMB(), 0);
    EXPECT_EQ(t.probe.DeviceModel(), "Unknown");
    EXPECT_EQ(t.probe.OperatingSystem(), "Linux");
    EXPECT_EQ(t.probe.Processor(), "Unknown");
}

TEST(DeviceProbeTest, GarbageInTheFilesReadsAsUnknown) {
    struct Case {
        const char* capacity;
        const char* status;
        const char* temp;
        const char* meminfo;
    };
    // The first row is plain words. In the second, 101 lies just past the percent range, 0 is no
    // valid temperature and MB is not the expected unit. The third has negative numbers and a
    // lowercase status, so case matters. The fourth shows that a good beginning is not enough:
    // 57.5 and 315C are refused whole, and MemFree does not stand in for MemTotal.
    const Case cases[] = {
        {"lots\n", "Sleeping\n", "hot\n", "MemTotal: many kB\n"},
        {"101\n", "\n", "0\n", "MemTotal: 4096 MB\n"},
        {"-5\n", "charging\n", "-12\n", "MemTotal:\n"},
        {"57.5\n", "Full-ish\n", "315C\n", "MemFree: 1024 kB\n"},
    };
    for (const Case& c : cases) {
        // A fresh tree for each row keeps files of the previous row out of this one.
        Tree t;
        Write(t.Sys("class/power_supply/BAT1/type"), "Battery\n");
        Write(t.Sys("class/power_supply/BAT1/capacity"), c.capacity);
        Write(t.Sys("class/power_supply/BAT1/status"), c.status);
        Write(t.Sys("class/power_supply/BAT1/temp"), c.temp);
        Write(t.Sys("firmware/acpi/platform_profile"), "balanced\n");
        Write(t.Proc("meminfo"), c.meminfo);
        EXPECT_EQ(t.probe.BatteryLevel(), -1) << c.capacity;
        EXPECT_EQ(t.probe.BatteryStatusNow(), BatteryStatus::Unknown) << c.status;
        EXPECT_EQ(t.probe.BatteryTemperature(), -1) << c.temp;
        EXPECT_FALSE(t.probe.PowerSaveMode());
        EXPECT_EQ(t.probe.SystemMemoryMB(), 0) << c.meminfo;
    }
    // A folder where a file belongs is garbage too.
    Tree t;
    // With a folder in place of the type file, BAT0 cannot be recognised as a battery.
    fs::create_directories(t.Sys("class/power_supply/BAT0/type"));
    fs::create_directories(t.Proc("meminfo"));
    EXPECT_EQ(t.probe.BatteryLevel(), -1);
    EXPECT_EQ(t.probe.SystemMemoryMB(), 0);
}

TEST(DeviceProbeTest, StatusTextsAndTheirNames) {
    const std::pair<const char*, BatteryStatus> rows[] = {{"Charging", BatteryStatus::Charging},
                                                          {"Discharging", BatteryStatus::Discharging},
                                                          {"Not charging", BatteryStatus::NotCharging},
                                                          {"Full", BatteryStatus::Full},
                                                          {"Unknown", BatteryStatus::Unknown}};
    for (const auto& [text, status] : rows) {
        Tree t;
        // No capacity file is written here, so the status has to be readable without one.
        Write(t.Sys("class/power_supply/BAT0/type"), "Battery\n");
        Write(t.Sys("class/power_supply/BAT0/status"), std::string(text) + "\n");
        EXPECT_EQ(t.probe.BatteryStatusNow(), status) << text;
    }
    // The name differs from the text in the file: "Not charging" there, "NotCharging" here.
    EXPECT_STREQ(platform::BatteryStatusName(BatteryStatus::NotCharging), "NotCharging");
}

}  // namespace
