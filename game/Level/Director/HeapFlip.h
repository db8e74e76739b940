// The flip tool's turn of the heap: the item root turns upside down (or back) over 2 s of game time.
// A heap turned about the item root's own origin, which lies on the floor, would swing under the floor
// and through the walls, and the physics would throw its gifts out of the box. So the gifts lying in the
// box turn as one rigid block (kinematic for the turn, dynamic again at its end) about the middle of the
// heap's height on the box's axis: the turned heap fills the very space it filled before. At the end
// the item root stands where it stood, turned, its gifts where the turn took them. The box's halves
// hold still meanwhile, and gifts that arrive during the turn stay where the world put them.
#pragma once

#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

namespace game {

class GameManager;

class HeapFlip {
  public:
    HeapFlip() = delete;

    // Turns the director's item root to `eulerDegrees` (the long way beyond 360 where needed) and
    // answers the turn's tween (killing it completed ends the turn at its end pose); an empty handle
    // when there is no item root.
    static engine::Tween Start(GameManager& director, const glm::vec3& eulerDegrees);
    static constexpr float Duration = 2.0f;
};

}  // namespace game
