// Puts a screen's step guide on a page built in code: the page gets a canvas of its own (so that step
// paths read from the page, wherever it is built), the guide with its mask template (dimming with a light
// spot, finger, light circle, tip, target holder), and a host that starts the guide once the page has
// settled on screen.
#pragma once

#include "game/UI/Layers/LAYERS.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"

namespace game {

class GuideManager;

// On the page: enables the guide when the page shows, once its open animation is over (the guide reads
// its targets' places when it is enabled) and no strong lesson is on screen; the page's own disabling
// disables the guide with it.
class StepGuideHost : public engine::ComponentBase<StepGuideHost> {
  public:
    engine::Ref<engine::GameObject> guide;
    // The object the page's open animation scales (the page itself when it has none).
    engine::Ref<engine::Transform> settle;

  protected:
    void OnEnable() override;
    void Update() override;
};

// The guide of `layer` on `page` (the screen's content holder, or a home tab), built inactive.
GuideManager* BuildStepGuide(engine::Transform* page, LAYERS layer);

}  // namespace game
