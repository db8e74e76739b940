// Counts the player's online time: while the loop runs it logs 30 seconds of online time and waits
// `duration` seconds, again and again.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

#include <memory>

namespace game {

class UpdateOnlineTime : public MonoSingleton<UpdateOnlineTime>, public IDontDestroyOnLoad {
  public:
    static constexpr double LoggedSeconds = 30.0;

    // Replaces the running loop (if any) with a new one.
    void StartLoop();
    void StopLoop();

    float duration = 30.0f;

    [[nodiscard]] int LoggedCount() const { return loggedCount_; }

  protected:
    void OnDestroy() override;

  private:
    engine::Task<void> Loop(engine::CancellationToken token);

    std::shared_ptr<engine::CancellationTokenSource> cts_;
    int loggedCount_ = 0;
};

}  // namespace game
