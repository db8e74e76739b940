// A bomb's effect: the bomb flies (a tap) or stays (a chain), disappears in its explosion effect, and
// the gifts it picked leave the box; bombs among them go to the chain queue. The flight is a parabola
// raised by 0.6 of the height it covers, turning once about z. The rocket and the mirror of the item
// box run the same routine with their own effect.
#pragma once

#include "game/Level/Director/ItemType.h"
#include "game/Level/Items/ItemManager.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Ref.h"

#include <glm/glm.hpp>

#include <unordered_set>

namespace engine {
class GameObject;
class Object;
}  // namespace engine

namespace game {

class BombView {
  public:
    // Instance ids of the bombs whose routine is running; each leaves when its routine ends, however
    // it ends.
    static inline std::unordered_set<int> processingBombs;

    // The routine; its waits end with `owner` (the caller binds the task to it too).
    static engine::Task<void> PlayBombEffect(engine::Object* owner, ElementChainType chainKind,
                                             engine::Ref<engine::GameObject> bomb, glm::vec3 endPosition,
                                             ItemType kind, ItemManager::Batch list, float moveDuration);
    // Completes after `d` seconds with the bomb at `end` and at the scale it had.
    static engine::Task<void> MoveBombToTargetPosition(engine::Ref<engine::GameObject> bomb, glm::vec3 start,
                                                       glm::vec3 end, float d,
                                                       engine::CancellationToken token = {});
    [[nodiscard]] static glm::vec3 CalculateParabolaControlPoint(glm::vec3 start, glm::vec3 end);
    // Bombs among the gifts join the chain queue; all the others are taken out of the box.
    static void ProcessDestroyElements(const ItemManager::Batch& list);
};

}  // namespace game
