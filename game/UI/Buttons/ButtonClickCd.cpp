/*
 * Puts a cooldown in front of a button by swapping its click event. At least one frame after
 * Start, Wrap moves the button's listeners into _originClickEvent and leaves ProxyClick in their
 * place. ProxyClick then passes a click on or drops it, and OnDestroy gives the listeners back.
 */
#include "game/UI/Buttons/ButtonClickCd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"

namespace game {

void ButtonClickCd::Start() {
    _targetBtn = gameObject()->GetComponent<engine::Button>();
    if (!_targetBtn) return;
    // One frame later, so that the listeners the screen adds while it starts are wrapped too.
    wrapPending_ = true;
    startFrame_ = engine::Time::frameCount();
}

void ButtonClickCd::Wrap() {
    engine::Button* button = _targetBtn.get();
    // A second pass would store the proxy itself as the original event, so a wrapped button is
    // left as it is.
    if (!button || wrapped_) return;
    _originClickEvent = button->onClick();
    button->onClick() = engine::UIEvent<>();
    button->onClick().AddListener(engine::Bind<&ButtonClickCd::ProxyClick>(this));
    wrapped_ = true;
}

void ButtonClickCd::Update() {
    if (wrapPending_ && engine::Time::frameCount() > startFrame_) {
        wrapPending_ = false;
        Wrap();
    }
    if (_isInCd && engine::Time::realtimeSinceStartup() >= cdEndsAt_) EndCooldown();
}

void ButtonClickCd::SimulateClick() {
    ProxyClick();
}

void ButtonClickCd::ProxyClick() {
    // The object may have been inactive while the cooldown ran out.
    if (_isInCd && engine::Time::realtimeSinceStartup() >= cdEndsAt_) EndCooldown();
    if (_isInCd) {
        engine::Debug::Log("[按钮CD] 冷却中，丢弃本次点击");
        return;
    }
    engine::Debug::Log("[按钮CD] 执行按钮业务");
    // Set before the listeners run, so a click they cause in turn is dropped.
    _isInCd = true;
    if (disableButtonInCd)
        if (engine::Button* button = _targetBtn.get()) button->SetInteractable(false);
    // Whole milliseconds, as the wait is counted.
    cdEndsAt_ =
        engine::Time::realtimeSinceStartup() + static_cast<double>(static_cast<int>(cdTime * 1000)) / 1000.0;
    _originClickEvent.Invoke();
}

void ButtonClickCd::EndCooldown() {
    _isInCd = false;
    if (disableButtonInCd)
        if (engine::Button* button = _targetBtn.get()) button->SetInteractable(true);
}

void ButtonClickCd::OnDestroy() {
    // Ending the cooldown here keeps the button from staying uninteractable once this component is
    // gone.
    if (_isInCd) EndCooldown();
    // A button that was not wrapped is left alone: _originClickEvent was not filled, and assigning
    // it would wipe the button's listeners.
    if (engine::Button* button = _targetBtn.get(); button && wrapped_) button->onClick() = _originClickEvent;
    wrapped_ = false;
}

}  // namespace game
