#include "game/Economy/HeartPanel.h"

#include "game/Core/EventManager.h"
#include "game/Core/Utils.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/UI/Layers/LAYERS.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Async.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/storage/Storage.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace game {

namespace {

constexpr double kCheckSeconds = 1.0;
constexpr double kShortestWait = 0.1;

// Whole seconds since 1970-01-01 00:00:00 UTC, the fraction dropped; 64 bits, so 2038 is no limit.
std::int64_t UnixSeconds(const engine::DateTime& utc) {
    return (utc.Ticks() - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerSecond;
}

}  // namespace

void HeartPanel::Awake() {
    if (engine::Button* button = btnHeart.get())
        button->onClick().AddListener(engine::Bind<&HeartPanel::OnClickHeart>(this));
}

void HeartPanel::OnEnable() {
    EventManager::OnEnergyUpdate.Subscribe(engine::Bind<&HeartPanel::OnEnergyUpdate>(this));
    RewardPresentation::OnSilentRefresh.Subscribe(engine::Bind<&HeartPanel::SyncDisplayedEnergy>(this));
    // The energy as it stands first, so that a unit granted by the check below rolls up from it.
    SyncDisplayedEnergy();
    UpdateUI();
}

void HeartPanel::OnDisable() {
    EventManager::OnEnergyUpdate.Unsubscribe(engine::Bind<&HeartPanel::OnEnergyUpdate>(this));
    RewardPresentation::OnSilentRefresh.Unsubscribe(engine::Bind<&HeartPanel::SyncDisplayedEnergy>(this));
    if (checks_) {
        checks_->Cancel();
        checks_.reset();
    }
}

void HeartPanel::UpdateUI() {
    CalcAndShowHeart();
    if (checks_) checks_->Cancel();
    checks_ = std::make_shared<engine::CancellationTokenSource>();
    PeriodicCheck(checks_->Token()).BindTo(this).Forget();
}

engine::Task<void> HeartPanel::PeriodicCheck(engine::CancellationToken token) {
    lastUpdateTime = static_cast<float>(engine::Time::unscaledTime());
    while (true) {
        const double since = engine::Time::unscaledTime() - lastUpdateTime;
        const double wait = std::max(kShortestWait, kCheckSeconds - since);
        try {
            co_await engine::Delay(wait, engine::Clock::Unscaled, token);
        } catch (const engine::OperationCanceledException&) {
            co_return;
        }
        lastUpdateTime = static_cast<float>(engine::Time::unscaledTime());
        try {
            CalcAndShowHeart();
        } catch (...) {
            engine::Debug::LogException(std::current_exception());
        }
    }
}

void HeartPanel::CalcAndShowHeart() {
    const GameInitModel values = GameCommonController::GetGameInitValues();
    const std::int64_t nowSeconds = UnixSeconds(engine::DeviceClock::UtcNow());
    auto& prefs = engine::Storage::Prefs();
    std::int64_t last = prefs.GetInt64(kLastRestoreEnergyTime, 0);
    // The first check starts a period; so does a device clock set back behind the stored second, which
    // would otherwise hold regeneration back until the clock passed that second again.
    if (last == 0 || last > nowSeconds) {
        prefs.SetInt64(kLastRestoreEnergyTime, nowSeconds);
        last = nowSeconds;
    }
    const std::int64_t elapsedMinutes = (nowSeconds - last) / 60;
    if (elapsedMinutes >= values.HpValueRestoreMinutes) {
        bool periodDone = true;
        if (UserAssetsController::GetUserAssetsEnergyDatas() < values.HpValueRestoreOfflineLimit) {
            bool granted = false;
            UserAssetsController::AddUserAssetsEnergyDatas(1, GetRewardWay::HEARTRESTORE,
                                                           [&granted](bool ok) { granted = ok; });
            // A unit the store did not keep is still owed: the period stays, and the next check
            // grants it again.
            periodDone = granted;
        }
        if (periodDone) prefs.SetInt64(kLastRestoreEnergyTime, nowSeconds);
    }
    engine::Text* text = txtHeart.get();
    if (text && !engine::Tweens::IsTweening(text))
        text->SetText(std::to_string(RewardPresentation::Energy()));
}

void HeartPanel::OnEnergyUpdate(int amountChange, std::string stage) {
    engine::Text* text = txtHeart.get();
    const int after = RewardPresentation::Energy();
    int shown = 0;
    if (text) {
        // A counter whose text is not a number fails here, inside the hub's guard; the next check or
        // redraw sets it again.
        const std::string current(text->text());
        auto [end, error] = std::from_chars(current.data(), current.data() + current.size(), shown);
        if (error != std::errc() || end != current.data() + current.size())
            throw std::invalid_argument("[HeartPanel] the counter shows no number: \"" + current + "\"");
    }
    engine::Debug::Log(
        fmt::format("[HeartPanel] Current Energy Count: {0}, Change Amount: {1}, After Change: {2}, "
                    "Event: {3}",
                    shown, amountChange, after, stage));
    if (!text) return;
    engine::Tweens::Kill(text);
    engine::DOText(text, std::to_string(after), kAnimationSeconds, true, engine::ScrambleMode::Numerals)
        .SetEase(engine::Ease::OutQuad)
        .SetDelay(kAnimationDelay)
        .SetUpdate(true);  // a screen's animation: it rolls on while the game is paused
}

void HeartPanel::SyncDisplayedEnergy() {
    engine::Text* text = txtHeart.get();
    if (!text) return;
    engine::Tweens::Kill(text);
    text->SetText(std::to_string(RewardPresentation::Energy()));
}

void HeartPanel::OnClickHeart() {
    if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::HEART, true, false);
}

}  // namespace game
