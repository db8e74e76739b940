/*
 * Turns a change of an amount into a timed digit roll on a label, replacing the roll still running
 * on it.
 */
#include "game/UI/Widgets/CounterRoll.h"

#include "game/UI/Flights/PSEffectManager.h"

#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace game {

float CounterRoll::RollSeconds(int change) {
    if (change <= 0) return kMinRollSeconds;
    // A change of 500 rolls for 0.9 s; from 1600 up the length stays at 2 s.
    return std::clamp(static_cast<float>(change) / 1000.0f + kMinRollSeconds, kMinRollSeconds,
                      kMaxRollSeconds);
}

void CounterRoll::Roll(engine::Text* label, int after, int change) {
    if (!label) return;
    // Two rolls left running would both write to the same label.
    engine::Tweens::Kill(label);
    engine::DOText(label, std::to_string(after), RollSeconds(change), true, engine::ScrambleMode::Numerals)
        .SetEase(engine::Ease::OutQuad)
        .SetDelay(PSEffectManager::DelayBeforeCountUp);
}

}  // namespace game
