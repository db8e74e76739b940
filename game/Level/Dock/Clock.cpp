#include "game/Level/Dock/Clock.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Store/InterstitialAdManager.h"
#include "game/Store/RewardedAdManager.h"

#include "engine/async/Async.h"
#include "engine/core/Time.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

namespace {

engine::Task<void> ResumeAfterStartWait(Clock* clock) {
    co_await engine::Delay(Clock::kStartWaitSeconds, engine::Clock::Game);
    // A panel that paused the clock meanwhile keeps it paused until it resumes it.
    if (!EventManager::ClockPaused()) clock->ResumeTimer();
}

}  // namespace

std::string Clock::FormatTime(float seconds) {
    const float t = seconds < 0 ? 0.0f : seconds;
    const int minutes = static_cast<int>(std::floor(t / 60.0f));
    const int rest = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
    return fmt::format("{:02}:{:02}", minutes, rest);
}

void Clock::OnEnable() {
    EventManager::OnPauseClock.Subscribe(engine::Bind<&Clock::PauseClock>(this));
    EventManager::OnResumeClock.Subscribe(engine::Bind<&Clock::ResumeClock>(this));
    engine::Task<void> wait = ResumeAfterStartWait(this);
    wait.BindTo(this);
}

void Clock::OnDisable() {
    EventManager::OnPauseClock.Unsubscribe(engine::Bind<&Clock::PauseClock>(this));
    EventManager::OnResumeClock.Unsubscribe(engine::Bind<&Clock::ResumeClock>(this));
}

void Clock::Start() {
    remainingTime = totalTime;
    UpdateTimerDisplay();
}

void Clock::PauseClock() {
    PauseTimer();
}

void Clock::PauseTimer() {
    isRunning = false;
}

void Clock::ResumeClock() {
    // A resume after the clock's own time-out (a revive) would end the level again on the next frame:
    // it gives the time tool's minute first. A resume while the clock counts adds nothing.
    if (endedByTimeout_) {
        remainingTime = std::max(remainingTime, 0.0f) + kExtraSeconds;
        endedByTimeout_ = false;
        UpdateTimerDisplay();
    }
    ResumeTimer();
}

void Clock::ResumeTimer() {
    engine::Debug::Log("继续游戏");
    isRunning = true;
}

void Clock::UpdateTimerDisplay() {
    if (engine::Text* label = timertmp.get()) label->SetText(FormatTime(remainingTime));
}

bool Clock::HeldStill() {
    // The level scene wakes under the loading screen: its time starts when the level is announced.
    if (const GamePanel* hud = GamePanel::Instance(); hud && !hud->isload) return true;
    if (InterstitialAdManager::AnyShowing() || RewardedAdManager::AnyBusy()) return true;
    if (GameplayPause::TimersPaused()) return true;
    if (const AngelStarManager* star = AngelStarManager::Instance(); star && star->ownsPause) return true;
    // A won level converts its gifts and shows its rewards: running out then must not turn it into a loss.
    const auto& status = Cache::Game_cache::game_status;
    return status && *status == GameZTName(GameZT::WIN);
}

void Clock::Update() {
    if (!isRunning || HeldStill()) return;
    if (remainingTime >= 0) {
        remainingTime -= engine::Time::deltaTime();
        UpdateTimerDisplay();
        return;
    }
    remainingTime = 0;
    UpdateTimerDisplay();
    isRunning = false;
    endedByTimeout_ = true;
    EventManager::timeout = true;
    EventManager::GameOver(false);
}

}  // namespace game
