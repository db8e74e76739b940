#include "game/Level/Director/ShakeManager.h"

#include "game/Core/EventManager.h"
#include "game/Level/Director/GameManager.h"
#include "game/Level/Director/GameScene.h"
#include "game/Level/Gifts/ElementPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

void ShakeManager::OnEnable() {
    EventManager::OnObjectClicked.Unsubscribe(engine::Bind<&ShakeManager::ObjectClicked>(this));
    EventManager::OnObjectClicked.Subscribe(engine::Bind<&ShakeManager::ObjectClicked>(this));
}

void ShakeManager::OnDisable() {
    EventManager::OnObjectClicked.Unsubscribe(engine::Bind<&ShakeManager::ObjectClicked>(this));
}

void ShakeManager::Additem(engine::GameObject* model) {
    engine::Rigidbody* body = model ? model->GetComponent<engine::Rigidbody>() : nullptr;
    affectedRigidbodies.emplace_back(body);
}

void ShakeManager::RemoveDeadBodies() {
    affectedRigidbodies.erase(std::remove_if(affectedRigidbodies.begin(), affectedRigidbodies.end(),
                                             [](const engine::Ref<engine::Rigidbody>& b) { return !b; }),
                              affectedRigidbodies.end());
}

void ShakeManager::Update() {
    const glm::vec3 a = engine::Input::acceleration();
    const float now = static_cast<float>(engine::Time::time());
    if (glm::length(a - lastAcceleration) > shakeThreshold && now > nextShakeTime) {
        const float magnitude = glm::length(a);
        const glm::vec3 direction = magnitude > 0.00001f ? a / magnitude : glm::vec3(0);
        RemoveDeadBodies();
        const glm::vec3 impulse = direction * forceAmount + glm::vec3(0, upwardForceAmount, 0);
        const float ceiling = ThrowCeiling();
        const float g = std::max(1e-3f, -engine::Physics::gravity().y);
        for (const auto& body : affectedRigidbodies) {
            body->AddForce(impulse, engine::ForceMode::Impulse);
            glm::vec3 v = body->velocity();
            const float speed = glm::length(v);
            if (maxShakeSpeed >= 0 && speed > maxShakeSpeed) v *= maxShakeSpeed / speed;
            // Shakes in a row would pump a gift still in the air ever higher: it rises no further than
            // the walls hold it.
            if (v.y > 0) v.y = std::min(v.y, std::sqrt(2 * g * std::max(0.0f, ceiling - body->position().y)));
            if (v != body->velocity()) body->SetVelocity(v);
        }
        nextShakeTime = now + shakeCooldown;
        ++shakes_;
    }
    lastAcceleration = a;
}

float ShakeManager::ThrowCeiling() const {
    const GameManager* director = GameManager::Existing();
    const engine::Transform* box = director ? director->runtimeBox.get() : nullptr;
    if (!box) return std::numeric_limits<float>::infinity();
    return box->TransformPoint({0, GameScene::kRimHeight + maxThrowOverRim, 0}).y;
}

void ShakeManager::ObjectClicked(game::Object* obj) {
    RemoveDeadBodies();
    ElementPrefab* gift = obj ? obj->ElementParent() : nullptr;
    if (!gift) return;
    engine::GameObject* element = gift->gameObject();
    for (auto it = affectedRigidbodies.rbegin(); it != affectedRigidbodies.rend(); ++it) {
        if ((*it)->gameObject() == element) {
            affectedRigidbodies.erase(std::next(it).base());
            return;
        }
    }
}

}  // namespace game
