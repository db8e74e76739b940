/*
 * Maps normalised time to eased progress through one switch, with the bounce and elastic shapes in
 * helpers that the in, out and in-out cases share. The in-out cases join two half-height pieces at
 * t = 0.5. There is no general clamp on t: Linear, for one, passes values outside 0..1 straight
 * through.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness. As n is d squared, the first reaches 1 at t = 1/d; each later
// one is shifted to its own low point and raised so that it meets its neighbour at 1. At t = 2/d,
// for instance, the third gives 0.0625 + 0.9375.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic eases: amplitude below 1 would not reach the end value, so it is raised to 1.
float Elastic(float t, float amplitude, float period, bool in) {
    // The ends are returned exactly, because the decaying wave still has a factor of 2^-10 left at
    // its faint end.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float a = amplitude < 1.0f ? 1.0f : amplitude;
    // The phase shift makes the sine equal 1/a at the loud end, so the out form starts at 0 and
    // the in form ends at 1. For a = 1 it is a quarter of the period. An amplitude below 1 would
    // push the argument outside the domain of asin.
    float s = period / (2 * kPi) * std::asin(1.0f / a);
    if (in) {
        t -= 1.0f;
        return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2 * kPi) / period));
    }
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2 * kPi) / period) + 1.0f;
}

}  // namespace

float EaseCurve::Evaluate(Ease ease, float t, float o, float period) {
    // Elastic eases read the parameter as an amplitude, 1 unless the caller set one.
    const float amplitude = o == kDefaultOvershoot ? 1.0f : o;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The second half mirrors the first: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            // The higher powers follow the same pattern.
            return t < 0.5f ? 2 * t * t : 1.0f - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1.0f - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * t * t * t * t : 1.0f - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * t * t * t * t * t : 1.0f - std::pow(-2 * t + 2, 5.0f) / 2;
        case Ease::InExpo:
            // Without the guard the curve would start at 2^-10, about 0.001, instead of 0.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            // The max keeps a t slightly beyond 1 from turning the square root into NaN.
            return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::OutCirc:
            return std::sqrt(std::max(0.0f, 1.0f - (t - 1) * (t - 1)));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(std::max(0.0f, 1 - 4 * t * t))) / 2
                            : (std::sqrt(std::max(0.0f, 1 - std::pow(-2 * t + 2, 2.0f))) + 1) / 2;
        case Ease::InElastic:
            return Elastic(t, amplitude, period > 0 ? period : 0.3f, true);
        case Ease::OutElastic:
            return Elastic(t, amplitude, period > 0 ? period : 0.3f, false);
        case Ease::InOutElastic: {
            float p = period > 0 ? period : 0.45f;
            if (t < 0.5f) return Elastic(t * 2, amplitude, p, true) / 2;
            return 0.5f + Elastic(t * 2 - 1, amplitude, p, false) / 2;
        }
        case Ease::InBack:
            // For a positive o the result is negative until t passes o / (o + 1), about 0.63 at
            // the default.
            return t * t * ((o + 1) * t - o);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((o + 1) * u + o) + 1;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would also shrink the overshoot. The larger
            // factor makes up for it: at the default, the dip stays near 0.1, as in InBack.
            float s = o * 1.525f;
            if (t < 0.5f) {
                float u = 2 * t;
                return u * u * ((s + 1) * u - s) / 2;
            }
            float u = 2 * t - 2;
            return (u * u * ((s + 1) * u + s) + 2) / 2;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that matches no enumerator; it behaves as Linear.
    return t;
}

}  // namespace engine
