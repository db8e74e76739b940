// Operations many views share on the direct children of a container, in child order: destroying
// them, hiding them, and stopping their tweens.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Destroys the scene object of every direct child except `exceptChild` (none: all); the children
// are collected first, and go at the end of the frame as every destruction does.
void DestroyAllChildren(engine::Transform* transform, const engine::Transform* exceptChild = nullptr);
void DestroyAllChildren(engine::GameObject* go);
// Deactivates the scene object of every direct child except `exceptChild`, which keeps its state.
void DisableAllChildren(engine::Transform* transform, const engine::Transform* exceptChild = nullptr);
// Kills, without completing, every tween whose target is a direct child; the transform's own tweens
// and deeper descendants' tweens run on.
void KillAllTweens(engine::Transform* transform);

}  // namespace game
