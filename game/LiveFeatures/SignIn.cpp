/*
 * Draws the sign-in window from the controller's state and turns its two claim buttons into
 * claims. Build reads the round, the configuration and the day count, and OfferedClaim packs what
 * was drawn into a claim. The plain button passes that claim to SignInController::ClaimDay
 * directly, while the advert button stores it as a grant whose registered handler calls ClaimDay.
 * Both ways end in Present, which clears the badges, marks the cell and plays the prize. Build has
 * to run before any claim, since the claim carries the round and rewards it stored.
 */
#include "game/LiveFeatures/SignIn.h"

#include "game/Audio/Audio.h"
#include "game/Core/Utils.h"
#include "game/Core/DevToolsGate.h"
#include "game/Core/EventManager.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/RewardUnit.h"
#include "game/Economy/ShowRewardView.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/LiveFeatures/SignInController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Buttons/ButtonClickCd.h"
#include "game/UI/Flights/PSEffectManager.h"
#include "game/UI/Layers/Pages.h"
#include "game/LiveFeatures/RewardSignInUnit.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

// What the doubled claim's grant keeps: the day the window offered and its rewards.
struct SignInDoubleGrantData {
    int index = 0;
    // The round the window was built for, so that a grant paid later is claimed against that round
    // and not whichever is current by then.
    std::string roundId;
    game::Reward dayReward;
    std::optional<game::Reward> bonus;
};
ENGINE_JSON_RECORD(SignInDoubleGrantData, index, roundId, dayReward, bonus)

namespace {

constexpr double kTwoPi = 6.283185307179586;

void PlayClick() {
    if (Audio* audio = Audio::Instance()) audio->Play(audio->clickAudio);
}

// The amount comes separately from the reward because a doubled claim shows more than the reward's
// own value.
std::shared_ptr<NormalRewardModel> Line(const game::Reward& reward, int number) {
    auto line = std::make_shared<NormalRewardModel>();
    line->getRewardWay = GetRewardWay::QIANDAO;
    line->childKey = reward.Key;
    line->rewardType = reward.Type;
    line->rewardNumber = number;
    return line;
}

}  // namespace

// Children without the cell component are skipped, so an index counts cells and not children of
// the list. Index 0 is taken as day 1 throughout the window.
std::vector<RewardSignInUnit*> SignIn::Cells() const {
    std::vector<RewardSignInUnit*> cells;
    engine::Transform* list = signInList.get();
    if (!list) return cells;
    for (int i = 0; i < list->childCount(); ++i)
        if (auto* cell = list->GetChild(i)->gameObject()->GetComponent<RewardSignInUnit>())
            cells.push_back(cell);
    return cells;
}

void SignIn::OnEnable() {
    BaseLayer::OnEnable();
    // The round is checked before Build, so that the window is drawn from the new round's data
    // when a reset happened.
    if (SignInController::CheckAndResetForNewRound())
        ToastsManager::ShowSuccess(LocaleManager::Text(kRefreshedToastKey));
    if (engine::GameObject* test = TestSignInBtn ? TestSignInBtn->gameObject() : nullptr)
        test->SetActive(DevToolsGate::ToolsActive());
    Build();
}

void SignIn::OnDisable() {
    // Gives the pulsing cell its base scale back. Otherwise the next enable could take a scale
    // from the middle of a pulse as the base.
    StopPulse();
    BaseLayer::OnDisable();
}

