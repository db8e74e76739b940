/*
 * Reads the tutorial's content record from a text resource and turns the names in it into a font
 * and a material. A missing or unreadable record gives nullopt; a font that cannot be had gives
 * the engine's default, and a shader that cannot be found gives a null material. Load reads and
 * parses afresh on each call, GuideFont's included, while fonts are kept per name.
 */
#include "game/Onboarding/OnboardingContent.h"

#include "engine/json/Json.h"
#include "engine/log/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/resources/Resources.h"
#include "engine/text/FontAsset.h"

#include <exception>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace game {

std::optional<OnboardingContent> OnboardingContent::Load() {
    const std::optional<std::string> text = engine::Resources::LoadText(ResourceName);
    if (!text) return std::nullopt;  // the art is not part of this build: the tutorial stays silent
    try {
        if (std::optional<OnboardingContent> content = engine::json::Parse<OnboardingContent>(*text))
            return content;
        // A record that parses to nothing takes the same path as a parse error: one warning, then
        // nullopt.
        throw std::runtime_error("the record is null");
    } catch (const std::exception& e) {
        // Load runs again for each label a dialog makes, so the warning is limited to one per
        // process.
        static bool logged = false;
        if (!logged) engine::Debug::LogWarning(std::string("[OnboardingContent] unreadable: ") + e.what());
        logged = true;
        return std::nullopt;
    }
}

engine::FontAsset* OnboardingContent::TextFont() const {
    if (Font.empty() || Font == "Default") return engine::FontAsset::Default();
    // Loaded once per name for the process: every lesson and dialog shares its glyph atlas.
    static std::map<std::string, std::shared_ptr<engine::FontAsset>> loaded;
    // A null entry records an earlier failure: the default font is returned without another search
    // or warning.
    if (auto it = loaded.find(Font); it != loaded.end())
        return it->second ? it->second.get() : engine::FontAsset::Default();
    std::shared_ptr<engine::FontAsset> font;
    // The first extension that resolves decides. If that file cannot be opened as a face the
    // search stops, and the remaining extensions are not tried.
    for (const char* extension : {".ttf", ".otf", ".ttc"}) {
        const std::optional<std::filesystem::path> file =
            engine::Resources::Resolve("Fonts/" + Font + extension);
        if (!file) continue;
        font = std::make_shared<engine::FontAsset>();
        font->SetName(Font);
        if (!font->AddFace(file->string(), false)) {
            font.reset();
            break;
        }
        // The engine's faces behind it: bold and the scripts it lacks.
        font->AddFace("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", true);
        font->AddFace("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", false);
        break;
    }
    if (!font)
        engine::Debug::LogWarning("[OnboardingContent] The guide's font \"" + Font +
                                  "\" cannot be opened; the engine's font is used");
    // Stored even when null, so a failed name is remembered too. The map's shared pointer keeps
    // the font alive behind the raw pointer returned.
    loaded[Font] = font;
    return font ? font.get() : engine::FontAsset::Default();
}

std::shared_ptr<engine::Material> OnboardingContent::AngelMaterial() const {
    // No name means no special material and no warning; the caller gets null, as it does for an
    // unknown shader.
    if (SkeletonMaterial.empty()) return nullptr;
    std::shared_ptr<engine::Shader> shader = engine::Shader::FindShared(SkeletonMaterial);
    if (!shader) {
        engine::Debug::LogWarning("[OnboardingContent] The angel's material \"" + SkeletonMaterial +
                                  "\" is no shader of this build; the default one is used");
        return nullptr;
    }
    return engine::Material::Create(shader);
}

engine::FontAsset* OnboardingContent::GuideFont() {
    const std::optional<OnboardingContent> content = Load();
    return content ? content->TextFont() : engine::FontAsset::Default();
}

}  // namespace game
