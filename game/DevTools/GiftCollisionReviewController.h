// A developer scene's review of every gift's physics: one station per gift (its four stage models on a
// flat floor and on a rolling ramp), only the selected one active. Drop again, drag a body, pause, orbit
// the camera, and show the visible models or their collision meshes. Its panel sits at the top left.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Camera;
class GameObject;
class InputField;
class Material;
class Mesh;
class MeshCollider;
class MeshRenderer;
class Rigidbody;
class Text;
}  // namespace engine

namespace game::Corvanta::Tools {

class GiftCollisionReviewController : public engine::ComponentBase<GiftCollisionReviewController> {
  public:
    struct BodyState {
        engine::Ref<engine::Rigidbody> body;
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
    };

    // The panel's box, in pixels from the top left of the screen.
    static constexpr glm::vec2 PanelPosition{12, 12};
    static constexpr glm::vec2 PanelSize{340, 245};

    std::vector<engine::Ref<engine::GameObject>> stations;
    engine::Ref<engine::Camera> viewCamera;
    std::shared_ptr<engine::Material> collisionMaterial;
    int initialGift = 39;

    [[nodiscard]] int Selected() const { return selected; }
    [[nodiscard]] int DisplayMode() const { return displayMode; }
    [[nodiscard]] bool Paused() const { return paused; }
    [[nodiscard]] const std::string& GiftNumber() const { return giftNumber; }
    [[nodiscard]] engine::Rigidbody* DraggedBody() const;
    [[nodiscard]] const std::vector<BodyState>& Bodies(int station) const;
    [[nodiscard]] engine::Text* Title() const { return title_.get(); }

    void SelectGift(int index);
    void Previous() { SelectGift(selected - 1); }
    void Next() { SelectGift(selected + 1); }
    // "Go": the typed number - 1, kept within the stations, when it parses.
    void Go(const std::string& typed);
    void DropAgain();
    void TogglePause();
    void SetDisplayMode(int mode);
    // Whether a pointer (pixels, y from the bottom) is over the panel, where a press never drags.
    [[nodiscard]] static bool InsidePanel(glm::vec2 pointer, float screenHeight);

  protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

  private:
    struct Station {
        std::vector<BodyState> bodies;
        std::vector<engine::Ref<engine::MeshRenderer>> modelRenderers;
        std::vector<engine::Ref<engine::MeshCollider>> collisionMeshes;
    };

    void BuildPanel();
    void RefreshPanel();
    void ApplyDisplayMode();
    void PlaceCamera();
    void EndDrag();
    void UpdateDrag();
    void DrawCollisionMeshes();
    // What a collider's mesh looks like drawn: the mesh itself, or the surface of a hull given as points.
    std::shared_ptr<engine::Mesh> DisplayMesh(const std::shared_ptr<engine::Mesh>& colliderMesh);

    std::vector<Station> stations_;
    int selected = 0;
    int displayMode = 0;
    bool paused = false;
    std::string giftNumber;
    float yaw = 0;
    float pitch = 30;
    float distance = 16;
    engine::Ref<engine::Rigidbody> draggedBody;
    glm::vec3 dragPlanePoint{0};
    glm::vec3 dragPlaneNormal{0, 0, 1};
    glm::vec3 dragOffset{0};
    bool dragGravity = true;
    bool woke_ = false;
    glm::vec2 lastMouse_{0};

    std::map<const engine::Mesh*, std::shared_ptr<engine::Mesh>> displayMeshes_;
    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::Text> title_;
    engine::Ref<engine::InputField> numberField_;
    engine::Ref<engine::Button> modelBtn_, meshBtn_, pauseBtn_;
};

}  // namespace game::Corvanta::Tools

namespace game {
using Corvanta::Tools::GiftCollisionReviewController;
}
