// Where the feedback of a change (a toast, a reward sound) asks to wait for a running presentation.
// The reward presentation installs itself when it first begins; until then nothing waits.
#pragma once

#include <functional>

namespace game {

class FeedbackGate {
  public:
    using Action = std::function<void()>;
    using Deferrer = bool (*)(Action action);

    // True when the action was taken to run after the presentation; the caller then does nothing now.
    [[nodiscard]] static bool Defer(Action action);
    static void SetDeferrer(Deferrer deferrer);

  private:
    // A plain pointer: constant-initialised, so no start-up order can undo an installation.
    static inline Deferrer deferrer_ = nullptr;
};

}  // namespace game