void SignIn::Build() {
    roundId_ = SignInController::GetUserSignIn().SignInRound;
    signInData = SignInController::GetCurrentSignInConfig();
    const std::vector<RewardSignInUnit*> cells = Cells();
    const std::vector<game::Reward> rewards = signInData.signInReward.value_or(std::vector<game::Reward>{});
    // With fewer than seven rewards or cells the window still draws what it has, but both claim
    // buttons are disabled and no cell pulses.
    claimable_ = rewards.size() >= 7 && cells.size() >= 7;
    for (engine::Button* button : {signInButton.get(), watchADButton.get()})
        if (button) button->SetInteractable(claimable_);
    // Cleared first, so a configuration without a bonus does not keep the one from an earlier
    // build. PrepareBonus supplies the bonus that claims carry, while the bonus cell below is
    // drawn from the configured one.
    Reward.reset();
    if (signInData.earnedReward7) Reward = SignInController::PrepareBonus(*signInData.earnedReward7);

    const int days = SignInController::GetSignInDays();
    const bool signedToday = SignInController::IsSignInToday();
    engine::Transform* pulse = nullptr;
    // The number of signed days is also the index of the next cell. With 2 days signed, cells 0
    // and 1 are marked as claimed and index 2, day 3, is the one that can pulse.
    currentIndex = days;
    for (std::size_t i = 0; i < cells.size() && i < 7; ++i) {
        RewardSignInUnit* cell = cells[i];
        cell->Day = static_cast<int>(i) + 1;
        // A cell beyond the end of the reward list gets no reward, which hides its reward unit and
        // keeps OfferedClaim from offering it.
        cell->reward = i < rewards.size() ? std::optional<game::Reward>(rewards[i]) : std::nullopt;
        if (RewardUnit* unit = cell->rewardUnit.get()) {
            unit->gameObject()->SetActive(cell->reward.has_value());
            if (cell->reward) unit->SetData(*cell->reward, false, true);
        }
        if (engine::Image* mark = cell->claimed.get())
            mark->gameObject()->SetActive(static_cast<int>(i) < days);
        // Labels are written only when there are exactly seven, which keeps DaysList[i] in range
        // for every i of this loop.
        if (DaysList.size() == 7)
            if (engine::Text* label = DaysList[i].get()) label->SetText(fmt::format("Day {0}", i + 1));
        // The badge key is made from Day, so the listener has to be registered again after Day is
        // assigned.
        cell->ReAddListener();
        if (static_cast<int>(i) == days && !signedToday && claimable_)
            pulse = cell->rewardUnit ? cell->rewardUnit->transform() : cell->transform();
    }
    if (RewardUnit* bonus = earnedReward7Unit.get()) {
        bonus->gameObject()->SetActive(signInData.earnedReward7.has_value());
        if (signInData.earnedReward7) bonus->SetData(*signInData.earnedReward7, false, true);
    }
    if (pulse)
        StartPulse(pulse);
    else
        StopPulse();
}

void SignIn::StartPulse(engine::Transform* target) {
    // A rebuild that picks the same cell leaves the running pulse alone, so its phase does not
    // jump.
    if (claimablePulseTarget.get() == target) return;
    // The previous target must be restored before the base scale is overwritten, as only one base
    // scale is stored.
    StopPulse();
    claimablePulseTarget = target;
    claimablePulseBaseScale = target->localScale();
    claimablePulseTimer = engine::Time::unscaledTime();
}

void SignIn::StopPulse() {
    if (engine::Transform* target = claimablePulseTarget.get())
        target->SetLocalScale(claimablePulseBaseScale);
    claimablePulseTarget = engine::Ref<engine::Transform>();
}

void SignIn::Update() {
    engine::Transform* target = claimablePulseTarget.get();
    if (!target) return;
    // Unscaled time keeps the pulse going at the same speed when the game's time scale changes.
    const double t = engine::Time::unscaledTime() - claimablePulseTimer;
    // At 1.25 pulses a second one cycle lasts 0.8 s. After 0.2 s the sine is 1 and the factor
    // 1.08; after 0.6 s it is -1 and the factor 0.92.
    const float k = 1.0f + kPulseAmplitude * static_cast<float>(std::sin(kTwoPi * kPulseFrequency * t));
    // Computed from the stored base each frame and not from the current scale, so the factors do
    // not build up.
    target->SetLocalScale(claimablePulseBaseScale * k);
}

