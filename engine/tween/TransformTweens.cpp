/*
 * Turns moves, rotations, scalings, punches, shakes, jumps and paths of a transform into tweens.
 * Functions that take a transform have it checked by Usable and answer an empty Tween if it is
 * refused. The helpers then choose getters and setters for world or local space and pass them to
 * Tweens::To, or build a tweener core and pass it to Tweens::Start. The lambdas hold the raw
 * transform pointer, and the transform is also set as the target. DOPunch and DOShake do the same
 * for other objects through the caller's own getter and setter.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/tween/Tweens.h"

#include <glm/gtx/euler_angles.hpp>

namespace engine {
namespace {

bool Usable(Transform* t, const char* what) {
    return detail::TweenTargetUsable(t, what);
}

// A caller that passes lambdas has to name T, because T cannot be deduced from a lambda through
// std::function.
template <class T>
Tween Make(Transform* t, std::function<T()> get, std::function<void(const T&)> set, T to, float duration,
           bool snapping = false) {
    return Tweens::To<T>(t, std::move(get), std::move(set), to, duration).SetSnapping(snapping);
}

// The turn about z is applied first, then x, then y. A quaternion holds an orientation and no
// count of turns, so 450 degrees about y comes out the same as 90.
glm::quat FromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

// Adds an amount of turn to the rotation the transform had when the tween began: through the angles
// as given (so 360 is a full turn), about world axes or the object's own.
class AxisAddTweener : public detail::TweenCore {
  public:
    // Leaves the duration to be set by the creator.
    AxisAddTweener(Transform* t, glm::vec3 amount, bool worldAxes, bool local)
        : t_(t), amount_(amount), worldAxes_(worldAxes), local_(local) {}

  protected:
    // Read in the same space that ApplyAt writes, since each step is computed from this rotation
    // and not from the current one.
    void Startup() override { start_ = local_ ? t_->localRotation() : t_->rotation(); }
    void ApplyAt(double position, int loopIndex) override {
        float fraction = duration > 0 ? static_cast<float>(position / duration) : 1.0f;
        float turns = EaseAt(fraction);
        // Each finished loop adds one whole amount: 90 degrees at loop index 2 and half way gives
        // 2.5 * 90 = 225 degrees.
        if (loopType == LoopType::Incremental) turns += static_cast<float>(loopIndex);
        // The angles are scaled before they become a quaternion, so 360 about y stands at 180 half
        // way. Blending towards a finished quaternion would lose the full turn.
        glm::quat add = FromEuler(amount_ * turns);
        // Multiplying from the left turns about the fixed axes of the surrounding space, from the
        // right about the object's own axes. With local_ set, the surrounding space is the
        // parent's.
        glm::quat q = worldAxes_ ? add * start_ : start_ * add;
        if (local_)
            t_->SetLocalRotation(q);
        else
            t_->SetRotation(q);
    }

  private:
    Transform* t_;
    glm::vec3 amount_;
    bool worldAxes_, local_;
    glm::quat start_{1, 0, 0, 0};
};

// Chooses between three ways to turn: blending the angles, adding an amount to the start rotation,
// or blending quaternions towards a target orientation.
Tween Rotate(Transform* t, const glm::vec3& euler, float duration, RotateMode mode, bool local) {
    switch (mode) {
        case RotateMode::FastBeyond360: {
            // Both branches are wrapped in std::function because two lambdas have different types
            // and cannot share a conditional expression.
            auto get = local ? std::function<glm::vec3()>([t] { return t->localEulerAngles(); })
                             : std::function<glm::vec3()>([t] { return t->eulerAngles(); });
            auto set = local ? std::function<void(const glm::vec3&)>(
                                   [t](const glm::vec3& v) { t->SetLocalEulerAngles(v); })
                             : std::function<void(const glm::vec3&)>(
                                   [t](const glm::vec3& v) { t->SetEulerAngles(v); });
            // Each angle is blended as a plain number, so a target of 720 from 0 makes two full
            // turns.
            return Make<glm::vec3>(t, get, set, euler, duration);
        }
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd: {
            // The mode picks the axes and local picks which rotation is read and written; the two
            // are independent.
            auto core = std::make_shared<AxisAddTweener>(t, euler, mode == RotateMode::WorldAxisAdd, local);
            // The constructor takes no duration, so it has to be set before the tween is started.
            core->duration = duration;
            return Tweens::Start(core).SetTarget(t);
        }
        case RotateMode::Fast:
            break;
    }
    // The target is an orientation here, so whole turns in the given angles have no effect.
    glm::quat to = FromEuler(euler);
    if (local)
        return Make<glm::quat>(
            t, [t] { return t->localRotation(); }, [t](const glm::quat& q) { t->SetLocalRotation(q); }, to,
            duration);
    return Make<glm::quat>(
        t, [t] { return t->rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); }, to, duration);
}

// Tweens one coordinate and leaves the other two to whoever else moves the transform.
template <int Axis>
Tween MoveAxis(Transform* t, float to, float duration, bool snapping, bool local) {
    auto get = [t, local] { return (local ? t->localPosition() : t->position())[Axis]; };
    auto set = [t, local](const float& v) {
        // The position is read afresh at each step. With DOMoveX and DOMoveY running together, a
        // position kept from the start would make each undo the other's move.
        glm::vec3 p = local ? t->localPosition() : t->position();
        p[Axis] = v;
        if (local)
            t->SetLocalPosition(p);
        else
            t->SetPosition(p);
    };
    return Make<float>(t, get, set, to, duration, snapping);
}

// Works on one axis in the same way as MoveAxis, so scale tweens on different axes can run
// together.
template <int Axis>
Tween ScaleAxis(Transform* t, float to, float duration) {
    return Make<float>(
        t, [t] { return t->localScale()[Axis]; },
        [t](const float& v) {
            // The current scale is reread so that the other two axes keep their latest values.
            glm::vec3 s = t->localScale();
            s[Axis] = v;
            t->SetLocalScale(s);
        },
        to, duration);
}

// Shared by punches and shakes. The maker is stored in the core and called at startup, where the
// start value is read as well, so the motion swings around the value the tween finds then.
Tween Waypoints(const Object* target, detail::Vec3Getter get, detail::Vec3Setter set,
                detail::WaypointTweener::Maker make, float duration, bool snapping = false) {
    auto core =
        std::make_shared<detail::WaypointTweener>(std::move(get), std::move(set), std::move(make), duration);
    return Tweens::Start(core).SetTarget(target).SetSnapping(snapping);
}

// The space is chosen once, when the lambda is made, and not tested again at each call. Getter and
// setter of one tween have to be made with the same flag, or it would read one space and write
// another.
detail::Vec3Getter Pos(Transform* t, bool local) {
    if (local) return [t] { return t->localPosition(); };
    return [t] { return t->position(); };
}
detail::Vec3Setter SetPos(Transform* t, bool local) {
    if (local) return [t](const glm::vec3& v) { t->SetLocalPosition(v); };
    return [t](const glm::vec3& v) { t->SetPosition(v); };
}
detail::Vec3Getter LocalPos(Transform* t) {
    return Pos(t, true);
}
detail::Vec3Setter SetLocalPos(Transform* t) {
    return SetPos(t, true);
}

// The hops rise along y of the chosen space: the world's, or the parent's for a local jump. A jump
// count below 1 is raised to 1 by the tweener.
Tween Jump(Transform* t, const glm::vec3& to, float jumpPower, int numJumps, float duration, bool snapping,
           bool local) {
    auto core = std::make_shared<detail::JumpTweener>(Pos(t, local), SetPos(t, local), to, jumpPower,
                                                      numJumps, duration);
    return Tweens::Start(core).SetTarget(t).SetSnapping(snapping);
}

// The points need not include the current position, which the tweener puts in front at startup. A
// single point is therefore enough for a path.
Tween Path(Transform* t, std::vector<glm::vec3> points, float duration, PathType type, bool closed,
           bool local) {
    // Without points there is nowhere to go, so no tween is started.
    if (points.empty()) return {};
    auto core = std::make_shared<detail::PathTweener>(Pos(t, local), SetPos(t, local), std::move(points),
                                                      type, closed, duration);
    // PathTweener spaces its points by length, so a linear ease gives an even speed. Another ease
    // set on the returned handle changes that.
    return Tweens::Start(core).SetTarget(t).SetEase(Ease::Linear);
}
detail::Vec3Getter LocalScale(Transform* t) {
    return [t] { return t->localScale(); };
}
detail::Vec3Setter SetLocalScale(Transform* t) {
    return [t](const glm::vec3& v) { t->SetLocalScale(v); };
}
detail::Vec3Getter LocalEuler(Transform* t) {
    return [t] { return t->localEulerAngles(); };
}
detail::Vec3Setter SetLocalEuler(Transform* t) {
    return [t](const glm::vec3& v) { t->SetLocalEulerAngles(v); };
}

}  // namespace

Tween DOMove(Transform* t, const glm::vec3& to, float duration, bool snapping) {
    if (!Usable(t, "DOMove")) return {};
    return Make<glm::vec3>(t, Pos(t, false), SetPos(t, false), to, duration, snapping);
}
// The template argument is the index into glm::vec3: 0 is x, 1 is y and 2 is z.
Tween DOMoveX(Transform* t, float to, float duration, bool snapping) {
    return Usable(t, "DOMoveX") ? MoveAxis<0>(t, to, duration, snapping, false) : Tween{};
}
Tween DOMoveY(Transform* t, float to, float duration, bool snapping) {
    return Usable(t, "DOMoveY") ? MoveAxis<1>(t, to, duration, snapping, false) : Tween{};
}
Tween DOMoveZ(Transform* t, float to, float duration, bool snapping) {
    return Usable(t, "DOMoveZ") ? MoveAxis<2>(t, to, duration, snapping, false) : Tween{};
}
// Reads and writes relative to the parent, so the object still follows a parent that moves
// meanwhile.
Tween DOLocalMove(Transform* t, const glm::vec3& to, float duration, bool snapping) {
    if (!Usable(t, "DOLocalMove")) return {};
    return Make<glm::vec3>(t, LocalPos(t), SetLocalPos(t), to, duration, snapping);
}
Tween DOLocalMoveX(Transform* t, float to, float duration, bool snapping) {
    return Usable(t, "DOLocalMoveX") ? MoveAxis<0>(t, to, duration, snapping, true) : Tween{};
}
Tween DOLocalMoveY(Transform* t, float to, float duration, bool snapping) {
    return Usable(t, "DOLocalMoveY") ? MoveAxis<1>(t, to, duration, snapping, true) : Tween{};
}
Tween DOLocalMoveZ(Transform* t, float to, float duration, bool snapping) {
    return Usable(t, "DOLocalMoveZ") ? MoveAxis<2>(t, to, duration, snapping, true) : Tween{};
}

Tween DORotate(Transform* t, const glm::vec3& euler, float duration, RotateMode mode) {
    return Usable(t, "DORotate") ? Rotate(t, euler, duration, mode, false) : Tween{};
}
Tween DOLocalRotate(Transform* t, const glm::vec3& euler, float duration, RotateMode mode) {
    return Usable(t, "DOLocalRotate") ? Rotate(t, euler, duration, mode, true) : Tween{};
}
// Takes the orientation as it is, without a way to ask for extra turns; DORotate has modes for
// that.
Tween DORotateQuaternion(Transform* t, const glm::quat& to, float duration) {
    if (!Usable(t, "DORotateQuaternion")) return {};
    return Make<glm::quat>(
        t, [t] { return t->rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); }, to, duration);
}
Tween DOLocalRotateQuaternion(Transform* t, const glm::quat& to, float duration) {
    if (!Usable(t, "DOLocalRotateQuaternion")) return {};
    return Make<glm::quat>(
        t, [t] { return t->localRotation(); }, [t](const glm::quat& q) { t->SetLocalRotation(q); }, to,
        duration);
}

Tween DOScale(Transform* t, const glm::vec3& to, float duration) {
    if (!Usable(t, "DOScale")) return {};
    return Make<glm::vec3>(t, LocalScale(t), SetLocalScale(t), to, duration);
}
// Same scale on all three axes. The check of the transform happens in the overload called here.
Tween DOScale(Transform* t, float to, float duration) {
    return DOScale(t, glm::vec3(to), duration);
}
Tween DOScaleX(Transform* t, float to, float duration) {
    return Usable(t, "DOScaleX") ? ScaleAxis<0>(t, to, duration) : Tween{};
}
Tween DOScaleY(Transform* t, float to, float duration) {
    return Usable(t, "DOScaleY") ? ScaleAxis<1>(t, to, duration) : Tween{};
}
Tween DOScaleZ(Transform* t, float to, float duration) {
    return Usable(t, "DOScaleZ") ? ScaleAxis<2>(t, to, duration) : Tween{};
}

// Works on the local position, so the punch vector is measured along the parent's axes.
Tween DOPunchPosition(Transform* t, const glm::vec3& punch, float duration, int vibrato, float elasticity,
                      bool snapping) {
    if (!Usable(t, "DOPunchPosition")) return {};
    return Waypoints(
        t, LocalPos(t), SetLocalPos(t),
        [=] { return detail::PunchOffsets(punch, duration, vibrato, elasticity); }, duration, snapping);
}
// The punch is added to the current scale and does not multiply it: 0.2 on a scale of 1 peaks at
// 1.2, on a scale of 2 at 2.2.
Tween DOPunchScale(Transform* t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    if (!Usable(t, "DOPunchScale")) return {};
    return Waypoints(
        t, LocalScale(t), SetLocalScale(t),
        [=] { return detail::PunchOffsets(punch, duration, vibrato, elasticity); }, duration);
}
// The punch is in degrees, added to the local Euler angles.
Tween DOPunchRotation(Transform* t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    if (!Usable(t, "DOPunchRotation")) return {};
    return Waypoints(
        t, LocalEuler(t), SetLocalEuler(t),
        [=] { return detail::PunchOffsets(punch, duration, vibrato, elasticity); }, duration);
}

// A strength with z = 0 keeps the shake in the xy plane. The arguments are captured by value,
// since the offsets are made after this call has returned and the strength reference may be gone.
Tween DOShakePosition(Transform* t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
    if (!Usable(t, "DOShakePosition")) return {};
    return Waypoints(
        t, LocalPos(t), SetLocalPos(t),
        [=] { return detail::ShakeOffsets(strength, duration, vibrato, randomness, fadeOut); }, duration,
        snapping);
}
// A strength other than zero also acts on z here, so this overload shakes in space; pass a vector
// with z = 0 for a flat shake.
Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
    return DOShakePosition(t, duration, glm::vec3(strength, strength, strength), vibrato, randomness,
                           snapping, fadeOut);
}
// Strength is added to the scale on each axis separately, so the proportions change during the
// shake.
Tween DOShakeScale(Transform* t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                   bool fadeOut) {
    if (!Usable(t, "DOShakeScale")) return {};
    return Waypoints(
        t, LocalScale(t), SetLocalScale(t),
        [=] { return detail::ShakeOffsets(strength, duration, vibrato, randomness, fadeOut); }, duration);
}
// Strength is in degrees per axis. With z = 0 the object tilts about x and y without rolling.
Tween DOShakeRotation(Transform* t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    if (!Usable(t, "DOShakeRotation")) return {};
    return Waypoints(
        t, LocalEuler(t), SetLocalEuler(t),
        [=] { return detail::ShakeOffsets(strength, duration, vibrato, randomness, fadeOut); }, duration);
}

Tween DOJump(Transform* t, const glm::vec3& to, float jumpPower, int numJumps, float duration,
             bool snapping) {
    return Usable(t, "DOJump") ? Jump(t, to, jumpPower, numJumps, duration, snapping, false) : Tween{};
}
Tween DOLocalJump(Transform* t, const glm::vec3& to, float jumpPower, int numJumps, float duration,
                  bool snapping) {
    return Usable(t, "DOLocalJump") ? Jump(t, to, jumpPower, numJumps, duration, snapping, true) : Tween{};
}

// The points are in world space, and in the parent's space for DOLocalPath; with a relative tween
// they count from the start position instead.
Tween DOPath(Transform* t, std::vector<glm::vec3> points, float duration, PathType type, bool closed) {
    return Usable(t, "DOPath") ? Path(t, std::move(points), duration, type, closed, false) : Tween{};
}
Tween DOLocalPath(Transform* t, std::vector<glm::vec3> points, float duration, PathType type, bool closed) {
    return Usable(t, "DOLocalPath") ? Path(t, std::move(points), duration, type, closed, true) : Tween{};
}

// Punches a vector that the caller supplies. The getter is called at startup and the setter at
// each step, so whatever they refer to has to live as long as the tween.
Tween DOPunch(const Object* target, detail::Vec3Getter getter, detail::Vec3Setter setter,
              const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Waypoints(
        target, std::move(getter), std::move(setter),
        [=] { return detail::PunchOffsets(punch, duration, vibrato, elasticity); }, duration);
}
// The counterpart of DOPunch with random offsets; the same rule holds for what the getter and
// setter refer to.
Tween DOShake(const Object* target, detail::Vec3Getter getter, detail::Vec3Setter setter, float duration,
              const glm::vec3& strength, int vibrato, float randomness, bool fadeOut) {
    return Waypoints(
        target, std::move(getter), std::move(setter),
        [=] { return detail::ShakeOffsets(strength, duration, vibrato, randomness, fadeOut); }, duration);
}

}  // namespace engine
