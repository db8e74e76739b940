// The combo counter of the level HUD: eliminations in quick succession raise the count, which sets a
// combo level from 0 to 3 (at 3, 6 and 9) and the experience multiplier the scoring applies. The badge
// shows the count ("x3", or "MAX" over the fever background from 9 on) and a ring that empties as the
// 11-second window runs down in steps of 0.1 s of game time; steps do not advance while level timers
// are paused or the lucky star holds its own pause.
#pragma once

#include "game/Core/MonoSingleton.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/events/Event.h"
#include "engine/object/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffect.h"
#include "engine/ui/UIEffect.h"

#include <memory>
#include <set>

namespace game {

class ComboManager : public MonoSingleton<ComboManager> {
  public:
    static constexpr int COMBO_LEVEL_MAX = 3;
    static constexpr int COMBO_MAX_TIME = 10000;
    static constexpr int COMBO_LEVELUP_NEEDS = 3;
    static constexpr int COMBO_NUM_FEVER = 9;
    static constexpr int COUNTDOWN_INTERVAL = 100;
    // A refill is a second longer than a full ring, so the ring stays full for the first second.
    static constexpr int COMBO_WINDOW = 11000;
    static constexpr float minInterval = 0.0f;
    static constexpr float maxInterval = 10.0f;
    static constexpr float minDuration = 0.02f;
    static constexpr float maxDuration = 0.5f;

    ComboManager() = default;
    ComboManager(const ComboManager& other);

    engine::Ref<engine::GameObject> feverBGObj;
    engine::Ref<engine::Image> circle;
    engine::Ref<engine::Text> comboNumText;
    // The ring's pulse: its interval and duration follow the ring's fill.
    engine::Ref<engine::UIShiny> circleEffectTweener;
    // Raised with the combo level of the new count on every change of the count.
    engine::Event<int> OnComboLevelChanged;
    // Ring fill -> pulse duration share.
    engine::AnimationCurve fillToCurve{{0, 0, 5, 0}, {1, 1, 0, 0}};
    // Remaining window in milliseconds.
    int comboLeftTime = 0;
    bool isShowing = false;

    [[nodiscard]] int ComboNum() const { return _comboNum; }
    // A different value is stored and announced; the same value does nothing.
    void SetComboNum(int value);
    [[nodiscard]] int ComboLevel() const { return LevelOf(_comboNum); }
    // 1 at level 0; the common configuration's DifficultyRatingT0 to T2 at levels 1 to 3 (read each time).
    [[nodiscard]] float ComboExpMultiplier() const;
    [[nodiscard]] static int LevelOf(int comboNum);

    // One elimination: the count goes up at once, the window refills, the label follows after 0.3 s.
    void AddCombo();
    // Holds the repeating countdown for one owner (a star presentation, the pause or the settings
    // panel); it runs again once every owner has let go. Owners hold one pause each, however often
    // they ask.
    void Pause(const void* owner);
    void Resume(const void* owner);
    [[nodiscard]] bool IsPaused() const { return !pauseOwners_.empty(); }
    [[nodiscard]] bool CountdownRunning() const { return countdown_ != nullptr; }

    void Show();
    void Hide();
    void ResetCountdown();
    // One step of the window (every 0.1 s while the countdown runs).
    void CountdownTimer();
    void BounceInPlace();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void StartCountdown();
    void StopCountdown();
    engine::Task<void> RunCountdown(engine::CancellationToken token);
    engine::Task<void> RefreshLabelAfterDelay(int generation);
    void ApplyPulse();

    int _comboNum = 0;
    engine::Ref<engine::TextEffect> _textEffect;
    std::unique_ptr<engine::CancellationTokenSource> countdown_;
    int labelGeneration_ = 0;
    std::set<const void*> pauseOwners_;
};

}  // namespace game
