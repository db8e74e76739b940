// One toast on screen: sizes itself to its text in the column, plays in, stays, plays out, then
// hands itself back to the manager.
#pragma once

#include "game/UI/Toasts/ToastMessage.h"
#include "game/UI/Toasts/ToastStatusGraphic.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>

namespace game {

class ToastItem : public engine::ComponentBase<ToastItem> {
  public:
    using HiddenHandler = std::function<void(ToastItem*, const ToastMessage&)>;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::RectTransform> root;
    engine::Ref<engine::RectTransform> presentation;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Image> background;
    engine::Ref<ToastStatusGraphic> statusIcon;
    engine::Ref<engine::LayoutElement> layoutElement;

    void Configure(ToastMessage message, HiddenHandler onHidden);
    void Play();
    // Height from the text at the column's width: at least 156.
    void Measure();

    const ToastMessage& message() const { return message_; }
    float measuredWidth() const { return measuredWidth_; }

  protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    float ColumnWidth() const;
    // Hands the toast back to the manager, once: when it has played out, and also when its tweens are
    // killed from outside or it is destroyed first (else its key and its slot would never come back).
    void Release();

    ToastMessage message_;
    HiddenHandler onHidden_;
    engine::Sequence lifeSequence_;
    float measuredWidth_ = 0.0f;
    bool released_ = false;
    int playId_ = 0;
};

}  // namespace game
