#include "game/Level/Director/ShakeManager.h"

#include "game/Core/EventManager.h"
#include "game/Level/Gifts/ElementPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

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
        for (const auto& body : affectedRigidbodies) body->AddForce(impulse, engine::ForceMode::Impulse);
        nextShakeTime = now + shakeCooldown;
        ++shakes_;
    }
    lastAcceleration = a;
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
