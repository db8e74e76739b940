// Tween shortcuts of a Transform (moves, rotations, scales, punches, shakes, jumps, paths) and the
// vector punch and shake of any property. Each tween has the transform as its target: it dies with
// it, and Tweens::Kill(transform) stops it. A null transform gives an empty handle.
#pragma once

#include "engine/core/Transform.h"
#include "engine/tween/ShapeTweeners.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine {

enum class RotateMode {
    Fast,           // the shortest way to the end rotation
    FastBeyond360,  // through the angles as given, so 360 turns once
    WorldAxisAdd,   // adds the rotation about world axes
    LocalAxisAdd,   // adds the rotation about the object's own axes
};

// Moves
Tween DOMove(Transform* t, const glm::vec3& to, float duration, bool snapping = false);
Tween DOMoveX(Transform* t, float to, float duration, bool snapping = false);
Tween DOMoveY(Transform* t, float to, float duration, bool snapping = false);
Tween DOMoveZ(Transform* t, float to, float duration, bool snapping = false);
Tween DOLocalMove(Transform* t, const glm::vec3& to, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform* t, float to, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform* t, float to, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform* t, float to, float duration, bool snapping = false);

// Rotations (Euler angles in degrees, in the transform's z, x, y order)
Tween DORotate(Transform* t, const glm::vec3& eulerDegrees, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, const glm::vec3& eulerDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform* t, const glm::quat& to, float duration);
Tween DOLocalRotateQuaternion(Transform* t, const glm::quat& to, float duration);

// Scales
Tween DOScale(Transform* t, const glm::vec3& to, float duration);
Tween DOScale(Transform* t, float to, float duration);
Tween DOScaleX(Transform* t, float to, float duration);
Tween DOScaleY(Transform* t, float to, float duration);
Tween DOScaleZ(Transform* t, float to, float duration);

// Punches: out by `punch` and back, `vibrato` swings per second, each swing back reaching
// `elasticity` (0..1) of the way out. They end exactly where they began.
Tween DOPunchPosition(Transform* t, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f, bool snapping = false);
Tween DOPunchScale(Transform* t, const glm::vec3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
Tween DOPunchRotation(Transform* t, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);

// Shakes of the local values: `strength` per axis, `vibrato` moves per second, each turned about
// half a turn give or take `randomness` degrees (0..180), shrinking to nothing with fadeOut.
// They end exactly where they began.
Tween DOShakePosition(Transform* t, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, const glm::vec3& strength, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);

// Jumps: `numJumps` hops of height `jumpPower` on the way to `to`.
Tween DOJump(Transform* t, const glm::vec3& to, float jumpPower, int numJumps, float duration,
             bool snapping = false);
Tween DOLocalJump(Transform* t, const glm::vec3& to, float jumpPower, int numJumps, float duration,
                  bool snapping = false);

// Paths through `points` from the current position, at an even speed; closed returns to the start.
Tween DOPath(Transform* t, std::vector<glm::vec3> points, float duration,
             PathType type = PathType::CatmullRom, bool closed = false);
Tween DOLocalPath(Transform* t, std::vector<glm::vec3> points, float duration,
                  PathType type = PathType::CatmullRom, bool closed = false);

// The punch and shake of any vector property (an anchored position, a material vector).
Tween DOPunch(const Object* target, detail::Vec3Getter getter, detail::Vec3Setter setter,
              const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween DOShake(const Object* target, detail::Vec3Getter getter, detail::Vec3Setter setter, float duration,
              const glm::vec3& strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

}  // namespace engine