void SignIn::OnClickSignIn() {
    // OfferedClaim copies this field into the claim, so it is set before Sign runs.
    multiple = 1;
    Sign();
    PlayClick();
}

void SignIn::OnClickMore() {
    PlayClick();
    std::optional<SignInController::Claim> claim = OfferedClaim();
    if (!claim) {
        if (claimable_) ToastsManager::ShowSuccess(LocaleManager::Text("Claimed_today"));
        return;
    }
    // Only this copy of the claim is doubled; the window's own `multiple` stays as it was.
    claim->multiple = 2;
    // The doubled claim is saved by the advert's grant when the reward is earned; shown once.
    RegisterAdvertGrant();  // registered at start-up too, for a grant left by a stopped run
    RewardedAdGrant grant{
        kAdvertGrantKind,
        Utils::ToJson(SignInDoubleGrantData{claim->index, claim->roundId, claim->dayReward, claim->bonus})};
    // Taken before the grant is moved into the call below, so the callback can read how the grant
    // went.
    auto outcome = grant.outcome;
    // The window may be gone when the advert ends, so the callback holds a Ref and checks it
    // before use.
    engine::Ref<SignIn> self = this;
    RewardedAdManager::ShowRewardedAd(
        [self, outcome, claim = *claim](AdStatus status, const std::string&, double) {
            if (status != AdStatus::Completed) return;
            // The advert was completed but the claim was not granted, so an error toast takes the
            // place of the prize.
            if (!outcome->granted) {
                if (self.get()) ToastsManager::ShowError(LocaleManager::Text("Claim_failed"));
                return;
            }
            if (!outcome->TakePresentation()) return;
            SignIn* window = self.get();
            // A closed window shows nothing here. The claim itself does not depend on this, as the
            // grant's handler makes it.
            if (!window || !window->isActiveAndEnabled()) return;
            // The handler does not hand its result to this callback, so the same figures are
            // worked out again from the claim. Index 2 gives day 3, and a value parsed as 50 gives
            // an amount of 100.
            SignInController::Paid paid;
            paid.result = SignInController::ClaimResult::Paid;
            paid.day = claim.index + 1;
            paid.amount = RewardController::ParseAmount(claim.dayReward.Value) * claim.multiple;
            auto batch = RewardPresentation::Begin();
            window->Present(claim, paid);
        },
        AdStage::Default, "SignIn", std::move(grant));
}

void SignIn::RegisterAdvertGrant() {
    // The handler captures no window and works from the stored text alone, so it can pay a grant
    // when no sign-in window exists.
    RewardedAdGrants::RegisterKind(kAdvertGrantKind, [](const std::string& text, std::string&) {
        const std::optional<SignInDoubleGrantData> data = Utils::ParseAs1<SignInDoubleGrantData>(text);
        if (!data) {
            engine::Debug::LogError("[SignIn] The doubled claim of the advert cannot be read: " + text);
            return RewardedAdGrants::Paid::Nothing;
        }
        SignInController::Claim claim;
        claim.index = data->index;
        // The factor is not part of the stored record; this kind of grant is doubled by
        // definition.
        claim.multiple = 2;
        claim.roundId = data->roundId;
        claim.dayReward = data->dayReward;
        claim.bonus = data->bonus;
        const SignInController::Paid paid = SignInController::ClaimDay(claim);
        // NotSaved is reported apart from a refusal, so the grant system can tell a failed save
        // from a claim that was turned down. Other results are logged and pay nothing.
        switch (paid.result) {
            case SignInController::ClaimResult::Paid:
                return RewardedAdGrants::Paid::Paid;
            case SignInController::ClaimResult::NotSaved:
                return RewardedAdGrants::Paid::NotSaved;
            default:
                engine::Debug::LogWarning(
                    fmt::format("[SignIn] The doubled claim of day {0} is refused ({1})", claim.index + 1,
                                static_cast<int>(paid.result)));
                return RewardedAdGrants::Paid::Nothing;
        }
    });
}

