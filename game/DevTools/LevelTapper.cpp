/*
 * Plays a few taps on its own: once a level is ready, an object is made that presses a gift on one
 * update and lifts the touch on its next one. A press needs a gift whose screen point the picking
 * ray meets first, so covered gifts are passed over. Kinds the dock lacks come before kinds it
 * holds. A round with no gift in reach spends no tap and is tried again after the interval.
 */
#include "game/DevTools/LevelTapper.h"

#include "game/Core/EventManager.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Director/GameManager.h"
#include "game/Level/Dock/Inventory.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace game {

namespace {

// A gift whose own point a ray from the camera meets first, and that point on the screen.
std::optional<glm::vec2> VisiblePoint(ElementPrefab* gift, const engine::Camera* camera, int mask) {
    const glm::vec3 screen = camera->WorldToScreenPoint(gift->transform()->position());
    // A depth of zero or less is not in front of the camera, so its screen point could not be
    // tapped.
    if (screen.z <= 0) return std::nullopt;
    const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay({screen.x, screen.y}),
                                              std::numeric_limits<float>::infinity(), mask);
    if (!hit || !hit->collider || hit->collider->GetComponentInParent<ElementPrefab>(true) != gift)
        return std::nullopt;
    return glm::vec2(screen.x, screen.y);
}

}  // namespace

void LevelTapper::Install(int taps) {
    if (taps <= 0) return;
    EventManager::OnInitialGameLoadStateChanged.Subscribe([taps](InitialGameLoadState state) {
        if (state != InitialGameLoadState::Ready) return;
        engine::GameObject::Create("LevelTapper")->AddComponent<LevelTapper>()->remaining = taps;
    });
}

void LevelTapper::Update() {
    // The release comes before the count is checked, so the last tap is lifted too, when remaining
    // is already 0.
    if (fingerDown_) {
        const glm::vec2 at = engine::Input::GetTouch(0).position;
        engine::Input::SetTouch(0, at, false);
        fingerDown_ = false;
        return;
    }
    if (remaining <= 0) return;
    wait_ -= engine::Time::deltaTime();
    if (wait_ > 0) return;
    wait_ = interval;
    GameManager* director = GameManager::Existing();
    engine::Transform* items = director ? director->ItemsParent() : nullptr;
    const engine::Camera* camera = engine::Camera::main();
    if (!items || !camera) return;
    const Inventory* dock = Inventory::Existing();
    const int mask = engine::LayerMask::GetMask({"Dynamic", "Stationary"});
    std::optional<glm::vec2> fallback;
    for (int c = 0; c < items->childCount(); ++c) {
        auto* gift = items->GetChild(c)->GetComponent<ElementPrefab>();
        if (!gift) continue;
        const std::optional<glm::vec2> point = VisiblePoint(gift, camera, mask);
        if (!point) continue;
        const bool newKind = !dock || dock->FindLastIndexSameWith(gift->id) < 0;
        if (!newKind) {
            // The first reachable gift of a docked kind is kept in reserve; the scan goes on,
            // since a later new kind replaces it.
            if (!fallback) fallback = point;
            continue;
        }
        fallback = point;
        break;
    }
    if (!fallback) return;
    engine::Input::SetTouch(0, *fallback, true);
    fingerDown_ = true;
    --remaining;
}

}  // namespace game
