// The level's star progress: the star bar of the HUD with one milestone door per star, and the game
// logic that fills it. Every elimination adds a combo, earns experience, logs the user action and,
// once the star particles have flown to the bar, moves the bar on star by star. A new star saves the
// chapter's reached resource and asks the director to present it; when a presentation ends the
// image-pack progress says whether the level is won, else the bar goes on. It also drives the bar's
// marker, the four combo-level stars, the star flash and the bar's glow and fever highlight.
#pragma once

#include "game/ImagePacks/UserLevelDataModel.h"
#include "game/Level/Score/ComboManager.h"
#include "game/Level/Score/GiftScoreCue.h"
#include "game/Level/Score/ProcessBarManager.h"

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

#include <array>
#include <memory>

namespace game {

class GameProcessHandleManager : public engine::ComponentBase<GameProcessHandleManager, ProcessBarManager> {
  public:
    engine::Ref<engine::Image> starHLEffectImage;
    // Rides the end of the fill (optional).
    engine::Ref<engine::GameObject> starHandle;
    // One star per combo level 0..3; only the current level's is visible.
    std::array<engine::Ref<engine::GameObject>, 4> comboLevelStars;
    // Mirrors the fill; its UI effect carries the glow.
    engine::Ref<engine::Slider> scrollbar;
    engine::Ref<engine::GameObject> nowstar;
    // The last star whose presentation was settled; starts at the level's reached resource.
    int nowstarIndex = -1;
    bool IsGmCompletionRequested = false;
    int countEliminate = 0;
    // Milliseconds of game time before the bar moves after an elimination.
    int WaitForStarFlyTime = 2600;
    engine::Tween starTweener;
    engine::Tween barTweener;
    bool isBarHighlight = false;
    bool isBarFeverHighlight = false;

    // Once per level start, with the level's start data.
    void InitLevelData(const UserLevelDataModel& model);
    void EliminateEvent(int id, int count, std::shared_ptr<GiftScoreCue> feedback);
    void AddGameExpWithBonus(int elementId, int count, const std::shared_ptr<GiftScoreCue>& feedback);
    // The fill given, or (at 0) the accumulated experience's share of a full bar, star by star.
    void UpdateProgressbar(float FillAmount);
    // A star presentation ended.
    void OnProcessDone();
    void OnComboLevelChanged(int comboLevel);
    void UpdateStar();
    void RefreshFeverVisual();
    // The star particles reached the bar: flash, sound and a glow pulse.
    void OnStarEffectAttracted();
    // The current star's flash: the image fades in over 0.12 s and out over 0.7 s; stopped early it
    // clears at once. The fade in becomes `starTweener`. Shared by the older bar.
    static void FlashStar(engine::Image* flash, engine::Tween& starTweener);
    // Developer shortcut: completes the bar once per level.
    bool CompleteFromGm();

    [[nodiscard]] float GlowValue() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    engine::Task<void> UpdateUI();
    engine::Task<void> GlowPulse();
    void ProgressCallback(float requestedFill, bool isReachedBox, int targetStarIndex,
                          bool isOpeningThisTime);
    void SetFeverGlow(bool on);
    void SetGlow(float value);
    void SubscribeCombo();
    void UnsubscribeCombo();

    engine::Ref<ComboManager> combo_;
};

}  // namespace game
