/*
 * Turns left clicks into button and toggle events and keeps the toggles of a group exclusive. A
 * button raises its event directly, while a toggle goes through Set, which settles the group, the
 * graphic's alpha and the event in that order. Toggles join their group when they are enabled or
 * assigned to it, and the group calls SetIsOn on the others when one turns on.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Invoke();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (group_) group_->Register(this);
    UpdateGraphic();
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    UpdateGraphic();
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_) group_->Unregister(this);
    group_ = g;
    if (g) {
        g->Register(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::SetIsOn(bool v) {
    Set(v, true);
}
void Toggle::SetIsOnWithoutNotify(bool v) {
    Set(v, false);
}

void Toggle::Set(bool v, bool notify) {
    if (v == isOn_) return;
    // A group without switch-off keeps its last toggle on.
    if (!v && group_ && group_->isActiveAndEnabled() && !group_->allowSwitchOff() && group_->AnyTogglesOn()) {
        bool othersOn = false;
        for (auto& t : group_->toggles_)
            if (t && t.get() != this && t->isOn_) othersOn = true;
        if (!othersOn) return;
    }
    // Changed before the group hears of it: with A on and B clicked, A agrees to turn off only
    // because it already finds B on.
    isOn_ = v;
    if (v && group_) group_->NotifyToggleOn(this);
    UpdateGraphic();
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic_.get()) g->SetAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void ToggleGroup::Register(Toggle* t) {
    // Enabling and SetGroup both register, so a toggle already listed is not added twice.
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

// Entries whose toggle no longer exists are dropped along the way.
void ToggleGroup::Unregister(Toggle* t) {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [t](const Ref<Toggle>& r) { return !r || r.get() == t; }),
                   toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    for (auto& t : toggles_)
        if (t && t.get() != on && t->isOn()) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& t : toggles_)
        if (t && t->isOn()) return true;
    return false;
}

}  // namespace engine
