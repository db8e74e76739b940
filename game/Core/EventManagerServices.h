// The work of other subsystems that a few raises of the event hub do of their own: the analytics
// super-property refresh, the failed-level analytics record and the tutorial's gift gate. Their owners
// install them at start-up; until then the refresh and the record do nothing and every gift may be
// clicked.
#pragma once

#include <functional>

namespace game {

class Object;  // the gift component of the level scene

class EventManagerServices {
  public:
    EventManagerServices() = delete;

    // QvbPublisher::SetupGlobalData: never fails outward.
    static inline std::function<void()> SetupGlobalData;
    // GamePlayActionBIManager::FailedLevel(score, starsEarned): may throw.
    static inline std::function<void(int score, int starsEarned)> FailedLevel;
    // OnboardingRunner::AllowsGift(gift).
    static inline std::function<bool(Object* gift)> AllowsGift;

    static void Reset() {
        SetupGlobalData = nullptr;
        FailedLevel = nullptr;
        AllowsGift = nullptr;
    }
};

}  // namespace game
