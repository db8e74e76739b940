// Keeps a manager's root object alive across scene loads, when that root may be kept.
#pragma once

namespace engine {
class GameObject;
}

namespace game::Corvanta::Tools {

class PersistentObjectLifetime {
  public:
    // The root is kept when it is the target itself or carries DontDestroy; any other root not already
    // persistent is left alone with a warning, and the target dies with its scene.
    static void Preserve(engine::GameObject* target);
};

}  // namespace game::Corvanta::Tools
