/*
 * Turns the tab group's selection into the look of one tab button. A click only asks the group to
 * show the tab named by Name. The visuals change when the group raises OnTabSelected, so a
 * selection made elsewhere looks the same as a click. Each event first stops the running tweens,
 * then sets either the normal or the selected state. Awake subscribes to the button and the group,
 * and OnDestroy undoes both.
 */
#include "game/Home/HomeTabBtn.h"

#include "game/UI/Layers/TabViewGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEffect.h"

namespace game {

void HomeTabBtn::Awake() {
    _button = gameObject()->GetComponentInChildren<engine::Button>(true);
    if (engine::Button* b = _button.get()) b->onClick().AddListener(engine::Bind<&HomeTabBtn::OnClick>(this));
    TabViewGroup* group = TabViewGroup::Instance();
    _tabViewGroup = group;
    group->OnTabSelected.Subscribe(engine::Bind<&HomeTabBtn::OnTabSelected>(this));
}

void HomeTabBtn::OnDestroy() {
    StopSelectionAnimations();
    if (engine::Button* b = _button.get())
        b->onClick().RemoveListener(engine::Bind<&HomeTabBtn::OnClick>(this));
    if (TabViewGroup* group = _tabViewGroup.get())
        group->OnTabSelected.Unsubscribe(engine::Bind<&HomeTabBtn::OnTabSelected>(this));
    // This override replaces the base class's teardown, so the base version has to be called by
    // hand.
    RedDot::OnDestroy();
}

void HomeTabBtn::OnClick() {
    if (TabViewGroup* group = _tabViewGroup.get()) group->ShowTab(Name, true);
}

void HomeTabBtn::StopSelectionAnimations() {
    _punchTween.Kill();
    _colorTween.Kill();
    _shadowTween.Kill();
    _fadeTween.Kill();
    // A punch killed midway leaves the background at an odd scale, so the scale saved before the
    // punch is put back. Before the first selection nothing has been saved and the scale is left
    // alone.
    if (_hasNormalScale) {
        if (engine::Image* normal = BGNormal.get()) normal->transform()->SetLocalScale(_normalScale);
    }
}

void HomeTabBtn::OnTabSelected(HomeTabName tab) {
    // Must run before the scale is read below; otherwise a second selection during a punch would
    // save the swollen size as the normal one.
    StopSelectionAnimations();
    engine::Image* selected = BGSelected.get();
    engine::Image* normal = BGNormal.get();
    if (tab != Name) {
        if (engine::Button* b = _button.get()) b->SetInteractable(true);
        if (selected) selected->gameObject()->SetActive(false);
        if (normal) normal->gameObject()->SetActive(true);
        return;
    }
    // The selected tab's button takes no clicks until another tab is selected.
    if (engine::Button* b = _button.get()) b->SetInteractable(false);
    if (normal) {
        _normalScale = normal->transform()->localScale();
        _hasNormalScale = true;
        _punchTween = engine::DOPunchScale(normal->transform(), {0.1f, 0.1f, 0}, 0.3f, 3, 1.0f);
    }
    if (engine::UIEffect* effect = iconSelectedUIEffect.get()) {
        effect->SetColorIntensity(0);
        effect->SetShadowFade(0);
        _colorTween =
            engine::Tweens::To(
                effect, [effect] { return effect->colorIntensity(); },
                [effect](const float& v) { effect->SetColorIntensity(v); }, kSelectedColorIntensity, 0.7f)
                .SetEase(engine::Ease::InSine);
        _shadowTween = engine::Tweens::To(
                           effect, [effect] { return effect->shadowFade(); },
                           [effect](const float& v) { effect->SetShadowFade(v); }, kSelectedShadowFade, 0.4f)
                           .SetDelay(0.1f)
                           .SetEase(engine::Ease::OutBack);
    }
    if (selected) {
        engine::Color c = selected->color();
        // Alpha is cleared before the object is activated, so the background does not flash at
        // full opacity during the 0.1 second delay.
        c.a = 0;
        selected->SetColor(c);
        selected->gameObject()->SetActive(true);
        _fadeTween = engine::DOFade(selected, 1.0f, 0.6f).SetDelay(0.1f).SetEase(engine::Ease::OutBack);
    }
}

}  // namespace game
