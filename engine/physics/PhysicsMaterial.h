// How two touching colliders rub and bounce: frictions and bounciness, and how the two materials'
// values combine (the higher of the two modes wins: maximum over multiply over minimum over average).
#pragma once

#include <memory>
#include <string>

namespace engine {

enum class PhysicsMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

class PhysicsMaterial {
  public:
    PhysicsMaterial() = default;
    explicit PhysicsMaterial(std::string name) : name(std::move(name)) {}

    static std::shared_ptr<PhysicsMaterial> Create(std::string name) {
        return std::make_shared<PhysicsMaterial>(std::move(name));
    }
    // The material of colliders that have none.
    static const PhysicsMaterial& Default();

    // Combines two values by the stronger of the two modes.
    static float Combine(float a, PhysicsMaterialCombine ma, float b, PhysicsMaterialCombine mb);

    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;
};

}  // namespace engine
