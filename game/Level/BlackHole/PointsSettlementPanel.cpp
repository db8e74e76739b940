/*
 * Settles a finished challenge: the first time the panel is shown it has the challenge store its
 * result, turns score and multiplier into coins, and starts both count-ups. The claim button pays
 * through the claim journal and leaves for the main scene only once the coins are saved. The
 * amount paid is coinReward, not the number on the label, so claiming during the count-up pays in
 * full.
 */
#include "game/Level/BlackHole/PointsSettlementPanel.h"

#include "game/Core/EventManager.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Level/BlackHole/GameBlackHoleCreate.h"
#include "game/Level/Director/LevelFlow.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace game {

int PointsSettlementPanel::CoinsFor(int points, float multiplier) {
    // Worked in double and cut, not rounded: 5 points at 1.5 make 7.5, so 7 coins.
    const double coins = std::trunc(static_cast<double>(multiplier) * static_cast<double>(points));
    // Written as a negated test so that NaN, which fails every comparison, also gives 0.
    if (!(coins > 0)) return 0;
    // Must come before the cast, since converting a double beyond the int range is undefined.
    if (coins >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(coins);
}

void PointsSettlementPanel::OnEnable() {
    // The challenge is over while its points show: the clock running out under them would open the
    // revive panel, play the game-over sound and ask for another advert.
    EventManager::PauseClock(this);
    // Every showing pauses the clock, but the set-up runs once; a second run would add another
    // click listener and start the count-ups again.
    if (initialised_) return;
    initialised_ = true;
    InitData();
}

void PointsSettlementPanel::InitData() {
    if (!gameCreate) gameCreate = GameBlackHoleCreate::Existing();
    GameBlackHoleCreate* challenge = gameCreate.get();
    // Has to run before the two reads below, because it writes the multiplier into gameData.
    if (challenge) challenge->SaveGameData();
    const int points = challenge ? challenge->gameData.currentScore : 0;
    const float multiplier = challenge ? challenge->gameData.currentMultiplier : 0.0f;
    ShowNum(points, score).BindTo(this).Forget();
    if (engine::Button* claim = claimButton.get()) {
        engine::Ref<PointsSettlementPanel> self(this);
        claim->onClick().AddListener([self] {
            if (PointsSettlementPanel* panel = self.get()) panel->OnClaimButtonClick();
        });
    }
    coinReward = CoinsFor(points, multiplier);
    engine::Debug::Log(
        fmt::format("[PointsSettlementPanel] score {0} x {1} -> {2} coins", points, multiplier, coinReward));
    ShowNum(coinReward, cointext).BindTo(this).Forget();
}

void PointsSettlementPanel::OnClaimButtonClick() {
    if (leaving_) return;
    if (coinReward > 0) {
        const int coins = coinReward;
        const bool paid = UserAssetsClaimJournal::Apply([coins] {
            // The result is read right after the call, so the callback must have run by then;
            // otherwise saved is still false and the payment counts as failed.
            bool saved = false;
            UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, coins, GetRewardWay::Win,
                                                             [&saved](bool ok) { saved = ok; });
            if (!saved) throw std::runtime_error("the challenge's coins could not be saved");
        });
        if (!paid) {
            engine::Debug::LogError(
                fmt::format("[PointsSettlementPanel] The {0} coins could not be saved; try again", coins));
            ToastsManager::ShowError("Could not save your coins. Please try again.");
            return;
        }
    }
    // Set only after a successful payment, or when there is nothing to pay, so a failed save
    // leaves the button working while later clicks cannot pay twice.
    leaving_ = true;
    gameObject()->SetActive(false);
    level_flow::LoadScene("MainScene");
}

void PointsSettlementPanel::OnDisable() {
    EventManager::ResumeClock(this);
}

engine::Task<void> PointsSettlementPanel::ShowNum(int target, engine::Ref<engine::Text> text) {
    engine::Ref<PointsSettlementPanel> self(this);
    for (int count = 0; count < target;) {
        engine::Text* t = text.get();
        // Checked on each step, as the panel or the label may be destroyed during the delay.
        if (!t || !self) co_return;
        if (engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0)) {
            t->SetText(std::to_string(target));
            co_return;
        }
        ++count;
        t->SetText(std::to_string(count));
        co_await engine::Delay(kStepSeconds, engine::Clock::Game);
    }
}

}  // namespace game
