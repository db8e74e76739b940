/*
 * Animates the light image with two endless tweens and calls UpdateClaimButton on a timer. Start
 * creates the tweens, PauseLight and ResumeLight hold and continue both together, and OnDestroy
 * kills them.
 */
#include "game/Store/StoreSupplyStation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"

#include <string>

namespace game {

void StoreSupplyStation::OnEnable() {
    if (engine::Image* light = lightImg.get()) light->transform()->SetLocalScale(glm::vec3(1.0f));
    if (engine::Text* text = coinNumText.get()) text->SetText("x" + std::to_string(kCoins));
    sinceUpdate_ = 0;
}

void StoreSupplyStation::OnDisable() {}

void StoreSupplyStation::Update() {
    // UpdateClaimButton every second while enabled.
    sinceUpdate_ += engine::Time::deltaTime();
    // Setting the sum to 0 drops the overshoot: with frames of 0.3 s it reaches 1.2 on the fourth,
    // makes the call and starts again from 0, not from 0.2.
    if (sinceUpdate_ < 1.0) return;
    sinceUpdate_ = 0;
    UpdateClaimButton();
}

void StoreSupplyStation::Start() {
    if (engine::Button* b = claimButton.get())
        b->onClick().AddListener(engine::Bind<&StoreSupplyStation::ClaimFreeCoin>(this));
    KillLight();
    engine::Image* light = lightImg.get();
    if (!light) return;
    // The turn to rotateAngle takes 15 s and Yoyo plays it back, so a full swing lasts 30 s. A
    // loop count of -1 does not end by itself, hence the kill in OnDestroy.
    rotate_ = engine::DOLocalRotate(light->transform(), {0, 0, rotateAngle}, 15.0f)
                  .SetEase(engine::Ease::Linear)
                  .SetLoops(-1, engine::LoopType::Yoyo);
    breathe_ = engine::DOScale(light->transform(), 2.0f, 1.0f)
                   .SetEase(engine::Ease::Linear)
                   .SetLoops(-1, engine::LoopType::Yoyo);
}

void StoreSupplyStation::OnDestroy() {
    KillLight();
}

void StoreSupplyStation::KillLight() {
    rotate_.Kill();
    breathe_.Kill();
}

void StoreSupplyStation::PauseLight() {
    rotate_.Pause();
    breathe_.Pause();
}

void StoreSupplyStation::ResumeLight() {
    rotate_.Play();
    breathe_.Play();
}

}  // namespace game
