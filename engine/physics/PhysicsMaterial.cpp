/*
 * Supplies the fallback material and the rule that merges two colliders' values into one.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

namespace engine {

const PhysicsMaterial& PhysicsMaterial::Default() {
    static const PhysicsMaterial material("Default");
    return material;
}

float PhysicsMaterial::Combine(float a, PhysicsMaterialCombine ma, float b, PhysicsMaterialCombine mb) {
    // The enumerators' numeric order is the precedence, so renumbering them changes results: 0.6
    // with Average against 0.2 with Minimum gives 0.2.
    switch (std::max(ma, mb)) {
        case PhysicsMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicsMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicsMaterialCombine::Multiply:
            return a * b;
        case PhysicsMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

}  // namespace engine
