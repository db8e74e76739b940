/*
 * On each enable, writes the current energy as a decimal number into this object's Text, if it has
 * one.
 */
#include "game/UI/Heart.h"

#include "game/Economy/RewardPresentation.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

void Heart::OnEnable() {
    if (auto* text = gameObject()->GetComponent<engine::Text>())
        text->SetText(std::to_string(RewardPresentation::Energy()));
}

}  // namespace game
