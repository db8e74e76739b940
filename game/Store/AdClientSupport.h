// What every advert client of the game does alike: one pending load retry on a timer, the hand-over of
// SDK events that arrive off the main thread, and the advert log record published to analytics.
#pragma once

#include "game/Store/AdStage.h"
#include "game/Store/AdStatus.h"
#include "game/Store/AdType.h"

#include "platform/ads/AdSdkTypes.h"

#include "engine/async/Scheduler.h"
#include "engine/object/Ref.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace game {

// At most one retry of a failed advert load waits at a time.
class AdLoadRetry {
  public:
    [[nodiscard]] bool Scheduled() const { return scheduled_; }

    // Replaces a waiting retry: after `seconds` on `clock`, `onDue` runs on the owner while it lives.
    template <class Owner>
    void Schedule(Owner* owner, engine::Clock clock, double seconds, void (Owner::*onDue)()) {
        Cancel();
        scheduled_ = true;
        engine::Ref<Owner> self(owner);
        timer_ = engine::Scheduler::Instance().AddTimerCallback(clock, seconds, [this, self, onDue] {
            Owner* o = self.get();
            if (!o) return;
            scheduled_ = false;
            timer_.reset();
            (o->*onDue)();
        });
    }
    void Cancel() {
        if (timer_) timer_->Cancel();
        timer_.reset();
        scheduled_ = false;
    }

  private:
    bool scheduled_ = false;
    std::shared_ptr<engine::Scheduler::TimerEntry> timer_;
};

// The game's main thread (the one that loaded the program).
[[nodiscard]] bool OnAdMainThread();

// Off the main thread: posts `action` to the main thread, where it runs on `owner` while it still
// lives, and answers true. On the main thread: false, the caller goes on itself.
template <class Owner>
bool PostAdEventToMainThread(Owner* owner, std::function<void(Owner&)> action);

// The revenue and the network of an SDK event's callback details, when it has them.
[[nodiscard]] std::optional<double> AdRevenueOf(const platform::AdEventPtr& e);
[[nodiscard]] std::optional<std::string> AdNetworkOf(const platform::AdEventPtr& e);

// The analytics records of an advert's life: in stock (loaded), displayed, its impression (revenue)
// and a click. The display and impression name the stage the advert was asked for.
void PublishAdInventory(AdType type, std::optional<std::string> placementId, const platform::AdEventPtr& e);
void PublishAdDisplay(AdType type, const platform::AdEventPtr& e, AdStage stage);
void PublishAdImpression(AdType type, double revenue, const platform::AdEventPtr& e, AdStage stage);
void PublishAdClick(AdType type, const platform::AdEventPtr& e);

// Calls a caller's advert result callback, if any; an exception it throws is logged after `errorLead`.
void CallAdCallbackGuarded(const std::function<void(AdStatus, const std::string&, double)>& callback,
                           AdStatus status, const std::string& message, double amount,
                           const std::string& errorLead);

// Publishes the advert log record {ad_type, ad_log, revenue, ad_status} and logs `logLead` followed by
// the record.
void PublishAdLog(AdType type, const std::string& adLog, std::optional<double> revenue, AdStatus status,
                  const std::string& logLead);

template <class Owner>
bool PostAdEventToMainThread(Owner* owner, std::function<void(Owner&)> action) {
    if (OnAdMainThread()) return false;
    engine::Ref<Owner> self(owner);
    engine::MainThread::Post([self, action = std::move(action)] {
        // The client lives for the run; a posted event is dropped only once it is gone.
        if (Owner* o = self.get()) action(*o);
    });
    return true;
}

}  // namespace game
