// Logs the player's time online: while the loop runs, each tick adds 30 seconds to today's OnlineTime
// record of the user-action log and then waits `duration` seconds of game time, so time with the game
// clock stopped does not count.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

#include <memory>

namespace game {

class UpdateOnlineTime : public MonoSingleton<UpdateOnlineTime>, public IDontDestroyOnLoad {
  public:
    // What every tick logs, whatever `duration` is.
    static constexpr int TickSeconds = 30;

    // Replaces the running loop (if any) with a new one; the first tick is logged at once.
    void StartLoop();
    void StopLoop();

    int duration = 30;

  protected:
    void OnDestroy() override;

  private:
    engine::Task<void> Loop(engine::CancellationToken token);

    std::shared_ptr<engine::CancellationTokenSource> cts_;
};

}  // namespace game
