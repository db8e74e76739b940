// Takes the circle wipe's centre from where the player taps, then rests for two wipe lengths.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace game {

class CircleWipeController;

class AnywhereClick : public engine::ComponentBase<AnywhereClick> {
  public:
    engine::Ref<CircleWipeController> circleWipe;

  protected:
    void Start() override;
    void Update() override;

  private:
    bool running_ = false;
    double restUntil_ = 0;
};

}  // namespace game
