// The advert slot box: a reel of the rewards one box can give scrolls back and forth; a rewarded advert
// opens the box for real (one draw, granted once per watched advert however the game stops), the reel
// glides to the won reward while the panel shows, and the rewards popup presents it.
#pragma once

#include "game/Config/Reward.h"
#include "game/Economy/UserOpenBoxModel.h"
#include "game/Store/AdStatus.h"
#include "game/Store/PanelSlotModel.h"
#include "game/Store/PanelSlotView.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <optional>
#include <string>

namespace game {

class RewardPresentation;

class PanelSlotManager : public engine::ComponentBase<PanelSlotManager> {
  public:
    static constexpr const char* kAdvertGrantKind = "panel-slot-draw";

    engine::Ref<PanelSlotView> view;
    engine::Ref<PanelSlotModel> model;
    float scrollSpeed = 1;
    bool isScrollingRight = true;
    bool isAutoScrolling = true;
    bool isMovingToTarget = false;

    void OnSlotButtonClick();
    // The advert's answer (the callback of the spin's advert).
    void OnAdvertAnswer(AdStatus status, const std::string& message, double rewardAmount);
    // After a completed advert: the drawn rewards (granted already) glide into place and are presented.
    void OnAdsSuccess(std::vector<IsHasRewardModel> won);
    // Starts the glide to the reward; false (the reel stays still for good) when no reel reward matches.
    bool MoveToTargetReward(const Reward& wonReward);
    void UpdateCurrentRewardDisplay();
    // The reel index under a position: value × (count − 1), halves to even, clamped.
    [[nodiscard]] static int IndexAt(float value, int count);
    // The glide's target for the index-th of n rewards.
    [[nodiscard]] static float TargetOf(int index, int count);
    // The draw's way and key from the level state.
    [[nodiscard]] static GetBoxWay DrawWay();
    [[nodiscard]] static std::string DrawKey();
    static void RegisterAdvertGrant();

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    enum class Phase { Idle, WaitingForAdvert, BeforeGlide, Gliding, AfterGlide };
    void Present();
    void FinishSilently();
    Phase phase_ = Phase::Idle;
    float phaseTime_ = 0;
    float glideFrom_ = 0;
    float glideTo_ = 0;
    std::optional<Reward> won_;
    std::shared_ptr<RewardPresentation> presentation_;
    bool wired_ = false;
};

}  // namespace game
