/*
 * Draws the bar from the saved experience, on enable and again at each announced level change
 * while enabled. InitLevelView fills the texts and works out the share of the level reached, and
 * AnimateFill runs both fills up to it from empty.
 */
#include "game/Gifts/UserLevelView.h"

#include "game/Core/EventManager.h"
#include "game/Gifts/UserLevelController.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"

#include <fmt/format.h>

namespace game {

namespace {
// Skips a label that is not set, so a view may wire up only some of them.
void Set(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}
}  // namespace

void UserLevelView::OnEnable() {
    EventManager::OnUserLevelUpgradeViewEvent.Subscribe(engine::Bind<&UserLevelView::OnLevelEvent>(this));
    // Changes announced while the view was disabled were not heard, so it redraws here.
    InitLevelView();
}

void UserLevelView::OnDisable() {
    EventManager::OnUserLevelUpgradeViewEvent.Unsubscribe(engine::Bind<&UserLevelView::OnLevelEvent>(this));
}

// The announced values are ignored and the save is read again, so a change has to be saved before
// it is announced to appear here.
void UserLevelView::OnLevelEvent(UserLevelUpgradeType, bool, int) {
    InitLevelView();
}

void UserLevelView::InitLevelView() {
    auto [level, exp, need] = UserLevelController::GetCurrentLevelAndExp(0, false);
    Set(nextLevelText.get(), fmt::format("Lv.{0}", level + 1));
    Set(currentLevelText.get(), fmt::format("Lv.{0}", level));
    Set(currentLevel2Text.get(), "Lv.");
    Set(currentLevel21Text.get(), std::to_string(level));
    Set(needExpText.get(), fmt::format("{0} upgrads still needed", need - exp));
    Set(fillText.get(), fmt::format("{0}/{1}", exp, need));
    // The need is 0 until the configuration is ready, and the check avoids dividing by it. With 30
    // of 120 the share is 0.25. An overriding AnimateFill also runs only when fillImage2 is set.
    if (fillImage2.get()) AnimateFill(need > 0 ? static_cast<float>(exp) / static_cast<float>(need) : 0.0f);
    engine::Debug::Log(fmt::format("[GameDebug]currentLevelExp: {0}, nextLevelExp: {1}", exp, need));
}

void UserLevelView::AnimateFill(float value) {
    if (engine::Image* fill = fillImage2.get()) {
        // A fill still running from the last refresh would compete with the new one over the same
        // amount.
        engine::Tweens::Kill(fill);
        fill->SetFillAmount(0);
        engine::DOFillAmount(fill, value, 1.5f).SetEase(engine::Ease::OutCubic);
    }
    if (engine::Image* ahead = fillImage2BG.get()) {
        engine::Tweens::Kill(ahead);
        ahead->SetFillAmount(0);
        engine::DOFillAmount(ahead, value + OFFSET, 1.5f).SetEase(engine::Ease::OutCubic);
    }
    // The fills' effects: their detail texture offset by the share, and switched on.
    const float offset = DetailOffset(value);
    if (engine::Image* fill = fillImage2.get())
        if (auto* effect = fill->gameObject()->GetComponent<engine::UIEffect>()) {
            // Set at once to its final place, not tweened along with the fill: a share of 0.25
            // gives 0.11 here and 0.09 on the fill ahead.
            effect->SetDetailTextureOffset({0, offset});
            effect->SetEnabled(true);
        }
    if (engine::Image* ahead = fillImage2BG.get())
        if (auto* effect = ahead->gameObject()->GetComponent<engine::UIEffect>()) {
            effect->SetDetailTextureOffset({0, offset - OFFSET});
            effect->SetEnabled(true);
        }
}

void UserLevelView::UpgradeBtnClick() {
    if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::UserProfilePanel);
}

}  // namespace game
