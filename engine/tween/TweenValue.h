// How tweens blend the value types they animate: numbers, vectors, colours (linear blends that may
// overshoot for back and elastic eases), quaternions (spherical) and rounding for snapping.
#pragma once

#include "engine/render/Color.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <type_traits>

namespace engine {

// Numbers and glm vectors: a linear blend; whole numbers round their blends and scales to the nearest.
template <class T>
struct TweenValue {
    // Whole numbers blend in double, where to minus from cannot overflow T, and halves round away
    // from zero: 0 to 10 at 0.25 is 2.5 and gives 3. Nothing clamps t, so an ease that leaves 0..1
    // carries the value past either end.
    static T Blend(const T& from, const T& to, float t) {
        if constexpr (std::is_integral_v<T>) {
            return static_cast<T>(
                std::llround(static_cast<double>(from) + (static_cast<double>(to) - from) * t));
        } else {
            return from + (to - from) * static_cast<Element>(t);
        }
    }
    static T Add(const T& a, const T& b) { return a + b; }
    static T Change(const T& from, const T& to) { return to - from; }
    static T Scale(const T& v, float s) {
        if constexpr (std::is_integral_v<T>) {
            return static_cast<T>(std::llround(static_cast<double>(v) * s));
        } else {
            return v * static_cast<Element>(s);
        }
    }
    static T Snap(const T& v) {
        if constexpr (std::is_integral_v<T>) {
            return v;
        } else if constexpr (std::is_floating_point_v<T>) {
            return std::round(v);
        } else {
            return glm::round(v);
        }
    }

  private:
    template <class U>
    struct ElementOf {
        using type = U;
    };
    // A glm vector multiplies only by its own element type, so the float factor is cast to U
    // first: a dvec3 needs a double.
    template <glm::length_t L, class U, glm::qualifier Q>
    struct ElementOf<glm::vec<L, U, Q>> {
        using type = U;
    };
    using Element = typename ElementOf<T>::type;
};

template <>
struct TweenValue<Color> {
    // Alpha blends like the other channels, and no channel is clamped when t leaves 0..1.
    static Color Blend(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    static Color Add(const Color& a, const Color& b) { return a + b; }
    static Color Change(const Color& from, const Color& to) { return to - from; }
    static Color Scale(const Color& v, float s) { return v * s; }
    static Color Snap(const Color& v) { return v; }
};

template <>
struct TweenValue<glm::quat> {
    static glm::quat Blend(const glm::quat& from, const glm::quat& to, float t) {
        return glm::slerp(from, to, t);
    }
    // Applies b in a's own frame. The order matches Change: from * (inverse(from) * to) is to
    // again, so with Incremental each loop starts where the last one ended.
    static glm::quat Add(const glm::quat& a, const glm::quat& b) { return a * b; }
    static glm::quat Change(const glm::quat& from, const glm::quat& to) { return glm::inverse(from) * to; }
    // Multiplies the angle and keeps the axis: 90 degrees scaled by 2 is 180. A turn below 1e-6
    // radians has no usable axis and counts as no turn.
    static glm::quat Scale(const glm::quat& v, float s) {
        float angle = glm::angle(v);
        if (angle < 1e-6f) return glm::quat(1, 0, 0, 0);
        return glm::angleAxis(angle * s, glm::axis(v));
    }
    static glm::quat Snap(const glm::quat& v) { return v; }
};

}  // namespace engine
