// Connects the core services to the subsystems that answer for them, before the first scene loads:
// the analytics device id, the player's experience for the level state, and the event hub's
// analytics refresh and failed-level record.
#pragma once

namespace game {

class ServiceInstalls {
  public:
    ServiceInstalls() = delete;

    static void Install();
};

}  // namespace game
