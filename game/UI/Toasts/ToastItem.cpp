/*
 * Shows one message as a toast and reports back when it is gone. Configure stores the message and
 * handler and measures the height, so it must come before Play, which reads the duration from the
 * message. Play animates presentation while Measure sizes root. The end of the animation, an
 * outside kill and destruction all lead to Release, which calls the handler once per Configure.
 */
#include "game/UI/Toasts/ToastItem.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cmath>

namespace game {

void ToastItem::Awake() {
    if (!root) root = gameObject()->GetComponent<engine::RectTransform>();
    // Falls back to root, so root must be resolved first.
    if (!presentation) presentation = root;
    if (!canvasGroup) canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    if (!layoutElement) layoutElement = gameObject()->GetComponent<engine::LayoutElement>();
    if (!layoutElement) layoutElement = gameObject()->AddComponent<engine::LayoutElement>();
    // A toast never takes a touch from the screen below it.
    canvasGroup->SetBlocksRaycasts(false);
    canvasGroup->SetInteractable(false);
}

float ToastItem::ColumnWidth() const {
    auto* parent = dynamic_cast<engine::RectTransform*>(transform()->parent());
    return parent ? parent->rect().width : 0.0f;
}

void ToastItem::Configure(ToastMessage message, HiddenHandler onHidden) {
    message_ = std::move(message);
    onHidden_ = std::move(onHidden);
    // Arms Release again, so the same item can show another message.
    released_ = false;
    if (auto* text = messageText.get()) text->SetText(message_.Content);
    if (auto* image = background.get()) image->SetColor(engine::Color{1, 1, 1, 1});
    if (auto* icon = statusIcon.get()) icon->SetType(message_.Type);
    Measure();
}

void ToastItem::Measure() {
    const float w = ColumnWidth();
    measuredWidth_ = w;
    float textHeight = 80.0f;
    if (auto* text = messageText.get())
        textHeight = std::max(80.0f, text->GetPreferredValues(message_.Content, w - 184.0f, 0.0f).y);
    // The 76 is added to the text height: text 120 high gives 196, and text at the floor of 80
    // gives the minimum of 156.
    const float height = std::max(156.0f, textHeight + 76.0f);
    if (auto* layout = layoutElement.get()) {
        layout->SetPreferredHeight(height);
        layout->SetMinHeight(height);
    }
    if (auto* rect = root.get()) rect->SetSizeDelta({rect->sizeDelta().x, height});
    if (auto* parent = dynamic_cast<engine::RectTransform*>(transform()->parent()))
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
}

void ToastItem::LateUpdate() {
    // Measures again only when the column's width has changed by more than one unit, as the text
    // may then wrap differently.
    if (std::fabs(ColumnWidth() - measuredWidth_) > 1.0f) Measure();
}

void ToastItem::Release() {
    if (released_ || !onHidden_) return;
    // Set before the call, so that a kill or destruction caused by the handler can't report a
    // second time.
    released_ = true;
    // Called through a copy, because the handler may configure this item anew and replace
    // onHidden_ while it runs.
    auto handler = onHidden_;
    handler(this, message_);
}

void ToastItem::Play() {
    // A replay's own kill of the previous run is no release.
    const int id = ++playId_;
    lifeSequence_.Kill();
    engine::RectTransform* moving = presentation.get();
    engine::CanvasGroup* group = canvasGroup.get();
    if (!moving || !group) return;
    moving->SetLocalScale(glm::vec3(0.96f));
    moving->SetAnchoredPosition({0.0f, -28.0f});
    group->SetAlpha(0.0f);
    engine::Ref<ToastItem> self(this);
    auto sequence = engine::Tweens::Sequence();
    sequence.SetTarget(this).SetUpdate(true);
    // Fades and slides in over 0.26 s, holds for the message's duration, then leaves in 0.2 s; a
    // duration of 2 takes 2.46 s in all. A negative duration counts as 0.
    sequence.Append(engine::DOFade(group, 1.0f, 0.18f))
        .Join(engine::DOAnchorPosY(moving, 0.0f, 0.26f).SetEase(engine::Ease::OutCubic))
        .Join(engine::DOScale(moving, glm::vec3(1.0f), 0.26f).SetEase(engine::Ease::OutCubic))
        .AppendInterval(std::max(0.0f, message_.Duration))
        .Append(engine::DOFade(group, 0.0f, 0.2f))
        .Join(engine::DOAnchorPosY(moving, 18.0f, 0.2f).SetEase(engine::Ease::InSine))
        .Join(engine::DOScale(moving, glm::vec3(0.98f), 0.2f).SetEase(engine::Ease::InSine))
        .AppendCallback([self] {
            if (ToastItem* item = self.get()) item->Release();
        });
    // Only the current run may release: a replay has already raised playId_, so the old run's id
    // no longer matches. After a normal end released_ is already set and this does nothing.
    sequence.OnKill([self, id] {
        ToastItem* item = self.get();
        if (item && item->playId_ == id) item->Release();
    });
    lifeSequence_ = sequence;
}

void ToastItem::OnDestroy() {
    // Raising the id first silences the kill callback, so the direct call to Release below does
    // the reporting.
    ++playId_;
    lifeSequence_.Kill();
    Release();
}

}  // namespace game
