// How tweens blend the value types they animate: numbers, vectors, colours (linear blends that may
// overshoot for back and elastic eases), quaternions (spherical) and rounding for snapping.
#pragma once

#include "engine/render/Color.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

template <class T>
struct TweenValue {
    static T Blend(const T& from, const T& to, float t) { return from + (to - from) * t; }
    static T Add(const T& a, const T& b) { return a + b; }
    static T Change(const T& from, const T& to) { return to - from; }
    static T Scale(const T& v, float s) { return v * s; }
    static T Snap(const T& v) { return glm::round(v); }
};

template <>
struct TweenValue<float> {
    static float Blend(float from, float to, float t) { return from + (to - from) * t; }
    static float Add(float a, float b) { return a + b; }
    static float Change(float from, float to) { return to - from; }
    static float Scale(float v, float s) { return v * s; }
    static float Snap(float v) { return std::round(v); }
};

template <>
struct TweenValue<double> {
    static double Blend(double from, double to, float t) { return from + (to - from) * t; }
    static double Add(double a, double b) { return a + b; }
    static double Change(double from, double to) { return to - from; }
    static double Scale(double v, float s) { return v * s; }
    static double Snap(double v) { return std::round(v); }
};

template <>
struct TweenValue<int> {
    static int Blend(int from, int to, float t) {
        return static_cast<int>(std::lround(from + (static_cast<double>(to) - from) * t));
    }
    static int Add(int a, int b) { return a + b; }
    static int Change(int from, int to) { return to - from; }
    static int Scale(int v, float s) { return static_cast<int>(std::lround(v * static_cast<double>(s))); }
    static int Snap(int v) { return v; }
};

template <>
struct TweenValue<long long> {
    static long long Blend(long long from, long long to, float t) {
        return std::llround(static_cast<double>(from) + (static_cast<double>(to) - from) * t);
    }
    static long long Add(long long a, long long b) { return a + b; }
    static long long Change(long long from, long long to) { return to - from; }
    static long long Scale(long long v, float s) { return std::llround(static_cast<double>(v) * s); }
    static long long Snap(long long v) { return v; }
};

template <>
struct TweenValue<Color> {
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
    static glm::quat Add(const glm::quat& a, const glm::quat& b) { return a * b; }
    static glm::quat Change(const glm::quat& from, const glm::quat& to) { return glm::inverse(from) * to; }
    static glm::quat Scale(const glm::quat& v, float s) {
        float angle = glm::angle(v);
        if (angle < 1e-6f) return glm::quat(1, 0, 0, 0);
        return glm::angleAxis(angle * s, glm::axis(v));
    }
    static glm::quat Snap(const glm::quat& v) { return v; }
};

}  // namespace engine
