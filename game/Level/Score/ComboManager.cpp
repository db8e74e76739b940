/*
 * Counts combos and runs the time window that ends them. AddCombo raises the count, shows or
 * bounces the badge, refills the window and schedules the label. A cancellable loop, started by
 * OnEnable or by the last Resume, calls CountdownTimer at each interval; once the window is empty
 * that sets the count to 0 and hides the badge, and OnDisable then stops the loop. Pause owners
 * decide whether the loop may run at all.
 */
#include "game/Level/Score/ComboManager.h"

#include "game/Gifts/GameCommonController.h"
#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Level/Score/ComboScoreFeedback.h"
#include "game/Onboarding/GameplayPause.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffect.h"
#include "engine/ui/UIEffect.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

// Copies the scene references, the curve and the count only. The copy starts with no listeners
// from the other's event, no pause owners and no running countdown, whose source is a unique_ptr
// and cannot be copied.
ComboManager::ComboManager(const ComboManager& other)
    : MonoSingleton(other),
      feverBGObj(other.feverBGObj),
      circle(other.circle),
      comboNumText(other.comboNumText),
      circleEffectTweener(other.circleEffectTweener),
      fillToCurve(other.fillToCurve),
      _comboNum(other._comboNum) {}

void ComboManager::SetComboNum(int value) {
    if (value == _comboNum) return;
    _comboNum = value;
    OnComboLevelChanged.Raise(ComboLevel());
}

int ComboManager::LevelOf(int comboNum) {
    if (comboNum < COMBO_LEVELUP_NEEDS) return 0;
    // Integer division gives the level: 5 / 3 = 1, 8 / 3 = 2, and 14 / 3 = 4 is capped at 3.
    return std::min(comboNum / COMBO_LEVELUP_NEEDS, COMBO_LEVEL_MAX);
}

float ComboManager::ComboExpMultiplier() const {
    const int level = ComboLevel();
    if (level == 0) return 1.0f;
    const GameInitModel init = GameCommonController::GetGameInitValues();
    if (level == 1) return init.DifficultyRatingT0;
    if (level == 2) return init.DifficultyRatingT1;
    return init.DifficultyRatingT2;
}

void ComboManager::Start() {
    if (IsDuplicate()) return;
    if (engine::Text* label = comboNumText.get())
        _textEffect = label->gameObject()->GetComponent<engine::TextEffect>();
    // Hidden until the first combo.
    if (!isShowing) gameObject()->SetActive(false);
}

void ComboManager::OnEnable() {
    if (engine::Text* label = comboNumText.get()) label->SetText(" ");
    if (engine::TextEffect* effect = _textEffect.get()) effect->Refresh();
    ResetCountdown();
    // A badge that shows up during a pause waits for its end.
    if (!IsPaused()) StartCountdown();
}

void ComboManager::OnDisable() {
    StopCountdown();
}

void ComboManager::OnDestroy() {
    StopCountdown();
}

void ComboManager::StartCountdown() {
    // Ends any earlier loop first; two loops would empty the window twice as fast.
    StopCountdown();
    countdown_ = std::make_unique<engine::CancellationTokenSource>();
    RunCountdown(countdown_->Token()).BindTo(this).Forget();
}

void ComboManager::StopCountdown() {
    if (!countdown_) return;
    countdown_->Cancel();
    countdown_.reset();
}

engine::Task<void> ComboManager::RunCountdown(engine::CancellationToken token) {
    while (!token.IsCancellationRequested()) {
        co_await engine::Delay(COUNTDOWN_INTERVAL / 1000.0, engine::Clock::Game, token);
        CountdownTimer();
    }
}

void ComboManager::Pause(const void* owner) {
    pauseOwners_.insert(owner);
    StopCountdown();
}

void ComboManager::Resume(const void* owner) {
    // An owner that holds no pause must not restart the countdown, as that would begin the current
    // interval again. An inactive badge is left alone here because OnEnable starts the loop.
    if (pauseOwners_.erase(owner) == 0 || IsPaused()) return;
    if (gameObject()->activeInHierarchy()) StartCountdown();
}

void ComboManager::AddCombo() {
    SetComboNum(_comboNum + 1);
    if (isShowing)
        BounceInPlace();
    else
        Show();
    ResetCountdown();
    // Each combo takes a new number, so of two combos 0.1 s apart the first task wakes with an old
    // number and ends, and only the second changes the label.
    RefreshLabelAfterDelay(++labelGeneration_).BindTo(this).Forget();
}

