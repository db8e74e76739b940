// The box-opening screen (layer 55): it pays for the openings of a reward box (gems, coins, the day's
// free opening, an ad-skip ticket or a rewarded advert; an announcement's box is free), settles them
// and reveals the prizes one by one, each flying out of the box into the row of cells. The opener
// asks with SetData or SetDataFromAnnouncement before the screen shows; the first purchase starts by
// itself one second of game time later. Every delayed step checks that the screen still shows and
// that no newer request replaced its own.
#pragma once

#include "game/Economy/AssetTypes.h"
#include "game/Economy/BoxAnimationManager.h"
#include "game/Economy/IsHasRewardModel.h"
#include "game/Economy/LotteryType.h"
#include "game/Economy/RewardUnit.h"
#include "game/Economy/UserOpenBoxModel.h"
#include "game/LiveFeatures/GameAnnouncementModel.h"
#include "game/Level/Score/DoorState.h"
#include "game/Onboarding/OnboardingDrawEntitlements.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class OpenBoxView : public engine::ComponentBase<OpenBoxView, BaseLayer> {
  public:
    // ---- scene parts ----
    engine::Ref<engine::Button> CloseButton;
    engine::Ref<engine::GameObject> SuccessTipObj;
    engine::Ref<BoxAnimationManager> boxManager1;  // the advert box
    engine::Ref<BoxAnimationManager> boxManager2;  // gem openings
    engine::Ref<BoxAnimationManager> boxManager;   // the one in use
    engine::Ref<engine::GameObject> boxObj;
    engine::Ref<engine::Button> OneTimeButton;
    engine::Ref<engine::Text> OneTimePriceText;
    engine::Ref<engine::Image> OneTimeIcon;
    engine::Ref<engine::Button> TenTimeButton;
    engine::Ref<engine::Text> TenTimePriceText;
    engine::Ref<engine::Image> TenTimeIcon;
    engine::Ref<engine::Button> AdsButton;
    engine::Ref<engine::Text> AdsTimesText;
    engine::Ref<RewardUnit> RewardUnitObj;
    engine::Ref<engine::Transform> RewardUnitContainer;

    static constexpr int quickShowThreshold = 3;
    static constexpr float normalShowDuration = 1.5f;
    static constexpr float highShowDuration = 3.0f;
    static constexpr float quickShowDuration = 0.15f;
    static constexpr double kAutoPurchaseDelay = 1.0;   // game time
    static constexpr double kReadyWaitSeconds = 2.4;    // unscaled, skippable
    static constexpr double kShowcaseMaxSeconds = 4.0;  // unscaled
    static constexpr float kSettleSeconds = 0.4f;
    static constexpr int kDailyAdOpenings = 6;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::OpenBoxView; }

    // The price of one opening: 100 gems or coins, else one ad-skip ticket. The one price source of
    // the box screens.
    [[nodiscard]] static int PriceUnit(CURRENCY currency) {
        return currency == CURRENCY::GEM || currency == CURRENCY::COIN ? 100 : 1;
    }

    // What pays an opening of each lottery kind: gems, coins or ad-skip tickets (None otherwise).
    [[nodiscard]] static CURRENCY CurrencyOf(LotteryType type) {
        switch (type) {
            case LotteryType::GEM:
                return CURRENCY::GEM;
            case LotteryType::COIN:
                return CURRENCY::COIN;
            case LotteryType::ADS:
                return CURRENCY::AdSkipTicket;
            default:
                return CURRENCY::None;
        }
    }
    // The one-time, ten-time and advert buttons of a box screen ask the view for 1, 10 and 1 openings.
    template <class View>
    static void WireDrawButtons(View* view) {
        engine::Ref<View> self = view;
        if (engine::Button* b = view->OneTimeButton.get())
            b->onClick().AddListener([self] {
                if (self) self->ButtonClick(1);
            });
        if (engine::Button* b = view->TenTimeButton.get())
            b->onClick().AddListener([self] {
                if (self) self->ButtonClick(10);
            });
        if (engine::Button* b = view->AdsButton.get())
            b->onClick().AddListener([self] {
                if (self) self->ButtonClick(1);
            });
    }

    // A paid request: 1 or 10 openings of the box.
    void SetData(LotteryType lotteryType, int boxId, int times);
    // A request for the announcement's reward box; an announcement whose box was opened already shows
    // only the close button.
    void SetDataFromAnnouncement(LotteryType lotteryType,
                                 std::shared_ptr<GameAnnouncementModel> announcement);

    void OneTimeButtonClick();
    void TenTimeButtonClick();
    void AdsButtonClick();

    // The outcome of paying for and settling openings.
    enum class Settlement { Settled, Short, Failed };
    struct Settled {
        Settlement outcome = Settlement::Failed;
        std::vector<IsHasRewardModel> prizes;
    };
    // Pays `price` of `currency` (None: free) and settles `times` openings of the current box as one
    // claim: when any opening fails nothing of it stays (no charge, prize or record). Short when the
    // balance does not cover the price. What every purchase path of the screen runs.
    Settled SettleOpenings(int times, CURRENCY currency, int price);
    // The same for any box, without a screen (what the advert's grant runs).
    static Settled SettleBoxOpenings(int boxId, GetBoxWay way, const std::string& key, int times,
                                     CURRENCY currency, int price);

    // The advert's grant: one free opening of the box in the data, drawn and saved when the advert
    // is earned; the screen reveals its prizes when it is still on that request at Completed.
    // Registered at start-up.
    static constexpr const char* kAdvertGrantKind = "OpenBox";
    static void RegisterAdvertGrant();

    // ---- state, read by tests and the layout's program ----
    [[nodiscard]] LotteryType lotteryType() const { return LotteryType_; }
    [[nodiscard]] int boxId() const { return BoxId; }
    [[nodiscard]] int times() const { return Times; }
    [[nodiscard]] GetBoxWay getBoxWay() const { return GetBoxWay_; }
    [[nodiscard]] const std::string& opentBoxKey() const { return OpentBoxKey; }
    [[nodiscard]] CURRENCY currencyType() const { return currencyType_; }
    [[nodiscard]] int priceUnit() const { return priceUnit_; }
    [[nodiscard]] int adsTimes() const { return AdsTimes; }
    [[nodiscard]] int requestVersion() const { return requestVersion_; }
    [[nodiscard]] bool isRevealingReward() const { return _isRevealingReward; }
    [[nodiscard]] bool showingRewardDetails() const { return _showingRewardDetails; }
    [[nodiscard]] bool busy() const { return busy_; }
    [[nodiscard]] OnboardingDrawSource tutorialSource() const { return tutorialSource_; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Wire();
    void ClearTutorial();
    void UseBox(BoxAnimationManager* box);
    void Init();
    void InitData();
    void InitBtnShow();
    void SetBtnActive(bool isActive);
    void SetBtnInteractable(bool b);
    void SetTipText(DoorState doorState);
    void ClearCells();
    void RefreshAdsTimes();
    [[nodiscard]] bool Shown() const;
    [[nodiscard]] bool Current(int version) const { return version == requestVersion_ && Shown(); }
    void ButtonsBack();
    void OpenShortAlert();

    engine::Task<void> DirectlyOpenBox(int n);
    // Settles n openings paid as given (the tutorial's draw when it pays) and reveals them.
    // `settled`: the prizes an advert's grant drew and saved already.
    engine::Task<void> HandelPurchaseResult(
        int n, CURRENCY payWith, int price,
        std::optional<std::vector<IsHasRewardModel>> settled = std::nullopt);
    engine::Task<void> OnBoxOpened(int version, std::vector<IsHasRewardModel> prizes);
    engine::Task<void> StartRewardSequence(std::vector<IsHasRewardModel> prizes);
    engine::Task<void> WaitForCurrentRewardAsync(double seconds, engine::CancellationToken token);
    engine::Task<void> PlayRewardTweenAsync(engine::Tween tween, engine::CancellationToken token);
    engine::Task<void> CreateRewardUnitAsync(IsHasRewardModel prize, engine::CancellationToken token,
                                             float d);
    engine::Task<void> ShowRewardDetails(const Reward& reward, engine::CancellationToken token);
    void EndReveal(bool tutorialEnds);

    LotteryType LotteryType_ = LotteryType::None;
    int BoxId = 0;
    int Times = 1;
    GetBoxWay GetBoxWay_ = GetBoxWay::NONE;
    std::shared_ptr<GameAnnouncementModel> Announcement;
    std::string OpentBoxKey;
    CURRENCY currencyType_ = CURRENCY::COIN;
    int priceUnit_ = 0;
    int AdsTimes = 0;
    int requestVersion_ = 0;
    OnboardingDrawSource tutorialSource_ = OnboardingDrawSource::None;
    bool tutorialPurchaseStarted = false;
    bool tutorialReveal = false;
    std::shared_ptr<engine::CancellationTokenSource> _rewardSequenceCts;
    bool _isRevealingReward = false;
    bool _skipCurrentReward = false;
    bool _showingRewardDetails = false;
    bool _closingRewardDetails = false;
    std::int64_t _rewardInputStartFrame = 0;
    engine::Tween _currentRewardTween;
    // A purchase or its reveal runs: further presses do nothing until it ends.
    bool busy_ = false;
    bool wired_ = false;
};

}  // namespace game
