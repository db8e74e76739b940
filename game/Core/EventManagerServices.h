// The work of other subsystems that a few raises of the event hub do of their own: the analytics
// super-property refresh and the failed-level analytics record. The analytics (game/Store) include the
// event hub, so the hub reaches them through these, installed at start-up (ServiceInstalls).
#pragma once

#include <functional>

namespace game {

class EventManagerServices {
  public:
    EventManagerServices() = delete;

    // QvbPublisher::SetupGlobalData: never fails outward.
    static inline std::function<void()> SetupGlobalData;
    // GamePlayActionBIManager::FailedLevel(score, starsEarned): may throw.
    static inline std::function<void(int score, int starsEarned)> FailedLevel;

    static void Reset() {
        SetupGlobalData = nullptr;
        FailedLevel = nullptr;
    }
};

}  // namespace game
