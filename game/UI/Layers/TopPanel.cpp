/*
 * Slides the bar between its shown and hidden heights with one tween at a time. Show and Hide both
 * kill the running tween before starting their own, and _isShowing records the latest request, not
 * the end of the slide.
 */
#include "game/UI/Layers/TopPanel.h"

#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

void TopPanel::Awake() {
    MonoSingleton<TopPanel>::Awake();
    if (IsDuplicate()) return;
    _rect = gameObject()->GetComponent<engine::RectTransform>();
}

void TopPanel::Start() {
    // A tab view may have called Show before this runs; resetting the height then would disturb
    // that slide.
    if (IsDuplicate() || _isShowing) return;
    if (engine::RectTransform* rect = _rect.get()) {
        glm::vec2 p = rect->anchoredPosition();
        rect->SetAnchoredPosition({p.x, kHiddenY});
    }
    Show();
}

void TopPanel::Show() {
    // The active check lets Show bring back a bar that was deactivated without Hide.
    if (_isShowing && gameObject()->activeSelf()) return;
    // An unfinished slide-out would otherwise keep pulling the bar away and deactivate it at its
    // end.
    _visibilityTween.Kill();
    _isShowing = true;
    gameObject()->SetActive(true);
    if (engine::RectTransform* rect = _rect.get())
        _visibilityTween = engine::DOAnchorPosY(rect, kShownY, kSlideSeconds).SetEase(engine::Ease::OutBack);
}

void TopPanel::Hide() {
    _visibilityTween.Kill();
    _isShowing = false;
    engine::RectTransform* rect = _rect.get();
    if (!rect) {
        gameObject()->SetActive(false);
        return;
    }
    // The callback holds a Ref, so a bar destroyed during the slide is skipped.
    engine::Ref<engine::GameObject> bar = gameObject();
    _visibilityTween =
        engine::DOAnchorPosY(rect, kHiddenY, kSlideSeconds).SetEase(engine::Ease::InBack).OnComplete([bar] {
            if (engine::GameObject* live = bar.get()) live->SetActive(false);
        });
}

void TopPanel::OnClickSettings() {
    if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::SETTING);
}

void TopPanel::OnDestroy() {
    _visibilityTween.Kill();
}

}  // namespace game
