/*
 * Animates the level widget on top of UserLevelView: the fills sweep up from empty to the given
 * share, and the level label pulses while the widget is enabled.
 */
#include "game/ImagePacks/HeartbeatLevelView.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"

namespace game {

void HeartbeatLevelView::AnimateFill(float value) {
    for (engine::Image* fill : {fillImage.get(), fillImage2.get()})
        if (fill) {
            // An earlier sweep still running would go on writing the fill amount against the new
            // one, so it ends before the reset to 0.
            engine::Tweens::Kill(fill);
            fill->SetFillAmount(0);
            engine::DOFillAmount(fill, value, 1.5f).SetEase(engine::Ease::OutCubic);
        }
    if (engine::Image* ahead = fillImage2BG.get()) {
        engine::Tweens::Kill(ahead);
        ahead->SetFillAmount(0);
        engine::DOFillAmount(ahead, value + OFFSET, 1.5f).SetEase(engine::Ease::OutCubic);
    }
    if (engine::Image* fill = fillImage2.get())
        if (auto* effect = fill->gameObject()->GetComponent<engine::UIEffect>()) {
            // The offset is the share still missing: a value of 0.3 moves the texture by 0.7. It
            // is set at once, not tweened with the fill.
            effect->SetDetailTextureOffset({0, 1 - value});
            effect->SetEnabled(true);
        }
    if (engine::Image* ahead = fillImage2BG.get())
        if (auto* effect = ahead->gameObject()->GetComponent<engine::UIEffect>()) {
            effect->SetDetailTextureOffset({0, 1 - value - OFFSET});
            effect->SetEnabled(true);
        }
}

void HeartbeatLevelView::OnEnable() {
    UserLevelView::OnEnable();
    if (engine::Text* level = currentLevelText.get()) {
        engine::Tweens::Kill(level);
        level->SetAlpha(1);
        // Swings between full and half alpha without end, so OnDisable has to kill it and restore
        // full alpha.
        engine::DOFade(level, 0.5f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void HeartbeatLevelView::OnDisable() {
    if (engine::Text* level = currentLevelText.get()) {
        engine::Tweens::Kill(level);
        level->SetAlpha(1);
    }
    UserLevelView::OnDisable();
}

}  // namespace game
