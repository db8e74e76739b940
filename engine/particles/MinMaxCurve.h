// A particle setting that is a constant, a curve over a normalised time, or a random pick between two
// constants or two curves; `multiplier` scales every mode.
#pragma once

#include "engine/tween/AnimationCurve.h"

namespace engine {

enum class CurveMode { Constant, Curve, TwoCurves, TwoConstants };

struct MinMaxCurve {
    CurveMode mode = CurveMode::Constant;
    float constant = 0;
    float constantMin = 0, constantMax = 0;
    AnimationCurve curve, curveMin, curveMax;
    float multiplier = 1;

    MinMaxCurve() = default;
    MinMaxCurve(float value) : constant(value) {}  // NOLINT: a plain number reads as a constant
    static MinMaxCurve Between(float min, float max) {
        MinMaxCurve c;
        c.mode = CurveMode::TwoConstants;
        c.constantMin = min;
        c.constantMax = max;
        return c;
    }
    static MinMaxCurve Of(AnimationCurve curve, float multiplier = 1) {
        MinMaxCurve c;
        c.mode = CurveMode::Curve;
        c.curve = std::move(curve);
        c.multiplier = multiplier;
        return c;
    }
    static MinMaxCurve BetweenCurves(AnimationCurve min, AnimationCurve max, float multiplier = 1) {
        MinMaxCurve c;
        c.mode = CurveMode::TwoCurves;
        c.curveMin = std::move(min);
        c.curveMax = std::move(max);
        c.multiplier = multiplier;
        return c;
    }

    // `t` is the normalised time of the curve (0..1); `random` (0..1) picks between the two ends.
    float Evaluate(float t, float random = 0.5f) const {
        switch (mode) {
            case CurveMode::Constant:
                return constant * multiplier;
            case CurveMode::TwoConstants:
                return (constantMin + (constantMax - constantMin) * random) * multiplier;
            case CurveMode::Curve:
                return curve.Evaluate(t) * multiplier;
            case CurveMode::TwoCurves: {
                float a = curveMin.Evaluate(t), b = curveMax.Evaluate(t);
                return (a + (b - a) * random) * multiplier;
            }
        }
        return constant * multiplier;
    }
};

}  // namespace engine
