/*
 * Turns a screen size into one scale factor from the scaler's settings.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ComputeScale(glm::vec2 screen) const {
    // A non-positive reference side also takes the constant factor, which keeps the divisions
    // below defined.
    if (mode_ == ScaleMode::ConstantPixelSize || reference_.x <= 0 || reference_.y <= 0) return scaleFactor_;
    float sx = screen.x / reference_.x, sy = screen.y / reference_.y;
    switch (match_) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        default: {
            float t = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
            // Ratios 2 and 0.5 at t = 0.5 have logs 1 and -1, averaging 0, so the scale is 1.
            float logAvg = std::log2(sx) * (1 - t) + std::log2(sy) * t;
            return std::pow(2.0f, logAvg);
        }
    }
}

}  // namespace engine
