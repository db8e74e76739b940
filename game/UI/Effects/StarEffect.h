// Twinkling child stars: once a second three random children (by index from `starCount`) get a random
// scale and ease back towards 1 or 1.5. Indices past the children are never picked.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace game {

class StarEffect : public engine::ComponentBase<StarEffect> {
  public:
    float speed = 15;
    std::vector<int> starCount{0, 1, 2, 3, 4, 5};

    // One re-scaling round (three picks); nothing when no index names a child.
    void Twinkle();

  protected:
    void OnEnable() override { untilTwinkle_ = 1; }
    void Update() override;

  private:
    float untilTwinkle_ = 1;
};

// An image's alpha flickering on a sine between minAlpha and maxAlpha; its colour stays.
class StarShine : public engine::ComponentBase<StarShine> {
  public:
    float flickerPeriod = 2;
    float minAlpha = 0.2f;
    float maxAlpha = 1;

    [[nodiscard]] float AlphaAt(double time) const;

  protected:
    void Start() override;
    void Update() override;

  private:
    bool started_ = false;
    float originalR_ = 1, originalG_ = 1, originalB_ = 1;
};

}  // namespace game
