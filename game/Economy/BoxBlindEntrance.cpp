/*
 * Connects the entrance's badge and optional button to the mystery gift feature. Enabling it
 * rechecks the red dot under the same key as the cards in the box list, and a tap passes the
 * tutorial gate before it is routed to the feature icon's handler.
 */
#include "game/Economy/BoxBlindEntrance.h"

#include "game/Gifts/FunctionController.h"
#include "game/Gifts/FunctionIconViewController.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/Onboarding/OnboardingController.h"

#include "engine/ui/Button.h"

namespace game {

std::string BoxBlindEntrance::Key() const {
    return HongdianKeyController::GetFunctionIconKey(FunctionEnum::MysteryGiftIcon);
}

void BoxBlindEntrance::Start() {
    if (wired_) return;
    wired_ = true;
    if (engine::Button* button = EnterButton.get())
        button->onClick().AddListener(engine::Bind<&BoxBlindEntrance::OnEnterButtonClick>(this));
}

void BoxBlindEntrance::OnEnable() {
    RedDot::OnEnable();
    FunctionController::FunctionCheckIfRedDot(FunctionEnum::MysteryGiftIcon);
    ReAddListener();
}

void BoxBlindEntrance::OnEnterButtonClick() {
    // The gate applies only while onboarding is enabled; otherwise every tap goes through.
    if (OnboardingController::Enabled() && !OnboardingController::CanUse(FunctionEnum::MysteryGiftIcon))
        return;
    FunctionIconViewController::AddListener(FunctionEnum::MysteryGiftIcon);
}

}  // namespace game
