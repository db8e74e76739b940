// The step guide's mask: a dimming with a round light spot on the target, a holder that lifts the target
// above the dimming, a pointing finger that flies onto the target, a light circle shown where it lands,
// and the step's tip. It lives on the mask template the guide instantiates for each step.
#pragma once

#include "game/Onboarding/GuideStepModel.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

class GuideMask : public engine::ComponentBase<GuideMask> {
  public:
    // The dimming; its material has a "_Center" vector (normalised screen point) and a "_Radius" float.
    engine::Ref<engine::Image> blackMask;
    engine::Ref<engine::Image> finger;
    engine::Ref<engine::Text> tipText;
    // Where the target is lifted to, above the dimming.
    engine::Ref<engine::Transform> targetTransform;
    // Shown on the target once the finger arrives.
    engine::Ref<engine::GameObject> lightCircle;
    float radiusScaler = 0.0004f;

    // Points the finger at `targetPos` (world), opens the light spot over a target of `size` and shows the
    // step's tip.
    void Set2DTarget(glm::vec3 targetPos, glm::vec2 size, const GuideStepModel& step);
    // Loops the finger around where it is now: four moves of `duration` seconds, `moveDistance` each way.
    void MoveFinger(float moveDistance, float duration, FingerMoveType moveType);

  protected:
    void Awake() override;
};

}  // namespace game
