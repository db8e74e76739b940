#include "game/Onboarding/OnboardingContent.h"

#include "engine/json/Json.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"

#include <exception>
#include <stdexcept>

namespace game {

std::optional<OnboardingContent> OnboardingContent::Load() {
    const std::optional<std::string> text = engine::Resources::LoadText(ResourceName);
    if (!text) return std::nullopt;  // the art is not part of this build: the tutorial stays silent
    try {
        if (std::optional<OnboardingContent> content = engine::json::Parse<OnboardingContent>(*text))
            return content;
        throw std::runtime_error("the record is null");
    } catch (const std::exception& e) {
        static bool logged = false;
        if (!logged) engine::Debug::LogWarning(std::string("[OnboardingContent] unreadable: ") + e.what());
        logged = true;
        return std::nullopt;
    }
}

}  // namespace game
