// Lights that fade in and out one after another: every 5 s a round goes through the children with an
// image, each fading in over 1 s and out over the next.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace game {

class LightCycleEffect : public engine::ComponentBase<LightCycleEffect> {
  public:
    static constexpr float kRoundSeconds = 5;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Round();
    engine::Tween repeat_;
};

}  // namespace game