void SignIn::OnClickBonusPreview() {
    if (!Reward) return;
    // Copied, because the callback receives its own bonus and must not depend on the window's
    // field, which Build resets.
    const game::Reward bonus = *Reward;
    if (Pages* pages = Pages::Instance())
        pages->Open(LAYERS::ShowRewardView, true, false, {}, [bonus](engine::Transform* layer) {
            if (auto* view = layer->gameObject()->GetComponent<ShowRewardView>())
                view->SetData(bonus, LAYERS::DAO);
        });
}

std::optional<SignInController::Claim> SignIn::OfferedClaim() const {
    if (!claimable_) return std::nullopt;
    const std::vector<RewardSignInUnit*> cells = Cells();
    // After the last day currentIndex is 7, which is out of range for seven cells, so no claim is
    // offered.
    if (currentIndex < 0 || currentIndex >= static_cast<int>(cells.size()) || !cells[currentIndex]->reward)
        return std::nullopt;
    SignInController::Claim claim;
    claim.index = currentIndex;
    claim.multiple = multiple;
    claim.roundId = roundId_;
    claim.dayReward = *cells[currentIndex]->reward;
    claim.bonus = Reward;
    return claim;
}

void SignIn::Sign() {
    // A window built without a full set of rewards or cells stays silent, whereas a missing offer
    // below brings the toast for a claim already made.
    if (!claimable_) return;
    std::optional<SignInController::Claim> offered = OfferedClaim();
    if (!offered) {
        ToastsManager::ShowSuccess(LocaleManager::Text("Claimed_today"));
        return;
    }
    const SignInController::Claim& claim = *offered;

    // Opened before the claim, so that the batch already exists when ClaimDay pays and is still
    // held while Present runs.
    auto batch = RewardPresentation::Begin();
    const SignInController::Paid paid = SignInController::ClaimDay(claim);
    if (paid.result != SignInController::ClaimResult::Paid) {
        batch.reset();  // nothing to present: the toasts show at once
        switch (paid.result) {
            case SignInController::ClaimResult::AlreadyClaimed:
                ToastsManager::ShowSuccess(LocaleManager::Text("Claimed_today"));
                break;
            case SignInController::ClaimResult::RoundChanged:
                ToastsManager::ShowSuccess(LocaleManager::Text(kRefreshedToastKey));
                // The window still shows the old round, so it is rebuilt; the player has to press
                // again to claim from the new one.
                Build();
                break;
            default:
                ToastsManager::ShowError(LocaleManager::Text("Claim_failed"));
                break;
        }
        return;
    }
    Present(claim, paid);
}

void SignIn::Present(const SignInController::Claim& claim, const SignInController::Paid& paid) {
    const std::vector<RewardSignInUnit*> cells = Cells();
    if (claim.index < 0 || claim.index >= static_cast<int>(cells.size())) return;
    RewardSignInUnit* cell = cells[claim.index];
    HongdianManager& badges = HongdianManager::Instance();
    // Both the home icon's badge and the cell's own are set to 0, since the two have separate
    // keys.
    badges.SetHongdianCount(HongdianKeyController::GetFunctionIconKey(FunctionEnum::SignInIcon), 0);
    badges.SetHongdianCount(HongdianKeyController::GetRewardInSignInKey(cell->Day), 0);
    StopPulse();
    if (engine::Image* mark = cell->claimed.get()) mark->gameObject()->SetActive(true);
    normalRewardModel = Line(claim.dayReward, paid.amount);
    engine::Transform* from = cell->transform();
    // Indexes 0 to 5 are the first six days and show the popup; index 6 is the seventh and may
    // carry the bonus too.
    if (claim.index < 6) {
        EventManager::ShowRewardsView({normalRewardModel}, false, false, LAYERS::None);
    } else {
        // The seventh claim plays both prizes' effects; kinds without one still show the popup.
        const bool bonusShown =
            Reward && PlayEffect(*Reward, RewardController::ParseAmount(Reward->Value), from);
        // Called in a statement of its own, so that a bonus effect that was shown does not skip
        // the day's effect. The popup is used only when neither was shown.
        const bool dayShown = PlayEffect(claim.dayReward, paid.amount, from);
        if (!bonusShown && !dayShown) {
            std::vector<std::shared_ptr<NormalRewardModel>> lines{normalRewardModel};
            if (Reward) lines.push_back(Line(*Reward, RewardController::ParseAmount(Reward->Value)));
            EventManager::ShowRewardsView(lines, false, false, LAYERS::None);
        }
    }
    // Read again after the claim, so that the window's index follows the saved day count.
    currentIndex = SignInController::GetSignInDays();
}

