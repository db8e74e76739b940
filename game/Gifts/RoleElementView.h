// One role's row of the favourites page: the role's card and its favourite gifts as gift cards.
#pragma once

#include "game/ImagePacks/ImagePackGameConfig.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class RoleView;

class RoleElementView : public engine::ComponentBase<RoleElementView> {
  public:
    engine::Ref<engine::GameObject> elementViewPrefab;
    engine::Ref<engine::Transform> roleElementViewContainer;
    engine::Ref<RoleView> roleView;

    engine::Task<void> InitElementsView(const RoleOrThemeModel* role);
};

// The favourites page: one row per role, rebuilt from nothing each time it is enabled, a row every
// five frames.
class RoleElementsView : public engine::ComponentBase<RoleElementsView> {
  public:
    static constexpr int kFramesBetweenRows = 5;

    engine::Ref<engine::GameObject> roleElementViewPrefab;
    engine::Ref<engine::Transform> roleElementViewContainer;

    engine::Task<void> InitElementsView();
    [[nodiscard]] const engine::Task<void>& build() const { return _build; }

  protected:
    void OnEnable() override;

  private:
    engine::Task<void> _build;
    int _buildVersion = 0;
};

}  // namespace game
