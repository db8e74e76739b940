// The guide's art as one built-in record ("OnboardingContent"): the angel's skeleton, the material it is
// drawn with, the hand sprite and the font of the guide's texts, each by resource name. Without the
// record no lesson shows.
#pragma once

#include "engine/json/JsonRecord.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class FontAsset;
class Material;
}  // namespace engine

namespace game {

struct OnboardingContent {
    static constexpr const char* ResourceName = "OnboardingContent";

    std::string Angel;
    std::string SkeletonMaterial;
    std::string Hand;
    std::string Font;

    // The built-in record; none when the resource is missing or unreadable (logged once per reason).
    [[nodiscard]] static std::optional<OnboardingContent> Load();

    // The guide's texts' font: "Default" (or none) is the engine's font; any other name a font file of
    // the built-in resources ("Fonts/Name" with its .ttf, .otf or .ttc), with the engine's faces behind it
    // for what it lacks. One it cannot open logs a line and gives the engine's font.
    [[nodiscard]] engine::FontAsset* TextFont() const;
    // The angel's material, by the name of its shader ("UI/Default"); none for an unknown name (logged).
    [[nodiscard]] std::shared_ptr<engine::Material> AngelMaterial() const;
    // The font of the built-in record, or the engine's when there is none: for the tutorial's own labels
    // on other screens (the choice dialog, the box page's free-draw label).
    [[nodiscard]] static engine::FontAsset* GuideFont();
};
ENGINE_JSON_RECORD(OnboardingContent, Angel, SkeletonMaterial, Hand, Font)

}  // namespace game
