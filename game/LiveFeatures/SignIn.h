// The seven-day sign-in window (layer DAO): seven day cells with their claimed marks, the day labels,
// the next cell pulsing while today's claim is open, the seventh claim's bonus, and the claim and
// advert-double buttons. A claim is checked against the round and the day first, then recorded and
// paid in one claim; the window follows the answer.
#pragma once

#include "game/LiveFeatures/SignInController.h"

#include "game/Economy/NormalRewardModel.h"
#include "game/Config/Reward.h"
#include "game/LiveFeatures/SignInData.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/async/Task.h"
#include "engine/object/Ref.h"

#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace game {

class RewardSignInUnit;
class RewardUnit;

class SignIn : public engine::ComponentBase<SignIn, BaseLayer> {
  public:
    // The toast when opening the window started a new round (a locale key).
    static constexpr const char* kRefreshedToastKey = "SignIn_Refreshed";
    static constexpr float kPulseAmplitude = 0.08f;
    static constexpr float kPulseFrequency = 1.25f;

    std::vector<engine::Ref<engine::Text>> DaysList;
    engine::Ref<engine::Transform> signInList;
    engine::Ref<engine::Button> signInButton;
    engine::Ref<engine::Button> watchADButton;
    engine::Ref<engine::Button> buttonTest;
    engine::Ref<engine::Button> TestSignInBtn;
    engine::Ref<RewardUnit> earnedReward7Unit;
    int currentIndex = 0;
    int multiple = 1;
    SignInModel signInData;
    std::optional<game::Reward> Reward;  // the bonus as it will be paid
    std::shared_ptr<NormalRewardModel> normalRewardModel;
    double claimablePulseTimer = 0;
    engine::Ref<engine::Transform> claimablePulseTarget;
    glm::vec3 claimablePulseBaseScale{1.0f};

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::DAO; }

    // The claim button: the day's reward once.
    void OnClickSignIn();
    // The advert button: twice the day's reward after a completed advert.
    void OnClickMore();
    // The bonus preview: the single-reward view of the bonus.
    void OnClickBonusPreview();
    // The click stress test (a developers' build): 100 presses of the claim button, one a frame.
    void OnClickTestSignIn();
    // The seven cells, in order.
    [[nodiscard]] std::vector<RewardSignInUnit*> Cells() const;
    // Whether the window was built with seven rewards and seven cells (else it offers no claim).
    [[nodiscard]] bool CanClaim() const { return claimable_; }

    // The doubled claim's grant: the day's claim in the data, paid twice over when the advert is
    // earned; the window presents it when still open at Completed. Registered at start-up.
    static constexpr const char* kAdvertGrantKind = "SignInDouble";
    static void RegisterAdvertGrant();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Build();
    void Sign();
    // The claim the window offers now (none when it offers no claim).
    [[nodiscard]] std::optional<SignInController::Claim> OfferedClaim() const;
    // What a paid claim shows.
    void Present(const SignInController::Claim& claim, const SignInController::Paid& paid);
    void StartPulse(engine::Transform* target);
    void StopPulse();
    // The effect of a prize from a cell; false when it shows nothing.
    bool PlayEffect(const game::Reward& reward, int number, engine::Transform* from);
    engine::Task<void> SimulateClicks();

    std::string roundId_;
    bool claimable_ = false;
};

}  // namespace game
