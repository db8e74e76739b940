/*
 * Routes a close tap through a chain of choices: a handler above the button first, then
 * targetLayer, then layer, then the name of the object two levels up. The first two layer choices
 * go through HideThenOpen; the name lookup hides and opens directly.
 */
#include "game/UI/Buttons/CloseBtn.h"

#include "game/UI/Buttons/ICloseBtnHandler.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/TopPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"

#include <string>

namespace game {

void CloseBtn::Start() {
    engine::Button* button = closeBtn.get();
    if (!button) return;
    OnboardingTarget::Bind(button, "page-close");
    button->onClick().AddListener(engine::Bind<&CloseBtn::Close>(this));
}

void CloseBtn::Close() {
    // Inside the advert wait overlay the button only ends that wait.
    if (auto* handler = gameObject()->GetComponentInParent<ICloseBtnHandler>();
        handler && handler->HandleCloseBtn())
        return;
    // Runs only once no handler has taken the tap, and before the layer is known, so the bar shows
    // even if no layer is found below.
    TopPanel::Instance()->Show();

    if (BaseLayer* target = targetLayer.get()) {
        HideThenOpen(target->GetLayerType());
        return;
    }
    if (layer != LAYERS::None) {
        HideThenOpen(layer);
        return;
    }
    // Last resort: for a button under a frame under a layer object, the layer object's name picks
    // the layer.
    engine::Button* button = closeBtn.get();
    engine::Transform* parent = button ? button->transform()->parent() : nullptr;
    engine::Transform* grandparent = parent ? parent->parent() : nullptr;
    if (!grandparent) return;
    const std::string name = grandparent->gameObject()->name();
    const auto named = LayerFromName(name);
    if (!named) {
        engine::Debug::LogWarning("无法识别的层级名称：" + name);
        return;
    }
    Pages* pages = Pages::Instance();
    if (!pages) return;
    pages->Hide(*named);
    if (targetOpenLayer != LAYERS::None) pages->Open(targetOpenLayer);
}

void CloseBtn::HideThenOpen(LAYERS toHide) {
    Pages* pages = Pages::Instance();
    if (!pages) return;
    // Copied to a local so the callback holds the value and not this button, which may be gone
    // when the hide ends; Pages is fetched again there for the same reason.
    const LAYERS next = targetOpenLayer;
    pages->Hide(toHide, false, [next](engine::Transform*) {
        if (next == LAYERS::None) return;
        if (Pages* live = Pages::Instance()) live->Open(next);
    });
}

}  // namespace game
