// The rewards popup (layer 65): the common ending of every grant the player should see. A festive
// header, the rewards revealed one after the other (a grid, or one big cell), a claim that plays each
// line's presentation batch and flies its particles to the counters, and a close of its own. The
// progression notifier opens it and hands it the lines before it shows; every animation runs on
// unscaled time, so it plays while game time is paused.
#pragma once

#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/NormalRewardUnit.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Ref.h"
#include "engine/particles/UIParticle.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ShowRewardsView : public engine::ComponentBase<ShowRewardsView, BaseLayer> {
  public:
    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::ShowRewardsView; }

    std::vector<std::shared_ptr<NormalRewardModel>> rewards;
    engine::Ref<NormalRewardUnit> rewardUnit;
    engine::Ref<engine::Transform> ShowRewardsListContainer;  // its first child is the cell template
    engine::Ref<engine::Button> NextBtn;
    engine::Ref<engine::Text> NextText;
    int currentIndex = 0;
    engine::Ref<engine::Button> ClaimBtn;
    engine::Ref<engine::Button> ClaimBtn2;
    bool isOneByOne = false;
    bool isNeedClaim = true;
    int delayTime = 100;  // milliseconds between two grid reveals
    engine::Ref<engine::Text> celebrationTitle;
    engine::Ref<engine::Text> celebrationSubtitle;
    engine::Ref<engine::Text> celebrationHint;
    engine::Ref<engine::RectTransform> celebrationHalo;
    engine::Ref<engine::RectTransform> celebrationStars;
    std::vector<engine::Ref<engine::RectTransform>> celebrationGlints;
    std::vector<engine::Ref<engine::GameObject>> vipDecorations;
    std::vector<engine::Ref<engine::UIParticle>> vipConfetti;
    engine::Ref<engine::Text> vipWelcomeText;

    // Takes copies of the lines (their batches taken over by this view); layFrom is the screen told in
    // RewardViewComplete when the popup closes. Runs before the screen is enabled.
    void SetData(const std::vector<std::shared_ptr<NormalRewardModel>>& rewardsList, bool needClaim,
                 bool oneByOne, LAYERS layFrom);
    // The reveal; started each time the screen is enabled.
    engine::Task<void> Show();
    void Claim();
    void Next();

    [[nodiscard]] static bool IsVipReward(const NormalRewardModel* reward);
    // The amount with the digit groups of the language's number culture ("12,500").
    [[nodiscard]] static std::string FormatN0(long long value, const std::string& localeCode);
    // A CJK language: a code starting with "zh", "ja" or "ko".
    [[nodiscard]] static bool IsCjk(const std::string& localeCode);
    // The grid's geometry for n lines.
    struct GridCell {
        float x = 0, y = 0, width = 0, height = 0;
        float iconSide = 0, iconY = 0;
        float fontSize = 0, fontSizeMin = 0, textWidth = 0, textHeight = 0, textY = 0;
    };
    [[nodiscard]] static GridCell GridCellOf(int index, int count);
    [[nodiscard]] static int GridColumns(int count);
    [[nodiscard]] static int GridRows(int count);

    [[nodiscard]] bool isRevealing() const { return _isRevealing; }
    [[nodiscard]] bool isClaiming() const { return _isClaiming; }
    [[nodiscard]] bool isVipCelebration() const { return _isVipCelebration; }
    [[nodiscard]] LAYERS layFrom() const { return _layFrom; }

    static constexpr int kRevealHoldMs = 350;
    static constexpr int kCloseMs = 850;
    static constexpr int kVipCloseMs = 2500;

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Task<void> ShowNext(engine::CancellationToken token);
    engine::Task<void> CloseAfterCelebration(engine::CancellationToken token);
    void LayoutRewards(int count);
    void RevealReward(NormalRewardUnit* cell, const std::shared_ptr<NormalRewardModel>& line);
    void SetCelebrationText();
    void SetVipPresentation();
    void UpdateVipWelcomeText();
    void AnimateCelebration();
    void UpdateNextText();
    void SetButtonsInteractable(bool value);
    void KillPresentationTweens();
    void StopConfetti();
    void RewardClaimEffect(const std::shared_ptr<NormalRewardModel>& line, engine::Transform* source);
    // With isNeedClaim, grants the lines in one claim of the assets' journal: true once it committed
    // (and always without isNeedClaim). A refused grant tells the player and leaves the buttons on.
    bool GrantLines(const std::vector<std::shared_ptr<NormalRewardModel>>& lines);
    void CompleteCelebration();
    void CancelPresentation();
    NormalRewardUnit* GridCellAt(int index) const;

    bool _isVipCelebration = false;
    LAYERS _layFrom = LAYERS::None;
    std::shared_ptr<engine::CancellationTokenSource>
        _presentationCts;  // a clone is made idle, so it shares none
    bool _isRevealing = false;
    bool _isClaiming = false;
    bool wired_ = false;
    int localeListener_ = 0;
    bool listeningLocale_ = false;
};

}  // namespace game
