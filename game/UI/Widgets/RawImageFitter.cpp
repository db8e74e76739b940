/*
 * Finds a raw image, then an aspect-ratio fitter searched for from that image's object, and sets
 * the fitter's mode and ratio by fitMode. Awake does this once; a texture set later needs another
 * call of AutoCalcAspectRatio.
 */
#include "game/UI/Widgets/RawImageFitter.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

void RawImageFitter::Awake() {
    AutoCalcAspectRatio();
}

void RawImageFitter::AutoCalcAspectRatio() {
    // Both references are looked up afresh on each call, so a replaced child is picked up.
    _rawImage = gameObject()->GetComponentInChildren<engine::RawImage>();
    engine::RawImage* raw = _rawImage.get();
    _fitter = raw ? raw->gameObject()->GetComponentInChildren<engine::AspectRatioFitter>() : nullptr;
    engine::AspectRatioFitter* fitter = _fitter.get();
    if (!raw || !fitter) return;
    const engine::Texture* texture = raw->texture();
    // Without a usable texture the fitter keeps its mode and ratio, in Manual too, although that
    // mode takes its ratio from the rectangle.
    if (!texture || texture->height() <= 0) return;
    using Mode = engine::AspectRatioFitter::AspectMode;
    switch (fitMode) {
        case FitMode::AutoFill:
            fitter->SetAspectMode(Mode::EnvelopeParent);
            break;
        case FitMode::WidthControlsHeight:
            fitter->SetAspectMode(Mode::WidthControlsHeight);
            break;
        case FitMode::HeightControlsWidth:
            fitter->SetAspectMode(Mode::HeightControlsWidth);
            break;
        case FitMode::Manual: {
            // The mode stays as the scene set it; the proportions are the image's own.
            const engine::Rect r = raw->gameObject()->GetComponent<engine::RectTransform>()->rect();
            if (r.height > 0) fitter->SetAspectRatio(r.width / r.height);
            return;
        }
    }
    // A 1920 x 1080 texture gives about 1.78.
    fitter->SetAspectRatio(static_cast<float>(texture->width()) / static_cast<float>(texture->height()));
}

}  // namespace game
