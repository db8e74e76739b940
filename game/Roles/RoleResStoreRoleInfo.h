// The picked-role panel of the photo store screens: the role's first illustration icon and name, or
// the state without a role; its button toggles the role pop-over when the screen has one.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class RoleResStoreRoleInfo : public engine::ComponentBase<RoleResStoreRoleInfo> {
  public:
    static constexpr const char* TachieAssetSlot = "RoleResStoreGroupMoreView.Photo";

    engine::Ref<engine::Image> currentRoleImg;
    engine::Ref<engine::Text> currentRoleNameText;
    engine::Ref<engine::Button> selectRoleBtn;
    engine::Ref<engine::GameObject> roleContainer;
    engine::Ref<engine::GameObject> noneRoleContainer;
    // What the role button toggles (the role pop-over); nothing without one.
    std::function<void()> onSelectRole;

    engine::Task<void> OnSelectRoleEvent(std::string roleId);
    // Starts OnSelectRoleEvent without waiting; its failures are logged.
    void ShowRole(const std::string& roleId);
    void ChangeRoleInfo(bool isShow);
    void OnSelectRoleBtnClick();

    [[nodiscard]] const std::string& roleId() const { return _roleId; }

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    std::string _roleId;
    bool started_ = false;
};

}  // namespace game
