#include "game/Gifts/ElementLevelWarning.h"

#include "game/Onboarding/GameplayPause.h"

namespace game {

void ElementLevelWarning::InitUI(const std::string& imgPackId) {
    packId_ = imgPackId;
}

void ElementLevelNotEnoughFail::OnEnable() {
    GameplayPause::Set(this, OnboardingPause::Timers);
    if (engine::GameObject* warning = warningPanel.get()) warning->SetActive(true);
    if (engine::GameObject* options = optionsPanel.get()) options->SetActive(false);
}

void ElementLevelNotEnoughFail::OnDisable() {
    GameplayPause::Release(this);
}

}  // namespace game
