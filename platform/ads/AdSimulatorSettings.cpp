/*
 * Builds the simulator's settings in layers and keeps one copy for the whole process. Load starts
 * from the struct's defaults, reads the built-in text and then a file over them, and gives the
 * environment variable the last word. Current loads only while the slot is empty, SetCurrent
 * replaces the kept values without reading anything, and Reset empties the slot.
 */
#include "platform/ads/AdSimulatorSettings.h"

#include "engine/core/Application.h"
#include "engine/json/Json.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

namespace platform {

namespace {

std::optional<AdSimulatorSettings>& Slot() {
    static std::optional<AdSimulatorSettings> current;
    return current;
}

void ReadOver(AdSimulatorSettings& settings, const std::string& text, const std::string& origin) {
    try {
        engine::json::ReadInto(engine::json::ParseText(text), settings);
        engine::Debug::Log("[AdSdkSimulator] Settings read from " + origin);
    } catch (const std::exception& e) {
        engine::Debug::LogError("[AdSdkSimulator] " + origin + " is unreadable, its values are not used: " +
                                e.what());
    }
}

}  // namespace

// An explicit overrideFile takes the place of ad-simulator.json, and a file that cannot be opened
// is passed over without a log line. The returned reference points into the slot: a later Load or
// SetCurrent changes the values behind it, and Reset leaves it dangling.
const AdSimulatorSettings& AdSimulatorSettings::Load(std::optional<std::filesystem::path> overrideFile) {
    AdSimulatorSettings settings;
    if (auto builtIn = engine::Resources::LoadText("Settings/AdSimulator"))
        ReadOver(settings, *builtIn, "Settings/AdSimulator");
    if (!overrideFile && !engine::Application::dataRoot().empty())
        overrideFile = std::filesystem::path(engine::Application::dataRoot()) / "ad-simulator.json";
    if (overrideFile) {
        std::ifstream in(*overrideFile, std::ios::binary);
        if (in) {
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ReadOver(settings, text, overrideFile->string());
        }
    }
    // The old switch of the desktop advert: no fill, every load fails.
    if (const char* env = std::getenv("ZEPHRIN_AD_FAIL"); env && std::string_view(env) == "1")
        settings.loadFailureRate = 1;
    Slot() = std::move(settings);
    return *Slot();
}

const AdSimulatorSettings& AdSimulatorSettings::Current() {
    if (!Slot()) return Load();
    return *Slot();
}

void AdSimulatorSettings::SetCurrent(const AdSimulatorSettings& settings) {
    Slot() = settings;
}

void AdSimulatorSettings::Reset() {
    Slot().reset();
}

}  // namespace platform