engine::Task<void> ComboManager::RefreshLabelAfterDelay(int generation) {
    co_await engine::Delay(0.3, engine::Clock::Game);
    // A newer combo starts the label over.
    if (generation != labelGeneration_) co_return;
    engine::Text* label = comboNumText.get();
    if (!label) co_return;
    engine::Transform* t = label->transform();
    engine::Tweens::Kill(t);
    // The text changes while the label is at scale 0, so the swap is not seen. The count is read
    // at that moment, about 0.3 + 0.28 s after the combo.
    engine::DOScale(t, 0.0f, 0.28f).SetEase(engine::Ease::InBack).OnComplete([this, t, label = comboNumText] {
        engine::Text* text = label.get();
        if (!text) return;
        const bool fever = _comboNum > COMBO_NUM_FEVER - 1;
        text->SetText(fever ? std::string("MAX") : "\xC3\x97" + std::to_string(_comboNum));
        if (engine::GameObject* bg = feverBGObj.get()) bg->SetActive(fever);
        engine::DOScale(t, 1.0f, 0.58f).SetEase(engine::Ease::OutBounce);
        if (engine::TextEffect* effect = _textEffect.get()) effect->Refresh();
    });
}

void ComboManager::ResetCountdown() {
    comboLeftTime = COMBO_WINDOW;
    if (engine::Image* ring = circle.get()) {
        // A fill tween still running from the last step would pull the refilled ring down again.
        engine::Tweens::Kill(ring);
        ring->SetFillAmount(1.1f);
    }
}

void ComboManager::CountdownTimer() {
    // Both checks skip the step but leave the loop running, so the time left stays as it is; Pause
    // instead stops the loop.
    if (GameplayPause::TimersPaused()) return;
    if (const AngelStarManager* star = AngelStarManager::Instance(); star && star->ownsPause) return;
    // From 11000, 110 steps reach 0 and the next one ends the combo. Further steps during the fade
    // also land here, where both calls find nothing to change.
    if (comboLeftTime <= 0) {
        // The count writer announces the drop to 0 once.
        SetComboNum(0);
        Hide();
        return;
    }
    comboLeftTime = comboLeftTime < COUNTDOWN_INTERVAL ? 0 : comboLeftTime - COUNTDOWN_INTERVAL;
    if (engine::Image* ring = circle.get()) {
        engine::Tweens::Kill(ring);
        // The target stays at or above 1 until less than 10000 ms are left; 5000 ms gives 0.5.
        engine::DOFillAmount(ring, static_cast<float>(comboLeftTime) / COMBO_MAX_TIME,
                             COUNTDOWN_INTERVAL / 1000.0f)
            .SetEase(engine::Ease::Linear);
    }
    ApplyPulse();
}

void ComboManager::ApplyPulse() {
    engine::UIShiny* pulse = circleEffectTweener.get();
    const engine::Image* ring = circle.get();
    if (!pulse || !ring) return;
    const float f = std::clamp(ring->fillAmount(), 0.0f, 1.0f);
    // From 0.55 up the pulse keeps its longest duration and interval. Below that it repeats
    // without an interval and its duration shrinks with the curve: a curve value of 0.5 gives 0.02
    // + 0.48 * 0.5 = 0.26 s.
    if (f >= 0.55f) {
        pulse->SetDuration(maxDuration);
        pulse->SetInterval(maxInterval);
        return;
    }
    const float v = fillToCurve.keys().empty() ? std::sqrt(f) : fillToCurve.Evaluate(f);
    pulse->SetDuration(v < 0 ? minDuration
                             : minDuration + (maxDuration - minDuration) * std::clamp(v, 0.0f, 1.0f));
    pulse->SetInterval(minInterval);
}

void ComboManager::Show() {
    if (isShowing) return;
    engine::Debug::Log("[ComboManager] Show");
    // Set before the object is activated, because Start switches off a badge that is not marked as
    // showing.
    isShowing = true;
    gameObject()->SetActive(true);
    if (engine::GameObject* bg = feverBGObj.get()) bg->SetActive(false);
    engine::Transform* t = transform();
    engine::Tweens::Kill(t);
    t->SetLocalScale(glm::vec3(0));
    engine::DOScale(t, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
}

void ComboManager::Hide() {
    if (!isShowing) return;
    engine::Debug::Log("[ComboManager] Hide");
    // Cleared at the start of the fade, so a combo added during it goes through Show, which kills
    // the fade and pops the badge in again.
    isShowing = false;
    engine::Transform* t = transform();
    engine::Tweens::Kill(t);
    engine::DOScale(t, 0.0f, 0.5f)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self = engine::Ref<ComboManager>(this)] {
            ComboManager* combo = self.get();
            // A combo that came back during the fade keeps the badge.
            if (combo && !combo->isShowing) combo->gameObject()->SetActive(false);
        });
}

void ComboManager::BounceInPlace() {
    // The score feedback's pulse owns the badge's scale: a shake on top would fight it every frame.
    if (GetComponent<ComboScoreFeedback>()) return;
    engine::Transform* t = transform();
    engine::Tweens::Kill(t, true);
    engine::DOShakeScale(t, 0.5f, {0.2f, 0.2f, 0}, 10, 90, true);
}

}  // namespace game
