/*
 * Runs one tween sequence per enabling: the move comes first, the fades are joined to it, and the
 * completion callback hides the parts and destroys the object.
 */
#include "game/Level/Hud/Tip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void Tip::OnEnable() {
    engine::Image* bubble = image.get();
    engine::Text* label = bubbleText.get();
    if (bubble) bubble->gameObject()->SetActive(true);
    if (label) label->gameObject()->SetActive(true);
    engine::Transform* t = transform();
    // Enabling again replaces a rise that is still running, so two sequences don't drive the same
    // transform.
    _rise.Kill(false);
    _rise = engine::Tweens::Sequence().SetTarget(t);
    // The end is relative to the current local y: from 100 with the default distance it rises to
    // 500.
    _rise.Append(engine::DOLocalMoveY(t, t->localPosition().y + moveDistance, moveDuration)
                     .SetEase(engine::Ease::InQuad));
    if (bubble) _rise.Join(engine::DOFade(bubble, 0.0f, fadeDuration).SetEase(engine::Ease::InQuad));
    if (label) _rise.Join(engine::DOFade(label, 0.0f, fadeDuration).SetEase(engine::Ease::InQuad));
    engine::Ref<Tip> self(this);
    // The callback holds a Ref and looks the tip up again, as the tip may be gone by then.
    _rise.OnComplete([self] {
        Tip* live = self.get();
        if (!live) return;
        if (engine::Image* b = live->image.get()) b->gameObject()->SetActive(false);
        if (engine::Text* l = live->bubbleText.get()) l->gameObject()->SetActive(false);
        engine::Object::Destroy(live->gameObject());
    });
}

void Tip::Start() {
    if (engine::Text* label = bubbleText.get()) label->SetText(str);
}

}  // namespace game
