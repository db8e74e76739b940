// Light rays that turn once about their own z axis every 6 s of real time, for as long as they show.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace game {

class LightCycleE : public engine::ComponentBase<LightCycleE> {
  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Tween spin_;
};

}  // namespace game
