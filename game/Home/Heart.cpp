#include "game/Home/Heart.h"

#include "game/Economy/RewardPresentation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

void Heart::OnEnable() {
    auto* text = gameObject()->GetComponent<engine::Text>();
    // A roll set on the number (the energy pill's, for a unit granted as the pill was enabled) starts
    // from what the number shows now: setting the new value here would leave it nothing to roll.
    if (!text || engine::Tweens::IsTweening(text)) return;
    text->SetText(std::to_string(RewardPresentation::Energy()));
}

}  // namespace game
