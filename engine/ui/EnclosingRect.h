// The smallest rectangle holding the x and y of every point (at least one): the screen or world bounds
// of a quad from its four corners.
#pragma once

#include "engine/render/Rect.h"

#include <algorithm>
#include <iterator>

namespace engine {

template <class Points>
Rect EnclosingRect(const Points& points) {
    const auto& first = *std::begin(points);
    float x0 = first.x, x1 = first.x, y0 = first.y, y1 = first.y;
    for (const auto& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

}  // namespace engine
