/*
 * Shows the challenge's score, counters and clock in localized texts. The score arrives through an
 * event, while the counters and the time are read again in each Update; the combo event only
 * starts a pulse on its text.
 */
#include "game/Level/BlackHole/BlackHolePanel.h"

#include "game/Audio/BgmManager.h"
#include "game/Core/EventManager.h"
#include "game/Level/BlackHole/GameBlackHoleCreate.h"
#include "game/Level/Dock/Clock.h"
#include "game/Locale/LocaleManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

namespace {

void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

// "Score: {0}" and its kin from the locale table.
std::string Counted(const char* key, int value) {
    const std::string pattern = LocaleManager::Text(key);
    try {
        // The pattern comes from the locale table, so it can only be checked at run time. A
        // malformed one such as "Score {" throws, and the value 30 is then shown as "Score { 30".
        return fmt::format(fmt::runtime(pattern), value);
    } catch (const fmt::format_error&) {
        return pattern + " " + std::to_string(value);
    }
}

}  // namespace

void BlackHolePanel::Start() {
    // This zero stays on screen until the first OnScoreChanged, since Update does not write the
    // score.
    Write(scoreText, Counted("Challenge.Score", 0));
    Write(objectsCollectedText, Counted("Challenge.Collected", 0));
    Write(combosText, Counted("Challenge.Combos", 0));
    Write(titleText, LocaleManager::Text("Challenge.Title"));
}

void BlackHolePanel::OnEnable() {
    if (BgmManager* music = BgmManager::Existing(); music && !music->GameSceneBgmClips.empty())
        music->ChangeBgm(music->GameSceneBgmClips.front());
    // Drops any earlier subscription first, so that enabling twice does not make one event call
    // the handlers twice.
    OnDisable();
    EventManager::OnScoreChanged.Subscribe(engine::Bind<&BlackHolePanel::UpdateScore>(this));
    EventManager::OnComboMade.Subscribe(engine::Bind<&BlackHolePanel::HandleCombo>(this));
}

void BlackHolePanel::OnDisable() {
    EventManager::OnScoreChanged.Unsubscribe(engine::Bind<&BlackHolePanel::UpdateScore>(this));
    EventManager::OnComboMade.Unsubscribe(engine::Bind<&BlackHolePanel::HandleCombo>(this));
}

void BlackHolePanel::UpdateScore(int score) {
    Write(scoreText, Counted("Challenge.Score", score));
}

// The event's number is ignored; Update writes the count from the challenge's data.
void BlackHolePanel::HandleCombo(int) {
    engine::Text* text = combosText.get();
    if (!text) return;
    // A new pulse starts from the resting size, so quick triples never leave the text grown.
    pulse_.Kill(false);
    text->transform()->SetLocalScale(glm::vec3(1));
    // Two yoyo loops make one pulse: up to kPulseScale, then back to 1. The link ties the tween to
    // the text's object, so it does not outlive it.
    pulse_ = engine::DOScale(text->transform(), kPulseScale, kPulseSeconds)
                 .SetLoops(2, engine::LoopType::Yoyo)
                 .SetLink(text->gameObject());
}

void BlackHolePanel::Update() {
    // The time is copied as text from the level's clock, so both displays show the same format.
    if (Clock* c = clock.get())
        if (engine::Text* source = c->timertmp.get()) Write(timerText, source->text());
    GameBlackHoleCreate* challenge = GameBlackHoleCreate::Existing();
    // Without a challenge the counters keep their last text, while the timer above is still
    // refreshed.
    if (!challenge) return;
    Write(objectsCollectedText, Counted("Challenge.Collected", challenge->gameData.objectsCollected));
    Write(combosText, Counted("Challenge.Combos", challenge->gameData.combosMade));
}

}  // namespace game
