#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

#include <cmath>

namespace engine {

void Selectable::SetInteractable(bool v) {
    if (v == interactable_) return;
    interactable_ = v;
    ApplyState(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::SetTransition(Transition t) {
    if (t != Transition::ColorTint) ReleaseTint();
    transition_ = t;
}

void Selectable::SetTargetGraphic(Graphic* g) {
    if (g != tinted_.get()) ReleaseTint();
    targetGraphic_ = g;
}

void Selectable::ReleaseTint() {
    Graphic* g = tinted_.get();
    if (g && !g->IsFading() && g->color() == applied_) g->CrossFadeColor(untinted_, 0, true, true);
    tinted_ = nullptr;
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return GetComponent<Graphic>();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnEnable() {
    lastInteractable_ = IsInteractable();
    ApplyState(true);
}

void Selectable::OnDisable() {
    pointerDown_ = pointerInside_ = false;
    if (hasRestScale_) transform()->SetLocalScale(restScale_);
    scaleNow_ = scaleTarget_ = 1;
}

void Selectable::ApplyState(bool instant) {
    SelectionState s = currentSelectionState();
    if (transition_ == Transition::ColorTint) {
        if (Graphic* g = targetGraphic()) {
            Color c = s == SelectionState::Disabled      ? colors_.disabledColor
                      : s == SelectionState::Pressed     ? colors_.pressedColor
                      : s == SelectionState::Highlighted ? colors_.highlightedColor
                                                         : colors_.normalColor;
            c = c * colors_.colorMultiplier;
            if (g != tinted_.get()) {
                tinted_ = g;
                untinted_ = g->color();
            }
            applied_ = c;
            g->CrossFadeColor(c, instant ? 0 : colors_.fadeDuration, true);
        }
    } else if (transition_ == Transition::Scale) {
        if (!hasRestScale_) {
            restScale_ = transform()->localScale();
            hasRestScale_ = true;
        }
        scaleTarget_ = s == SelectionState::Pressed ? pressedScale_ : 1.0f;
        if (instant) {
            scaleNow_ = scaleTarget_;
            transform()->SetLocalScale(restScale_ * scaleNow_);
        }
    }
}

void Selectable::Update() {
    bool inter = IsInteractable();
    if (inter != lastInteractable_) {
        lastInteractable_ = inter;
        ApplyState(false);
    }
    if (transition_ == Transition::Scale && hasRestScale_ && scaleNow_ != scaleTarget_) {
        float step = Time::unscaledDeltaTime() * 8.0f;
        scaleNow_ += (scaleTarget_ - scaleNow_) * std::min(1.0f, step * 2.0f);
        if (std::abs(scaleNow_ - scaleTarget_) < 0.002f) scaleNow_ = scaleTarget_;
        transform()->SetLocalScale(restScale_ * scaleNow_);
    }
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = true;
    ApplyState(false);
}
void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
    ApplyState(false);
}
void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyState(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyState(false);
}

}  // namespace engine
