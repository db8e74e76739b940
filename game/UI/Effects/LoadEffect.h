// A loading indicator: the child images of `load` light up one after another, a new one every
// `duration` seconds, each fading in and out over a second, in an endless cycle. A child named
// "target" is never lit.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class LoadEffect : public engine::ComponentBase<LoadEffect> {
  public:
    engine::Ref<engine::Transform> load;
    float duration = 1;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Task<void> Cycle(int run);
    int run_ = 0;
};

}  // namespace game
