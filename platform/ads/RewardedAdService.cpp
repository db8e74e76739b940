/*
 * Plays one pretend advert at a time by waiting in a coroutine and then reporting through the
 * callback. The coroutine and playing_ share one Show record, whose finished flag makes a second
 * ending do nothing. The failure setting and the show count are kept beside it for the whole
 * process.
 */
#include "platform/ads/RewardedAdService.h"

#include "engine/async/Async.h"
#include "engine/async/Clock.h"
#include "engine/log/Debug.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

namespace platform {

namespace {

struct Show {
    RewardedAdService::Done done;
    bool finished = false;
};

std::shared_ptr<Show> playing_;
std::optional<bool> failing_;
int showCount_ = 0;

void Finish(const std::shared_ptr<Show>& show, bool earned, const std::string& message) {
    if (show->finished) return;
    show->finished = true;
    if (playing_ == show) playing_.reset();
    engine::Debug::Log(std::string("[RewardedAdService] Show ended: ") + (earned ? "earned" : message));
    if (show->done) show->done(earned, message);
}

// Taking the show by value keeps the record alive until the wait is over, even when playing_ has
// let go of it. A failing show waits 1.5 / 3 = 0.5 seconds.
engine::Task<void> Play(std::shared_ptr<Show> show, bool fail) {
    // A failing network answers after a shorter wait, as a request without fill does.
    co_await engine::Delay(fail ? RewardedAdService::kShowSeconds / 3 : RewardedAdService::kShowSeconds,
                           engine::Clock::Realtime);
    Finish(show, !fail, fail ? "no advert available" : "");
}

}  // namespace

bool RewardedAdService::Show(Done done) {
    if (playing_) return false;
    auto show = std::make_shared<struct Show>();
    show->done = std::move(done);
    playing_ = show;
    ++showCount_;
    engine::Debug::Log("[RewardedAdService] Show started");
    Play(show, Failing()).Forget();
    return true;
}

bool RewardedAdService::Cancel() {
    if (!playing_) return false;
    Finish(playing_, false, "closed by the viewer");
    return true;
}

bool RewardedAdService::IsShowing() {
    return playing_ != nullptr;
}

void RewardedAdService::SetFailing(bool failing) {
    failing_ = failing;
}

// The environment is read on first need and the answer kept until Reset; only exactly "1" counts
// as failing.
bool RewardedAdService::Failing() {
    if (!failing_) {
        const char* env = std::getenv("ZEPHRIN_AD_FAIL");
        failing_ = env && std::string_view(env) == "1";
    }
    return *failing_;
}

int RewardedAdService::ShowCount() {
    return showCount_;
}

void RewardedAdService::Reset() {
    // Marked before the release, so the coroutine still waiting on this show finds it finished and
    // does not call done.
    if (playing_) playing_->finished = true;
    playing_.reset();
    failing_.reset();
    showCount_ = 0;
}

}  // namespace platform