bool SignIn::PlayEffect(const game::Reward& reward, int number, engine::Transform* from) {
    auto hideWindow = [](bool started) {
        // The window is hidden only once the flight reports that it started, so a flight that did
        // not start leaves it open.
        if (!started) return;
        if (Pages* pages = Pages::Instance()) pages->Hide(LAYERS::DAO);
    };
    PSEffectManager* flights = PSEffectManager::Existing();
    if (reward.Type == PrizeType::CURRENCY && reward.Key == "COIN") {
        // Without an effect manager the prize counts as not shown, which lets Present fall back to
        // the popup.
        if (!flights) return false;
        flights->Effect(from, flights->CoinAttractor.get(), flights->coinPS.get(),
                        PSEffectManager::GetEmitAmountByValue(number), hideWindow, 0.2f);
        return true;
    }
    if (reward.Type == PrizeType::PROP &&
        (reward.Key == "GO1" || reward.Key == "GO3" || reward.Key == "SHUFFLE")) {
        if (!flights) return false;
        engine::ParticleSystem* ps = reward.Key == "GO1"   ? flights->itemGO1PS.get()
                                     : reward.Key == "GO3" ? flights->itemGO3PS.get()
                                                           : flights->itemSHUFFLEPS.get();
        engine::ParticleAttractor* to = reward.Key == "GO1"   ? flights->GO1Attractor.get()
                                        : reward.Key == "GO3" ? flights->GO3Attractor.get()
                                                              : flights->SHUFFLEAttractor.get();
        flights->Effect(from, to, ps, PSEffectManager::GetEmitAmountByValue(number), hideWindow, 0.2f);
        return true;
    }
    if ((reward.Type == PrizeType::ROLE || reward.Type == PrizeType::ELEMENT) && signInData.earnedReward7) {
        const game::Reward shown = *signInData.earnedReward7;
        if (Pages* pages = Pages::Instance())
            pages->Open(LAYERS::ShowRewardView, true, false, {}, [shown](engine::Transform* layer) {
                if (auto* view = layer->gameObject()->GetComponent<ShowRewardView>())
                    view->SetData(shown, LAYERS::DAO);
            });
        return true;
    }
    return false;
}

void SignIn::OnClickTestSignIn() {
    auto task = SimulateClicks();
    task.BindTo(this).Forget();
}

engine::Task<void> SignIn::SimulateClicks() {
    multiple = 1;
    engine::Debug::Log("====开始模拟100次点击====");
    for (int i = 1; i <= 100; ++i) {
        engine::Debug::Log(fmt::format("模拟第{0}次", i));
        if (engine::Button* button = signInButton.get())
            if (auto* guard = button->gameObject()->GetComponent<ButtonClickCd>()) guard->SimulateClick();
        // Yields after each press, which spreads the 100 presses over successive frames.
        co_await engine::NextFrame();
    }
    engine::Debug::Log("====模拟100次点击结束====");
}

}  // namespace game
