/*
 * Sets the raw image's alpha to 1 with a texture and 0 without, writing the colour just when the
 * alpha differs.
 */
#include "game/UI/Widgets/RawImageReveal.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

void RawImageReveal::LateUpdate() {
    auto* raw = gameObject()->GetComponent<engine::RawImage>();
    if (!raw) return;
    const float alpha = raw->texture() ? 1.0f : 0.0f;
    if (raw->color().a != alpha) raw->SetColor(raw->color().WithAlpha(alpha));
}

}  // namespace game
