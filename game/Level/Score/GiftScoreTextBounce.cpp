/*
 * Deforms the four corners of each letter quad from the age and strength of the impulse on the
 * GiftScorePopup above the text. It keeps no state per letter, so the one instance that
 * Instantiate hands back can serve a whole label.
 */
#include "game/Level/Score/GiftScoreTextBounce.h"

#include "game/Level/Score/GiftScorePopup.h"

#include "engine/ui/Text.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace game {

bool GiftScoreTextBounce::ModifyLetter(const engine::Text& text, int letterIndex,
                                       std::array<glm::vec3, 4>& corners) {
    const GiftScorePopup* popup = text.GetComponentInParent<GiftScorePopup>();
    if (!popup || !popup->AllowLetterMotion()) return false;
    // A reward of 0.2 s gives 0.18 - 0.065 = 0.115 s. The 0.06 floor keeps a very short reward
    // from yielding a zero or negative window.
    const float window =
        std::min(Duration, std::max(0.06f, std::min(0.26f, popup->RewardDuration() - 0.02f) - 0.065f));
    const float t = (popup->ImpulseAge() - 0.008f * static_cast<float>(std::min(letterIndex, 5))) / window;
    if (t < 0 || t > 1) return false;
    const float pi = glm::pi<float>();
    const float k = 0.6f + 0.4f * std::clamp(0.5f * popup->ImpactStrength(), 0.0f, 1.0f);
    // Wobble and lift are both zero at t = 0 and t = 1, so a letter leaves and regains its rest
    // shape without a jump.
    const float wobble = (1 - t) * std::sin(2 * pi * t);
    const float lift = std::sin(pi * t) * std::sin(pi * t);
    // Corners: bottom-left, top-left, top-right, bottom-right.
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const float h = std::max(1.0f, std::abs(corners[1].y - corners[0].y) / 2);
    const float turn = (letterIndex % 2 == 0 ? 1.0f : -1.0f) * 0.035f * k * wobble;
    const float c = std::cos(turn), s = std::sin(turn);
    for (glm::vec3& corner : corners) {
        const float dx = corner.x - centre.x, dy = corner.y - centre.y;
        // At full lift with k = 1 the top edge widens by 11% and the bottom by 4%, since dy / h
        // runs from -1 to 1.
        const float x = dx * (1 + k * lift * (0.075f + 0.035f * dy / h));
        const float y = dy * (1 - 0.07f * k * wobble) + k * lift * Height;
        corner.x = centre.x + x * c - y * s;
        corner.y = centre.y + x * s + y * c;
    }
    return true;
}

}  // namespace game
