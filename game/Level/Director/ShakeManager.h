// Shaking the phone stirs the heap: a sudden change of the device's acceleration gives every gift in
// the box an impulse along the acceleration plus a lift, at most once per cooldown. Gifts are
// registered when they are handed to the box and dropped when they are tapped. A shake never throws a
// gift faster than maxShakeSpeed, nor higher than the box's walls hold it.
#pragma once

#include "game/Core/MonoSingleton.h"
#include "game/Level/Gifts/Object.h"

#include "engine/object/Ref.h"
#include "engine/physics/Rigidbody.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class ShakeManager : public MonoSingleton<ShakeManager> {
  public:
    std::vector<engine::Ref<engine::Rigidbody>> affectedRigidbodies;
    float shakeThreshold = 1.5f;  // in multiples of standard gravity
    float forceAmount = 10.0f;
    float upwardForceAmount = 5.0f;
    glm::vec3 lastAcceleration{0};
    float shakeCooldown = 0.5f;
    // The fastest a shake leaves a gift (units per second): shakes in a row add up, and a whole heap
    // driven faster against one wall squeezes the gifts at the wall into it. Lower speeds are left as
    // the impulse made them.
    float maxShakeSpeed = 5.0f;
    // How far above the rim (box units) a shake may throw a gift's centre by its own speed; the walls'
    // unseen colliders reach higher, for what contacts in a crowded heap throw further.
    float maxThrowOverRim = 1.0f;
    float nextShakeTime = 0;

    // Registers the model's body (nothing for a model without one).
    void Additem(engine::GameObject* model);
    void ObjectClicked(game::Object* obj);
    // Shakes delivered so far (tests and the harness read it).
    [[nodiscard]] int ShakeCount() const { return shakes_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void RemoveDeadBodies();
    // The highest (world y) a shake may throw a gift's centre: below the top of the box's walls.
    [[nodiscard]] float ThrowCeiling() const;
    int shakes_ = 0;
};

}  // namespace game
