// Small scenes for the physics tests: floors, boxes and bodies, built on a fresh runtime.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/RuntimeFixture.h"

#include <glm/glm.hpp>

#include <string>

namespace engine::testphysics {

// Gravity and auto simulation are static state of Physics, so a change made by one test would
// reach the next; TearDown puts both back before the base class takes the runtime down.
class PhysicsTest : public testing_support::RuntimeTest {
  protected:
    void TearDown() override {
        Physics::SetGravity({0, -9.81f, 0});
        Physics::SetAutoSimulation(true);
        RuntimeTest::TearDown();
    }

    // The size goes to the collider and not to the transform's scale. Without a Rigidbody the box
    // stays static until it is passed to Body.
    static GameObject* Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                           Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    // A static slab whose top face lies at y = top.
    static GameObject* Floor(float top = 0, float thickness = 0.2f, float width = 20) {
        // With the defaults the centre is at y = 0 - 0.2 / 2 = -0.1, so the slab spans -0.2 to 0.
        return Box("Floor", {0, top - thickness / 2, 0}, {width, thickness, width});
    }
    static Rigidbody* Body(GameObject* go, bool kinematic = false) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        return rb;
    }
    static Rigidbody* DynamicBox(const std::string& name, glm::vec3 position, float size = 1,
                                 Transform* parent = nullptr) {
        // One size serves all three axes and is the full edge length.
        return Body(Box(name, position, glm::vec3(size), parent));
    }
    static int Layer(const char* name) { return LayerMask::NameToLayer(name); }
};

}  // namespace engine::testphysics
