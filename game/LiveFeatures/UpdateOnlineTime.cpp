#include "game/LiveFeatures/UpdateOnlineTime.h"

#include "game/LiveFeatures/UserActionsController.h"

#include "engine/async/Async.h"
#include "engine/log/Debug.h"
#include "engine/object/Exceptions.h"

#include <exception>

namespace game {

void UpdateOnlineTime::StartLoop() {
    // One loop at a time: a second one would count every tick twice and could never be stopped.
    StopLoop();
    cts_ = std::make_shared<engine::CancellationTokenSource>();
    engine::Task<void> loop = Loop(cts_->Token());
    loop.BindTo(this).Forget();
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
            try {
                UserActionsController::UpdateOnlineTime(TickSeconds);
            } catch (...) {
                // A failed tick costs only itself; the loop goes on.
                engine::Debug::LogError("[UpdateOnlineTime] Online time not logged: " +
                                        engine::DescribeException(std::current_exception()));
            }
            co_await engine::Delay(static_cast<double>(duration), engine::Clock::Game, token);
        }
    } catch (const engine::OperationCanceledException&) {
    }
}

}  // namespace game
