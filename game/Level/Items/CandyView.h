// A candy's effect: the candy spins (a tap) or fires at once (a chain), shoots a blue laser at each
// gift it picked, and those gifts leave the box 0.3 s later; candies among them go to the chain queue.
#pragma once

#include "game/Level/Director/ItemType.h"
#include "game/Level/Items/ItemManager.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"

#include <glm/glm.hpp>

#include <unordered_set>

namespace engine {
class GameObject;
class Object;
}  // namespace engine

namespace game {

class CandyView {
  public:
    static constexpr float kLaserWidth = 0.1f;
    static constexpr float kLaserWideWidth = 0.2f;
    static inline const engine::Color kLaserColor{0.2f, 0.6f, 1.0f, 1.0f};

    // Instance ids of the candies whose routine is running.
    static inline std::unordered_set<int> processingCandies;

    // Only the chain kind, the candy and the list matter; the other arguments match the bomb's routine.
    static engine::Task<void> PlayCandyEffect(engine::Object* owner, ElementChainType chainKind,
                                              engine::Ref<engine::GameObject> candy, glm::vec3 endPosition,
                                              ItemType kind, ItemManager::Batch list, float moveDuration);
    static engine::Task<void> CandySpinAnimation(engine::Ref<engine::GameObject> candy,
                                                 ItemManager::Batch list,
                                                 engine::CancellationToken token = {});
    static engine::Task<void> ShootLaserAndDestroyElements(glm::vec3 start, ItemManager::Batch list,
                                                           engine::CancellationToken token = {});
    // A cylinder from start to target, (0.1, d/2, 0.1) widening to 0.2 in 0.1 s; gone after 0.6 s.
    static engine::GameObject* ShootLaser(glm::vec3 start, glm::vec3 target);
};

}  // namespace game
