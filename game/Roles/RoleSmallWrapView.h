// One cell of the photo store's role pop-over: a reduced role card and a highlight frame that pulses
// while the cell is the one the snapping list settled on.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace game {

class RoleViewSimple;
struct RoleOrThemeModel;

class RoleSmallWrapView : public engine::ComponentBase<RoleSmallWrapView> {
  public:
    engine::Ref<RoleViewSimple> roleInfoView;
    engine::Ref<engine::GameObject> bgFrame;

    void SetRoleDataModel(const RoleOrThemeModel* data, int index);
    void SetSelected(int index);
    void UpdateUI() { SetSelected(1); }

    [[nodiscard]] const RoleOrThemeModel* roleDataModel() const { return roleDataModel_; }
    [[nodiscard]] int index() const { return _index; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { highlight_.Kill(true); }

  private:
    const RoleOrThemeModel* roleDataModel_ = nullptr;
    int _index = 0;
    engine::Tween highlight_;
    bool subscribed_ = false;
};

}  // namespace game
