// A developer check of the extra dock area: every frame it reports which objects of the chosen layers
// lie inside its box trigger, and hides its object the first frame it finds none. With no editor here,
// `drawGizmos` draws the box, translucent, in the scene's camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"

namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine

namespace game {

class ExtraInventoryDebug : public engine::ComponentBase<ExtraInventoryDebug> {
  public:
    int targetLayer = 0;  // layer mask
    bool drawGizmos = true;
    engine::Color gizmoColor{1, 0.92156863f, 0.015686275f, 1};
    float gizmoOpacity = 0.3f;
    engine::Ref<engine::GameObject> testObject;

    [[nodiscard]] bool IsDetectionStarted() const { return isDetectionStarted; }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Detect();
    void DrawGizmos();
    [[nodiscard]] std::string Prefix() const;

    engine::Ref<engine::BoxCollider> boxCollider;
    bool isDetectionStarted = false;
};

}  // namespace game
