/*
 * Keeps one palette and one type scale for the whole program and overwrites them field by field
 * from JSON. Load and ColorNamed share the name table of PaletteFields, so both know the same
 * colour names. Loads stack on the current values until ResetToDefaults.
 */
#include "engine/ui/Theme.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
Palette currentPalette;
TypeScale currentType;

// The pointers lead into p, so writing through them changes the palette itself. A new Palette
// field needs a row here to be loaded or found by name.
std::map<std::string, Color*> PaletteFields(Palette& p) {
    return {{"background", &p.background},
            {"surface", &p.surface},
            {"surfaceAlt", &p.surfaceAlt},
            {"primary", &p.primary},
            {"primaryDark", &p.primaryDark},
            {"secondary", &p.secondary},
            {"secondaryDark", &p.secondaryDark},
            {"accent", &p.accent},
            {"success", &p.success},
            {"warning", &p.warning},
            {"danger", &p.danger},
            {"text", &p.text},
            {"textMuted", &p.textMuted},
            {"textOnDark", &p.textOnDark},
            {"outline", &p.outline},
            {"shadow", &p.shadow}};
}
}  // namespace

// A kept reference sees later loads and resets; a copied colour does not.
const Palette& Theme::palette() {
    return currentPalette;
}
const TypeScale& Theme::type() {
    return currentType;
}

Color Theme::ColorNamed(const std::string& name) {
    auto fields = PaletteFields(currentPalette);
    // Palette names are tried before literals.
    if (auto it = fields.find(name); it != fields.end()) return *it->second;
    if (auto c = Color::Parse(name)) return *c;
    Debug::LogWarning(fmt::format("[Theme] Unknown colour {}", name));
    return Color::white();
}

void Theme::Load(const std::string& jsonText) {
    // With exceptions off, bad text yields a discarded value instead of throwing.
    nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogWarning("[Theme] The look's table is not valid JSON; keeping the default palette");
        return;
    }
    if (j.contains("palette") && j["palette"].is_object()) {
        auto fields = PaletteFields(currentPalette);
        for (auto& [k, v] : j["palette"].items()) {
            auto it = fields.find(k);
            // Unknown names and values that are not strings are passed over silently; only a
            // string that fails to parse is warned about.
            if (it == fields.end() || !v.is_string()) continue;
            if (auto c = Color::Parse(v.get<std::string>()))
                *it->second = *c;
            else
                Debug::LogWarning(fmt::format("[Theme] Bad colour for {}", k));
        }
    }
    if (j.contains("type") && j["type"].is_object()) {
        // These point straight into currentType; whole numbers count too, so "body": 26 sets 26.0.
        std::map<std::string, float*> sizes = {
            {"display", &currentType.display}, {"title", &currentType.title},
            {"heading", &currentType.heading}, {"body", &currentType.body},
            {"caption", &currentType.caption}, {"small", &currentType.small}};
        for (auto& [k, v] : j["type"].items())
            if (auto it = sizes.find(k); it != sizes.end() && v.is_number()) *it->second = v.get<float>();
    }
}

void Theme::ResetToDefaults() {
    currentPalette = Palette{};
    currentType = TypeScale{};
}

}  // namespace engine
