// The guide's art as one built-in record ("OnboardingContent"): the angel's skeleton, the material it is
// drawn with, the hand sprite and the font of the guide's texts, each by resource name. Without the
// record no lesson shows.
#pragma once

#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>

namespace game {

struct OnboardingContent {
    static constexpr const char* ResourceName = "OnboardingContent";

    std::string Angel;
    std::string SkeletonMaterial;
    std::string Hand;
    std::string Font;

    // The built-in record; none when the resource is missing or unreadable (logged once per reason).
    [[nodiscard]] static std::optional<OnboardingContent> Load();
};
ENGINE_JSON_RECORD(OnboardingContent, Angel, SkeletonMaterial, Hand, Font)

}  // namespace game
