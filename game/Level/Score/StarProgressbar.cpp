/*
 * Turns eliminations into combo progress and a matching star, and plays the feedback when a star
 * effect arrives at the bar. EliminateEvent raises the combo and, after a delay, UpdateStar
 * activates the star object for the current combo level and remembers it in nowstar.
 * OnStarEffectAttracted relies on that star being set, then plays the sound, the flash and the
 * glow pulse. Update separately copies the fill image's amount to the slider and the marker in
 * each call.
 */
#include "game/Level/Score/StarProgressbar.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Level/Score/ComboManager.h"
#include "game/Level/Score/GameProcessHandleManager.h"
#include "game/LiveFeatures/UserActionsType.h"

#include "engine/async/Async.h"
#include "engine/core/Transform.h"
#include "engine/json/Decimal.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEffect.h"

#include <string>

namespace game {

namespace {

engine::UIEffect* GlowOf(const engine::Slider* bar) {
    return bar ? bar->gameObject()->GetComponent<engine::UIEffect>() : nullptr;
}

// Without a combo manager the count is 0, which selects level 0.
int ComboCount() {
    const ComboManager* combo = ComboManager::Existing();
    return combo ? combo->ComboNum() : 0;
}

}  // namespace

// Tested from the highest bound down: 0 to 2 gives level 0, 3 to 5 level 1, 6 to 8 level 2, and 9
// or more level 3.
int StarProgressbar::ComboLevelOf(int comboCount) {
    if (comboCount > 8) return 3;
    if (comboCount > 5) return 2;
    if (comboCount > 2) return 1;
    return 0;
}

float StarProgressbar::StarVolumeScale(int comboCount) {
    static constexpr float kVolumes[] = {0.75f, 0.8f, 0.85f, 0.9f};
    // The table needs one entry per combo level; a count of 4 is level 1 and plays at 0.8.
    return kVolumes[ComboLevelOf(comboCount)];
}

void StarProgressbar::EliminateEvent(int id, int count) {
    if (ComboManager* combo = ComboManager::Existing()) combo->AddCombo();
    EventManager::UserActionsEvent(UserActionsType::Eliminate, engine::Decimal(count), std::to_string(id), "",
                                   false);
    // Not awaited, so the event returns at once. The combo is read after the delay, so
    // eliminations in quick succession all show the level reached by then.
    UpdateUI().BindTo(this).Forget();
}

engine::Task<void> StarProgressbar::UpdateUI() {
    // Divided by 1000.0 to keep fractions of a second. The token ties the wait to this component's
    // lifetime.
    auto wait = engine::Delay(WaitForStarFlyTime / 1000.0, engine::Clock::Game,
                              engine::GetCancellationTokenOnDestroy(this));
    co_await wait;
    UpdateStar();
}

void StarProgressbar::UpdateStar() {
    (void)panduan(0);
}

// The argument has no effect; the level comes from the current combo. The result tells whether a
// star object exists for it.
std::pair<bool, int> StarProgressbar::panduan(int id) {
    (void)id;
    const int level = ComboLevelOf(ComboCount());
    // Cleared first, so an empty slot at the current level leaves no star from an earlier level
    // behind.
    nowstar = nullptr;
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* star = comboLevelStars[static_cast<size_t>(i)].get();
        if (!star) continue;
        star->SetActive(i == level);
        if (i == level) nowstar = star;
    }
    return {nowstar.get() != nullptr, level};
}

void StarProgressbar::OnStarEffectAttracted() {
    if (!nowstar.get()) return;
    starTweener.Kill();
    if (Audio* audio = Audio::Existing())
        audio->Play(audio->starCollecttedAudio, 0.3f, StarVolumeScale(ComboCount()));
    GameProcessHandleManager::FlashStar(starHLEffectImage.get(), starTweener);
    GlowPulse().BindTo(this).Forget();
}

float StarProgressbar::GlowValue() const {
    const engine::UIEffect* effect = GlowOf(scrollbar.get());
    return effect ? effect->colorIntensity() : 0.0f;
}

void StarProgressbar::SetGlow(float value) {
    if (engine::UIEffect* effect = GlowOf(scrollbar.get())) {
        effect->SetColorIntensity(value);
        effect->SetShadowFade(value);
    }
}

// The plain pulse: this bar has no fever glow, so only a running pulse holds it back.
engine::Task<void> StarProgressbar::GlowPulse() {
    engine::UIEffect* effect = GlowOf(scrollbar.get());
    if (!effect || isBarHighlight) co_return;
    // Set before the wait, so further stars arriving during the 0.8 s hold do not restart the
    // pulse.
    isBarHighlight = true;
    barTweener.Kill();
    barTweener = engine::Tweens::To<float>(
                     effect, [effect] { return effect->colorIntensity(); },
                     [this](const float& v) { SetGlow(v); }, 0.6f, 0.1f)
                     .SetEase(engine::Ease::OutQuad);
    auto hold = engine::Delay(0.8, engine::Clock::Game, engine::GetCancellationTokenOnDestroy(this));
    co_await hold;
    // Released before the fade: a new pulse can then kill the 0.3 s fade and rise again from
    // whatever intensity it had reached.
    isBarHighlight = false;
    // Looked up again because the slider or its effect may have gone during the wait.
    effect = GlowOf(scrollbar.get());
    if (!effect) co_return;
    barTweener = engine::Tweens::To<float>(
                     effect, [effect] { return effect->colorIntensity(); },
                     [this](const float& v) { SetGlow(v); }, 0.0f, 0.3f)
                     .SetEase(engine::Ease::OutQuad);
}

void StarProgressbar::Update() {
    const engine::Image* image = fill.get();
    const float amount = image ? image->fillAmount() : 0.0f;
    // Mirrors the fill without raising the slider's change event.
    if (engine::Slider* bar = scrollbar.get()) bar->SetValueWithoutNotify(amount);
    engine::GameObject* marker = starHandle.get();
    if (marker && image) {
        const auto* rect = image->gameObject()->GetComponent<engine::RectTransform>();
        const float w = rect ? rect->rect().width : 0.0f;
        // Measured from the middle of the bar: width 400 and amount 0.25 give x = 100 - 200 =
        // -100.
        marker->transform()->SetLocalPosition({w * amount - w * 0.5f, 0, 0});
    }
}

void StarProgressbar::OnDestroy() {
    // The glow tween's setter calls into this object, so it must not outlive it.
    starTweener.Kill();
    barTweener.Kill();
}

}  // namespace game
