/*
 * Turns combo level changes and landed scores into one short pulse, kept as an age, a force and an
 * upgrade flag. Pulse only stores a request; Update advances the age and SamplePulse computes
 * scale and glow from it, so a request made while play is halted waits. Enabling takes over the
 * current level before listening for changes, and disabling puts the visuals back to rest.
 */
#include "game/Level/Score/ComboScoreFeedback.h"

#include "game/Level/Score/ComboManager.h"
#include "game/Level/Hud/GamePanel.h"

#include "engine/core/Time.h"
#include "engine/events/Delegate.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace game {

void ComboScoreFeedback::Awake() {
    manager = GetComponent<ComboManager>();
    panel = GetComponentInParent<GamePanel>(true);
}

void ComboScoreFeedback::OnEnable() {
    if (!manager.get()) manager = GetComponent<ComboManager>();
    if (!panel.get()) panel = GetComponentInParent<GamePanel>(true);
    if (ComboManager* combo = manager.get()) {
        lastLevel = combo->ComboLevel();
        combo->OnComboLevelChanged.Subscribe(
            engine::Bind<&ComboScoreFeedback::HandleComboLevelChanged>(this));
        subscribed = true;
    }
    ResetVisual();
    ApplyLevelMarks(lastLevel);
}

void ComboScoreFeedback::OnDisable() {
    if (ComboManager* combo = manager.get(); combo && subscribed)
        combo->OnComboLevelChanged.Unsubscribe(
            engine::Bind<&ComboScoreFeedback::HandleComboLevelChanged>(this));
    subscribed = false;
    ResetVisual();
}

void ComboScoreFeedback::ResetVisual() {
    upgrade = false;
    // An age of 0.35 or more means rest: Update does nothing and Pulse takes the next request as a
    // new one.
    age = 1;
    amplitude = 0;
    if (engine::RectTransform* v = Visual.get()) v->SetLocalScale({1, 1, 1});
    if (engine::Image* ring = RingHighlight.get()) ring->SetColor(engine::Color::clear());
}

void ComboScoreFeedback::ApplyLevelMarks(int level) {
    for (size_t i = 0; i < LevelMarks.size(); ++i)
        if (engine::GameObject* mark = LevelMarks[i].get()) mark->SetActive(static_cast<int>(i) < level);
}

void ComboScoreFeedback::HandleComboLevelChanged(int level) {
    const int previous = lastLevel;
    lastLevel = level;
    ApplyLevelMarks(level);
    // Falling to level 0 clears the marks without a pulse.
    if (level < 1) return;
    // Going from 1 to 2 pulses with 0.13 as an upgrade; dropping from 3 to 1 gives a faint 0.035.
    Pulse(level > previous ? 0.13f : 0.035f, level > previous);
}

bool ComboScoreFeedback::GameplayLive() const {
    const GamePanel* hud = panel.get();
    return hud && hud->IsGameplayActive();
}

void ComboScoreFeedback::Hit(int settlementLevel) {
    if (!isActiveAndEnabled()) return;
    const ComboManager* combo = manager.get();
    // A score settled at a level the combo has since left gives no pulse.
    if (!combo || !combo->isShowing || settlementLevel <= 0 || settlementLevel != combo->ComboLevel()) return;
    if (!GameplayLive()) return;
    Pulse(0.04f + 0.02f * static_cast<float>(settlementLevel), false);
}

void ComboScoreFeedback::Pulse(float force, bool tierUpgrade) {
    // A level-up keeps its timing; a lesser request may only strengthen it.
    if (age < 0.34f && upgrade && !tierUpgrade) {
        amplitude = std::max(amplitude, force);
        return;
    }
    age = 0;
    amplitude = force;
    upgrade = tierUpgrade;
}

void ComboScoreFeedback::Update() {
    const ComboManager* combo = manager.get();
    if (!GameplayLive() || !combo || !combo->isShowing) return;
    if (age >= 0.35f) return;
    age = std::min(age + engine::Time::deltaTime(), 0.35f);
    SamplePulse();
}

void ComboScoreFeedback::SamplePulse() {
    // The first 18% is the squash and the rest the swell; in a 0.34 s upgrade the squash takes
    // about 0.06 s.
    const float t = std::clamp(age / Duration(), 0.0f, 1.0f);
    float c = 0, b = 0;
    if (t < 0.18f)
        c = std::sin(glm::pi<float>() * t / 0.18f);
    else
        b = std::sin(glm::pi<float>() * (t - 0.18f) / 0.82f);
    const float s = 1 + amplitude * b;
    // With amplitude 0.13 the swell peaks at a scale of 1.13; the squash at its peak is 1.025 wide
    // by 0.94 high.
    if (engine::RectTransform* v = Visual.get()) v->SetLocalScale({s + 0.025f * c, s - 0.06f * c, 1});
    if (engine::Image* ring = RingHighlight.get()) {
        if (const ComboManager* combo = manager.get())
            if (const engine::Image* source = combo->circle.get()) ring->SetFillAmount(source->fillAmount());
        // Rounding can leave the sine slightly below zero at the end, so the alpha is held at
        // zero.
        ring->SetColor({1, 0.91f, 0.78f, std::max(b, 0.0f) * (upgrade ? 0.5f : 0.32f)});
    }
}

}  // namespace game
