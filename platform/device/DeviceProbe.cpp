/*
 * Answers each question about the machine by reading small kernel text files below sysRoot and
 * procRoot, and keeps nothing between calls. FirstLine and ParseLong turn missing or malformed
 * content into an empty string or false, and each method maps that to its own "unknown" value. The
 * battery methods share Batteries, whose sorted result makes them agree on which battery is the
 * first. Only the graphics name comes from elsewhere, the current renderer.
 */
#include "platform/device/DeviceProbe.h"

#include "engine/render/Renderer.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;

// The first line of a small file, trimmed; empty when it cannot be read.
std::string FirstLine(const fs::path& file) {
    std::error_code ec;
    // The error_code overload reports a missing or inaccessible path as false where the plain one
    // could throw.
    if (!fs::is_regular_file(file, ec)) return {};
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    // A blank first line gives an empty result even if text follows further down; "  Full\r" gives
    // "Full".
    const auto first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = line.find_last_not_of(" \t\r\n");
    return line.substr(first, last - first + 1);
}

// A whole decimal integer, or nothing for any other text.
bool ParseLong(const std::string& text, long long& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that does not fit, so the test for ptr at the end is
    // what rejects "87%". It also takes no leading space or plus sign, and an out-of-range number
    // comes back as an error.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The power-supply folders of kind "Battery", in name order.
std::vector<fs::path> Batteries(const std::string& sysRoot) {
    std::vector<fs::path> out;
    std::error_code ec;
    const fs::path root = fs::path(sysRoot) / "class" / "power_supply";
    // Both the opening and each step report through ec, so a machine without this folder yields an
    // empty list, and an error midway ends the scan with the batteries found so far.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (FirstLine(it->path() / "type") == "Battery") out.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes "the first battery" the same one on every
    // call.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

const char* BatteryStatusName(BatteryStatus status) {
    switch (status) {
        case BatteryStatus::Charging:
            return "Charging";
        case BatteryStatus::Discharging:
            return "Discharging";
        case BatteryStatus::NotCharging:
            return "NotCharging";
        case BatteryStatus::Full:
            return "Full";
        case BatteryStatus::Unknown:
            break;
    }
    return "Unknown";
}

float DeviceProbe::BatteryLevel() const {
    // The body returns on its first pass, so only the first battery counts: if its capacity is
    // unreadable the answer is -1, even when a second one has a valid value. A capacity of 87
    // gives 0.87.
    for (const fs::path& battery : Batteries(sysRoot)) {
        long long percent = 0;
        if (!ParseLong(FirstLine(battery / "capacity"), percent) || percent < 0 || percent > 100) return -1;
        return static_cast<float>(percent) / 100.0f;
    }
    return -1;
}

BatteryStatus DeviceProbe::BatteryStatusNow() const {
    for (const fs::path& battery : Batteries(sysRoot)) {
        const std::string status = FirstLine(battery / "status");
        if (status == "Charging") return BatteryStatus::Charging;
        if (status == "Discharging") return BatteryStatus::Discharging;
        // The kernel's text has a space and a small c, unlike the name BatteryStatusName returns.
        // The comparisons are exact, so any other wording ends as Unknown.
        if (status == "Not charging") return BatteryStatus::NotCharging;
        if (status == "Full") return BatteryStatus::Full;
        return BatteryStatus::Unknown;
    }
    return BatteryStatus::Unknown;
}

float DeviceProbe::BatteryTemperature() const {
    for (const fs::path& battery : Batteries(sysRoot)) {
        long long tenths = 0;
        // Zero and negative readings count as unknown, which keeps -1 from being mistaken for a
        // real temperature. A reading of 312 becomes 31.2.
        if (!ParseLong(FirstLine(battery / "temp"), tenths) || tenths <= 0) return -1;
        return static_cast<float>(tenths) / 10.0f;
    }
    return -1;
}

bool DeviceProbe::PowerSaveMode() const {
    return FirstLine(fs::path(sysRoot) / "firmware" / "acpi" / "platform_profile") == "low-power";
}

int DeviceProbe::SystemMemoryMB() const {
    std::ifstream in(fs::path(procRoot) / "meminfo");
    std::string line;
    while (in && std::getline(in, line)) {
        // rfind with position 0 matches only at the start of the line, so it works as a prefix
        // test.
        if (line.rfind("MemTotal:", 0) != 0) continue;
        // 9 is the length of "MemTotal:"; the stream then skips the padding before the number.
        std::istringstream fields(line.substr(9));
        std::string number, unit;
        fields >> number >> unit;
        long long kilobytes = 0;
        if (!ParseLong(number, kilobytes) || kilobytes <= 0 || unit != "kB") return 0;
        // Integer division rounds down: 16000000 kB gives 15625.
        return static_cast<int>(kilobytes / 1024);
    }
    return 0;
}

std::string DeviceProbe::GraphicsDeviceName() const {
    const engine::Renderer* renderer = engine::Renderer::current();
    return renderer ? renderer->deviceName() : "Null";
}

std::string DeviceProbe::DeviceModel() const {
    std::string name = FirstLine(fs::path(sysRoot) / "class" / "dmi" / "id" / "product_name");
    return name.empty() ? "Unknown" : name;
}

std::string DeviceProbe::OperatingSystem() const {
    std::string release = FirstLine(fs::path(procRoot) / "sys" / "kernel" / "osrelease");
    return release.empty() ? "Linux" : "Linux " + release;
}

std::string DeviceProbe::Processor() const {
    std::ifstream in(fs::path(procRoot) / "cpuinfo");
    std::string line;
    while (in && std::getline(in, line)) {
        if (line.rfind("model name", 0) != 0) continue;
        const auto colon = line.find(':');
        // A "model name" line without a colon ends the search as "Unknown"; later processors are
        // not tried.
        if (colon == std::string::npos) break;
        // Skips the blanks after the colon, so "model name : Abc" gives "Abc".
        const auto first = line.find_first_not_of(" \t", colon + 1);
        return first == std::string::npos ? "Unknown" : line.substr(first);
    }
    return "Unknown";
}

}  // namespace platform
