// A particle colour setting: one colour, a gradient over a normalised time, or a random pick between
// two colours or two gradients.
#pragma once

#include "engine/render/Color.h"
#include "engine/tween/Gradient.h"

namespace engine {

// Selects which fields of MinMaxGradient count: color, gradient, the colorMin and colorMax pair,
// or the gradientMin and gradientMax pair. Fields of the other modes may hold values, but Evaluate
// ignores them.
enum class GradientPickMode { Color, Gradient, TwoColors, TwoGradients };

struct MinMaxGradient {
    GradientPickMode mode = GradientPickMode::Color;
    engine::Color color = engine::Color::white();
    engine::Color colorMin = engine::Color::white(), colorMax = engine::Color::white();
    engine::Gradient gradient, gradientMin, gradientMax;

    MinMaxGradient() = default;
    MinMaxGradient(const engine::Color& c) : color(c) {}  // NOLINT: a colour reads as itself
    // Sets the mode as well, since the default is Color and the gradient would otherwise go
    // unread.
    MinMaxGradient(const engine::Gradient& g) : mode(GradientPickMode::Gradient), gradient(g) {}  // NOLINT
    static MinMaxGradient Between(const engine::Color& a, const engine::Color& b) {
        MinMaxGradient m;
        m.mode = GradientPickMode::TwoColors;
        m.colorMin = a;
        m.colorMax = b;
        return m;
    }
    static MinMaxGradient BetweenGradients(const engine::Gradient& a, const engine::Gradient& b) {
        MinMaxGradient m;
        m.mode = GradientPickMode::TwoGradients;
        m.gradientMin = a;
        m.gradientMax = b;
        return m;
    }

    // The single modes ignore `random`, and the colour modes ignore `t`. In the paired modes
    // `random` is a blend weight, not a choice of one end: the default 0.5 gives the colour
    // halfway between both.
    engine::Color Evaluate(float t, float random = 0.5f) const {
        switch (mode) {
            case GradientPickMode::Color:
                return color;
            case GradientPickMode::Gradient:
                return gradient.Evaluate(t);
            case GradientPickMode::TwoColors:
                return engine::Color::Lerp(colorMin, colorMax, random);
            // Both gradients are sampled at the same `t` before blending.
            case GradientPickMode::TwoGradients:
                return engine::Color::Lerp(gradientMin.Evaluate(t), gradientMax.Evaluate(t), random);
        }
        // Reached only when mode holds a value outside the enumerators.
        return color;
    }
};

}  // namespace engine
