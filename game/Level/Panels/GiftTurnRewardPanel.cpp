/*
 * Runs the panel in two independent strands, the opening animation and the claim. SetData stores
 * the result, OnEnable resets the view and starts UpdateUI, a timed chain that shows the coins,
 * fills the bar and ends in AnimLightAndGemsIcon. Each opening has its own number, and the chain
 * compares it after every wait, so a chain left from an earlier showing stops by itself.
 * OnConfirmButtonClick does not wait for the animation: it pays from the stored numbers, and only
 * a saved payment goes on to CompleteLater.
 */
#include "game/Level/Panels/GiftTurnRewardPanel.h"

#include "game/Core/EventManager.h"
#include "game/Economy/AssetTypes.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Level/Director/GameManager.h"
#include "game/Level/Director/LevelPayDue.h"
#include "game/Locale/LocaleManager.h"
#include "game/UI/Toasts/ToastsManager.h"
#include "game/Level/Panels/Win.h"

#include "engine/async/Async.h"
#include "engine/async/Cancellation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <optional>

namespace game {

// Works from the floor, so negative values also go to the nearest whole number. Only an exact half
// looks at parity: 2.5 has the even floor 2 and stays 2, while 3.5 has the odd floor 3 and becomes
// 4.
int GiftTurnRewardPanel::RoundHalfToEven(double value) {
    const double floor = std::floor(value);
    const double rest = value - floor;
    if (rest < 0.5) return static_cast<int>(floor);
    if (rest > 0.5) return static_cast<int>(floor) + 1;
    return static_cast<int>(std::fmod(floor, 2.0) == 0 ? floor : floor + 1);
}

// A fill above 1 is not capped: 1.5 with a limit of 20 gives "30/20". An exact half goes to the
// even number, so 0.25 of 10 is 2.5 and reads "2/10".
std::string GiftTurnRewardPanel::FillLabel(float fill, int maxNumberReward) {
    return fmt::format("{0}/{1}", RoundHalfToEven(static_cast<double>(fill) * maxNumberReward),
                       maxNumberReward);
}

// Must run before the panel is activated, since OnEnable writes the limit into the label at once.
// The animation and the payment both read these stored values later.
void GiftTurnRewardPanel::SetData(const GiftsTurnToCoinModel& result, LevelCompleteStatus status) {
    data = result;
    completeStatus = status;
    coinNumber = result.CoinsNumber;
    gemsNumber = result.GemsNumber;
}

void GiftTurnRewardPanel::Start() {
    if (engine::Button* button = confirmButton.get())
        button->onClick().AddListener(engine::Bind<&GiftTurnRewardPanel::OnConfirmButtonClick>(this));
}

// The new number comes first, because it is what makes a chain still waiting from the last showing
// give up. The rewards list is emptied so that the popup shows this opening's pay alone.
void GiftTurnRewardPanel::OnEnable() {
    ++opening_;
    claimed_ = false;
    if (engine::Button* button = confirmButton.get()) button->SetInteractable(true);
    rewards.clear();
    InitUI();
    UpdateUI(opening_).BindTo(this).Forget();
}

// The destroy token does not cover a panel that is merely hidden, so both conditions are needed.
// If the panel closes and reopens within a wait, it is active again, but the old chain holds 1
// while opening_ is 2.
bool GiftTurnRewardPanel::StillOpening(int opening) const {
    return opening == opening_ && gameObject()->activeInHierarchy();
}

void GiftTurnRewardPanel::InitUI() {
    if (engine::Image* bar = fillImage.get()) bar->SetFillAmount(0);
    if (engine::Text* text = coinNumberText.get()) text->SetText("0");
    if (engine::Text* text = gemsNumberText.get()) text->SetText("0");
    if (engine::Transform* group = coinRewardRoot.get()) group->gameObject()->SetActive(false);
    if (engine::Transform* group = gemsRewardRoot.get()) group->gameObject()->SetActive(false);
    if (engine::Text* text = fillText.get()) text->SetText(fmt::format("0/{0}", data.MaxNumberReward));
    if (engine::Transform* icon = collector.get()) {
        // Stops a scale tween left from an earlier opening, which would otherwise keep writing
        // over the zero scale set next.
        engine::Tweens::Kill(icon);
        icon->SetLocalScale(glm::vec3(0));
        icon->gameObject()->SetActive(true);
        engine::DOScale(icon, glm::vec3(2), 0.5f).SetEase(engine::Ease::OutBack).SetDelay(0.2f);
    }
}

namespace {

// Grows a group from nothing, then keeps it gently shaking; `onGrown` runs when it has grown (a tween
// keeps one completion callback, so a caller's own step goes through here).
engine::Tween GrowThenShake(engine::Transform* group, float shakeDelay, std::function<void()> onGrown = {}) {
    // The shake below loops without end, so a group shown before may still have one running; it
    // must go before the scale is reset.
    engine::Tweens::Kill(group);
    group->SetLocalScale(glm::vec3(0));
    group->gameObject()->SetActive(true);
    // The callback runs 0.3 seconds later, so it holds a reference and checks it again instead of
    // trusting the raw pointer.
    engine::Ref<engine::Transform> held(group);
    return engine::DOScale(group, glm::vec3(1), 0.3f)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([held, shakeDelay, onGrown = std::move(onGrown)] {
            if (onGrown) onGrown();
            if (engine::Transform* live = held.get())
                engine::DOShakeScale(live, 2.0f, glm::vec3(0.2f), 10, 90, true)
                    .SetEase(engine::Ease::InOutSine)
                    .SetDelay(shakeDelay)
                    .SetLoops(-1, engine::LoopType::Yoyo);
        });
}

}  // namespace

// Counted from the opening, the coins appear at 0.8 seconds, the bar fills from 1.6 to 2.6, and
// the gem step starts at 3.0. StillOpening is asked after every wait, before any widget is
// touched.
engine::Task<void> GiftTurnRewardPanel::UpdateUI(int opening) {
    const engine::CancellationToken token = engine::GetCancellationTokenOnDestroy(this);
    co_await engine::Delay(0.8, engine::Clock::Game, token);
    if (!StillOpening(opening)) co_return;
    if (coinNumber > 0) {
        if (engine::Text* text = coinNumberText.get()) text->SetText(fmt::format("×{0}", coinNumber));
        if (engine::Transform* group = coinRewardRoot.get()) GrowThenShake(group, 0.8f);
    }
    co_await engine::Delay(0.8, engine::Clock::Game, token);
    if (!StillOpening(opening)) co_return;
    const int limit = data.MaxNumberReward;
    // A limit of 0 would divide by nothing: the bar is then full as soon as any coin came.
    const float goal = limit > 0 ? static_cast<float>(static_cast<double>(coinNumber) / limit)
                                 : (coinNumber > 0 ? 1.0f : 0.0f);
    engine::Ref<engine::Image> bar = fillImage;
    engine::Ref<engine::Text> label = fillText;
    // The tween runs to the uncapped goal: 30 coins with a limit of 20 give 1.5, so the image
    // stops at full while the label counts on to "30/20". The callback captures references and the
    // limit, not the panel.
    engine::Tween fill = engine::Tweens::Virtual(0, goal, 1.0f,
                                                 [bar, label, limit](float v) {
                                                     if (engine::Image* image = bar.get())
                                                         image->SetFillAmount(std::min(v, 1.0f));
                                                     if (engine::Text* text = label.get())
                                                         text->SetText(FillLabel(v, limit));
                                                 })
                             .SetEase(engine::Ease::OutQuart)
                             .SetLink(gameObject());
    co_await fill;
    if (!StillOpening(opening)) co_return;
    // Writes the exact coin count in place of the rounded one. It matters most with a limit of 0,
    // where fill times limit keeps the label at "0/0" during the tween.
    if (engine::Text* text = fillText.get()) text->SetText(fmt::format("{0}/{1}", coinNumber, limit));
    co_await engine::Delay(0.4, engine::Clock::Game, token);
    if (!StillOpening(opening)) co_return;
    engine::Task<void> gems = AnimLightAndGemsIcon(opening);
    co_await gems;
}

// Without an overflow it ends at once, and the gem group stays hidden as InitUI left it. With one,
// the gem lights up first and the count follows 0.6 seconds later, provided there are gems to
// show.
engine::Task<void> GiftTurnRewardPanel::AnimLightAndGemsIcon(int opening) {
    engine::Image* light = lightImage.get();
    engine::Image* gem = gem1Image.get();
    if (!data.IsOverflow) {
        if (light) light->gameObject()->SetActive(false);
        if (gem) gem->SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1));
        co_return;
    }
    if (light) light->gameObject()->SetActive(true);
    if (gem) {
        gem->gameObject()->SetActive(true);
        gem->SetColor(engine::Color::white());
        if (auto* shine = gem->gameObject()->GetComponent<engine::UIShiny>()) shine->Play();
    }
    co_await engine::Delay(0.6, engine::Clock::Game, engine::GetCancellationTokenOnDestroy(this));
    if (!StillOpening(opening) || gemsNumber <= 0) co_return;
    if (engine::Text* text = gemsNumberText.get()) text->SetText(fmt::format("×{0}", gemsNumber));
    engine::Transform* group = gemsRewardRoot.get();
    if (!group) co_return;
    engine::Ref<engine::Image> icon = gem1Image;
    // The bar's gem and the reward group are separate transforms, so the gem's single shake can
    // run beside the group's endless one.
    GrowThenShake(group, 0.15f, [icon] {
        if (engine::Image* live = icon.get())
            engine::DOShakeScale(live->transform(), 1.0f, glm::vec3(0.2f), 10, 90, true)
                .SetEase(engine::Ease::InOutSine);
    });
}

