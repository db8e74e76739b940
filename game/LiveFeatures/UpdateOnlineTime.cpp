#include "game/LiveFeatures/UpdateOnlineTime.h"

#include "engine/async/Async.h"
#include "engine/log/Debug.h"
#include "engine/object/Exceptions.h"

namespace game {

void UpdateOnlineTime::StartLoop() {
    StopLoop();
    cts_ = std::make_shared<engine::CancellationTokenSource>();
    engine::Task<void> loop = Loop(cts_->Token());
    loop.BindTo(this);
}

void UpdateOnlineTime::StopLoop() {
    if (cts_) cts_->Cancel();
    cts_.reset();
}

void UpdateOnlineTime::OnDestroy() {
    StopLoop();
}

engine::Task<void> UpdateOnlineTime::Loop(engine::CancellationToken token) {
    try {
        while (!token.IsCancellationRequested()) {
            ++loggedCount_;
            engine::Debug::Log("[UpdateOnlineTime] Online time +30 s");
            co_await engine::Delay(duration, engine::Clock::Game, token);
        }
    } catch (const engine::OperationCanceledException&) {
    }
}

}  // namespace game
