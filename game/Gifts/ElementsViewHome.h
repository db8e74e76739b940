// The gift collection's two sub-pages, all gifts and the roles' favourites, switched by two tab buttons.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class ElementsViewHome : public engine::ComponentBase<ElementsViewHome> {
  public:
    engine::Ref<engine::GameObject> allElementView;
    engine::Ref<engine::GameObject> roleElementView;
    engine::Ref<engine::Button> allElementButton;
    engine::Ref<engine::Button> roleElementButton;

    void OnAllElementButtonClick();
    void OnRoleElementButtonClick();

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    void ShowPage(bool all);
};

}  // namespace game
