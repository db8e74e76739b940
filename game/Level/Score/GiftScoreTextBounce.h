// The bounce of the score number's letters at each hit: a short lift, swell and wobble that ripples
// from the first letter on. Runs through the label's text effect on every letter of a number inside a
// score popup, while that popup still lets its letters move.
#pragma once

#include "engine/ui/TextEffect.h"

#include <memory>

namespace game {

class GiftScoreTextBounce : public engine::LetterEffect,
                            public std::enable_shared_from_this<GiftScoreTextBounce> {
  public:
    float Height = 4;
    float Duration = 0.22f;

    std::shared_ptr<engine::LetterEffect> Instantiate() override { return shared_from_this(); }
    bool ModifyLetter(const engine::Text& text, int letterIndex, std::array<glm::vec3, 4>& corners) override;
};

}  // namespace game
