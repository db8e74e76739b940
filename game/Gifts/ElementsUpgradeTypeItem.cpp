/*
 * Reports a tap on one row to whoever filled it, and animates the row's size to show the choice.
 * SetData stores the cost and callback that OnClick later uses together with typeIndex.
 * ShowSelected and ResetScale share one tween, so both kill the running one before changing the
 * scale.
 */
#include "game/Gifts/ElementsUpgradeTypeItem.h"

#include "game/Audio/Audio.h"

#include "engine/core/GameObject.h"
#include "engine/events/Delegate.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <utility>

namespace game {

void ElementsUpgradeTypeItem::Awake() {
    if (engine::Button* b = typeBtn.get())
        b->onClick().AddListener(engine::Bind<&ElementsUpgradeTypeItem::OnClick>(this));
}

void ElementsUpgradeTypeItem::OnDestroy() {
    // The tween works on this object's transform, so it must not outlive the row.
    _scaleTween.Kill();
    if (engine::Button* b = typeBtn.get())
        b->onClick().RemoveListener(engine::Bind<&ElementsUpgradeTypeItem::OnClick>(this));
}

void ElementsUpgradeTypeItem::SetData(const std::string& text, int rowCost,
                                      std::function<void(int, int)> onClick) {
    cost = rowCost;
    _clickCallback = std::move(onClick);
    if (engine::Text* t = typeText.get()) t->SetText(text);
    if (engine::Button* b = typeBtn.get()) b->SetInteractable(cost > 0);
}

void ElementsUpgradeTypeItem::OnClick() {
    if (_clickCallback) _clickCallback(typeIndex, cost);
}

void ElementsUpgradeTypeItem::ShowSelected(bool selected) {
    _scaleTween.Kill();
    _scaleTween =
        engine::DOScale(transform(), selected ? kSelectedScale : 1.0f, kScaleSeconds).SetUpdate(true);
    if (!selected) return;
    if (Audio* audio = Audio::Instance()) audio->Play(audio->openLayerAudio);
}

void ElementsUpgradeTypeItem::ResetScale() {
    _scaleTween.Kill();
    // If the tween were still alive, its next step would overwrite this size.
    transform()->SetLocalScale(glm::vec3(1.0f));
}

}  // namespace game
