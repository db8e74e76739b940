// The touch picker of the level scene: the first touch casts a ray from the level camera into the box
// ("Dynamic" and "Stationary"), pulses the colour of the gift model under the finger through the
// renderer's own property block (never its shared material) and shows its outline; lifting the finger
// over that same model announces the tap through EventManager::ObjectClicked. A touch that began on the
// interface (a button over the box) picks nothing.
#pragma once

#include "game/Gifts/GiftModels.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/ProfilerMarker.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace game {

class ObjectHighlight : public engine::ComponentBase<ObjectHighlight> {
  public:
    // The one live picker, or null.
    [[nodiscard]] static ObjectHighlight* Instance() { return _instance.get(); }

    static inline const engine::ProfilerMarker PickupReleaseMarker{"GiftPickup.Release"};
    static constexpr const char* kHighlightOutlineColor = "#5DCBFF";

    engine::Ref<engine::GameObject> highlightedObject;
    engine::Ref<engine::GameObject> originalHighlightObject;  // kept for the scene; nothing reads it
    engine::Color originalColor;
    engine::Tween colorTween;
    int interactableLayerMask = 0;
    engine::Ref<engine::MeshRenderer> highlightedRenderer;
    engine::Ref<engine::Outline> highlightedOutline;
    std::optional<engine::MaterialPropertyBlock> originalMaterialProperties;
    std::optional<engine::MaterialPropertyBlock> highlightMaterialProperties;
    bool hadMaterialProperties = false;
    int highlightColorProperty = 0;
    engine::Color currentHighlightColor;
    // Picking is off (a full dock, a game over, gameplay not live).
    bool isPause = false;
    engine::Ref<engine::Camera> mainCamera;
    // The two gift shaders whose materials carry "_BaseColorTint".
    std::string gemShaderName = GiftModels::kGemShader;
    std::string glossyShaderName = GiftModels::kGlossyShader;

    static int ColorProperty();
    static int BaseColorProperty();
    static int BaseColorTintProperty();

    void UpdateHighlight(glm::vec2 position);
    void TryTriggerClick(glm::vec2 position);
    void ApplyHighlight(engine::GameObject* object);
    void RemoveHighlight();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void HandleGameOver(bool isFinal);
    void HandleTouchHighlightAndClick();
    [[nodiscard]] engine::GameObject* CastAt(glm::vec2 position) const;
    [[nodiscard]] static bool InterfaceTakesPress(glm::vec2 position);

    static inline engine::Ref<ObjectHighlight> _instance;
    bool subscribed_ = false;
    bool touchTakenByInterface_ = false;  // the current touch began on the interface
};

}  // namespace game
