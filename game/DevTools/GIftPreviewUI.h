// A developer scene's browser of gift models: the gifts below `root` one by one, the camera following
// the selected one, which turns. Changes nothing that is saved.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {
class Button;
class Camera;
class GameObject;
class InputField;
class Transform;
}  // namespace engine

namespace game {

class GIftPreviewUI : public engine::ComponentBase<GIftPreviewUI> {
  public:
    engine::Ref<engine::Button> prevBtn, nextBtn, rotateBtn;
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::InputField> gotoText;
    float cameraDistance = 5;

    [[nodiscard]] int CurrentTargetIndex() const { return currentTargetIndex; }
    [[nodiscard]] int Count() const { return static_cast<int>(targets.size()); }
    [[nodiscard]] bool IsRotating() const { return isRotating; }

    void Select(int index);
    void Previous() { Select(currentTargetIndex - 1); }
    void Next() { Select(currentTargetIndex + 1); }
    void ToggleRotate();
    void OnGotoEdited(const std::string& text);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void RefreshControls();
    void SetTurning(int index, bool turning);

    engine::Ref<engine::Camera> targetCamera;
    std::vector<engine::Ref<engine::Transform>> targets;
    glm::vec3 cameraDirection{0, 0, -1};
    int currentTargetIndex = 0;
    bool isRotating = true;
};

}  // namespace game
