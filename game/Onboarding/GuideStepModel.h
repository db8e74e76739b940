// One step of the step guide, as the common configuration lists it ("guideSteps"): which screen it
// belongs to, the object it points at (a path below the screen's canvas), the tip shown beside it, and
// how the pointing finger moves.
#pragma once

#include "game/Onboarding/OnboardingRule.h"
#include "game/UI/Layers/LAYERS.h"

#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

struct GuideStepModel {
    // The completion key is "Guide_" followed by it.
    std::optional<std::string> stepId;
    // Names separated by "/", below the guide's canvas; also looked up as a scene-wide object path.
    std::optional<std::string> targetTransformPath;
    // Shown as it stands (not a text key).
    std::optional<std::string> tipText;
    // Local position (x, y, z) of the tip; missing values read as 0.
    std::vector<int> tipPos = {0, 0, 0};
    // Ascending display order within the screen.
    int order = 0;
    // Carried by the format; the guide does not read it.
    bool isShowNewPage = false;
    LAYERS layer = LAYERS::None;
    // LeftRight and UpDown make the finger oscillate; any other value leaves it still.
    FingerMoveType fingerMoveType = FingerMoveType::Jump;
};
ENGINE_JSON_RECORD(GuideStepModel, stepId, targetTransformPath, tipText, tipPos, order, isShowNewPage, layer,
                   fingerMoveType)

}  // namespace game
