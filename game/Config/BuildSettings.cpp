/*
 * Holds the process's current build settings in one slot, filled by Load from the built-in text
 * and then an override file, or directly by SetCurrent. Current loads only while the slot is
 * empty, so after SetCurrent it reads no file.
 */
#include "game/Config/BuildSettings.h"

#include "engine/core/Application.h"
#include "engine/json/Json.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace game {

namespace {

// A function-local static is built on the first call, so use during other statics' initialisation
// works too; an empty optional means nothing has been loaded or set.
std::optional<BuildSettings>& Slot() {
    static std::optional<BuildSettings> current;
    return current;
}

void ReadOver(BuildSettings& settings, const std::string& text, const std::string& origin) {
    try {
        engine::json::ReadInto(engine::json::ParseText(text), settings);
        engine::Debug::Log("[BuildSettings] Settings read from " + origin);
    } catch (const std::exception&) {
        // The reader's message quotes the text around the fault, which may be a key: leave it out.
        engine::Debug::LogError("[BuildSettings] " + origin + " is unreadable; its values are not used");
    }
}

}  // namespace

const BuildSettings& BuildSettings::Load(std::optional<std::filesystem::path> overrideFile) {
    BuildSettings settings;
    if (auto builtIn = engine::Resources::LoadText("Settings/AppSettings"))
        ReadOver(settings, *builtIn, "Settings/AppSettings");
    // The argument wins, then a non-empty ZEPHRIN_APP_SETTINGS, then the data folder. A variable
    // set to "" counts as unset.
    if (!overrideFile) {
        if (const char* env = std::getenv("ZEPHRIN_APP_SETTINGS"); env != nullptr && *env != '\0')
            overrideFile = env;
        else if (!engine::Application::dataRoot().empty())
            overrideFile = std::filesystem::path(engine::Application::dataRoot()) / "app-settings.json";
    }
    if (overrideFile) {
        std::ifstream in(*overrideFile, std::ios::binary);
        if (in) {
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ReadOver(settings, text, overrideFile->string());
        }
    }
    // Logs just the names of empty entries, never a value, since keys are among them.
    for (const auto& [name, value] : {std::pair<const char*, const std::string*>{"APP_ID", &settings.APP_ID},
                                      {"APP_KEY", &settings.APP_KEY},
                                      {"AFKey", &settings.AFKey}}) {
        if (value->empty()) engine::Debug::Log(std::string("[BuildSettings] ") + name + " is not set");
    }
    // Assigned only after both sources are read, so Current never returns a half-read set.
    Slot() = std::move(settings);
    return *Slot();
}

const BuildSettings& BuildSettings::Current() {
    if (!Slot()) return Load();
    return *Slot();
}

void BuildSettings::SetCurrent(const BuildSettings& settings) {
    Slot() = settings;
}

}  // namespace game