void GiftTurnRewardPanel::OnConfirmButtonClick() {
    // A second press would pay again and complete the level twice.
    if (claimed_) return;
    claimed_ = true;
    if (engine::Button* button = confirmButton.get()) button->SetInteractable(false);
    {
        auto batch = RewardPresentation::Begin();
        // A win whose own save failed is saved first: its pay is never paid without it. The pay and
        // the clearing of its due are one claim.
        GameManager* director = GameManager::Existing();
        // Stays empty both when the win could not be saved, in which case Pay is not called, and
        // when Pay itself fails. Without a GameManager the save check is skipped.
        std::optional<LevelPayDue::Lines> paid;
        if (!director || director->EnsureWinSaved())
            paid = LevelPayDue::Pay(coinNumber, gemsNumber, data.IsOverflow);
        if (!paid) {
            engine::Debug::LogError("[GiftTurnRewardPanel] The level's pay was not saved; the confirm waits");
            ToastsManager::ShowError(LocaleManager::Text("RewardsNotSaved"));
            batch->owner()->FinishSilently();
            // Opens the claim again so the player can retry. The return also skips CompleteLater,
            // so the level is not completed from here until a payment succeeds.
            claimed_ = false;
            if (engine::Button* button = confirmButton.get()) button->SetInteractable(true);
            return;
        }
        // The settlement screen shows what this level paid.
        Win::AddLevelCoins((*paid)[0]->rewardNumber);
        // Takes the lines Pay returned rather than coinNumber and gemsNumber, as a doubled payment
        // differs from them. The first line is the coins, the second, if present, the gems.
        rewards.insert(rewards.end(), paid->begin(), paid->end());
        engine::Debug::Log(fmt::format(
            "[GiftTurnRewardPanel] Claimed {0} coins{1}", (*paid)[0]->rewardNumber,
            paid->size() > 1 ? fmt::format(" and {0} gems", (*paid)[1]->rewardNumber) : std::string()));
        EventManager::ShowRewardsView(rewards, false, false, LAYERS::None);
    }
    CompleteLater(completeStatus).BindTo(this).Forget();
}

// The status is passed by value, so a later SetData cannot change what this pending completion
// reports.
engine::Task<void> GiftTurnRewardPanel::CompleteLater(LevelCompleteStatus status) {
    co_await engine::Delay(1.0, engine::Clock::Game, engine::GetCancellationTokenOnDestroy(this));
    EventManager::GameComplete(status);
    gameObject()->SetActive(false);
}

}  // namespace game
