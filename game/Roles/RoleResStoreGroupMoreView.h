// The list screen of one photo group (layer 74): every photo of the group handed in (or, for the
// whole catalogue, every photo of the store's last refresh), of the role picked; a tip when none is
// listed. Enabled without a list, it waits frame by frame for one until it is disabled.
#pragma once

#include "game/Roles/RoleResStoreGroupView.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class RoleResStoreRoleInfo;

class RoleResStoreGroupMoreView : public engine::ComponentBase<RoleResStoreGroupMoreView, BaseLayer> {
  public:
    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::RoleResStoreGroupMore; }

    RoleResStoreGroupType groupType = RoleResStoreGroupType::ALL;
    engine::Ref<engine::Text> groupNameText;
    engine::Ref<engine::GameObject> itemView;
    engine::Ref<engine::Transform> itemContainer;
    engine::Ref<RoleResStoreRoleInfo> roleInfo;
    engine::Ref<engine::GameObject> tipText;

    void SetData(const SharedPhotos* items, RoleResStoreGroupType type, const std::string& roleId);
    void OnSelectRoleEvent(const std::string& roleId);

    [[nodiscard]] const SharedPhotos& items() const { return items_; }
    [[nodiscard]] const std::string& roleId() const { return _roleId; }
    [[nodiscard]] bool waiting() const { return waiting_; }
    [[nodiscard]] static std::string GroupTitle(RoleResStoreGroupType type);

  protected:
    void OnEnable() override { waiting_ = true; }
    void OnDisable() override { waiting_ = false; }
    void Update() override;

  private:
    void HideCells();
    void UpdateItems();

    SharedPhotos items_;
    std::string _roleId;
    bool waiting_ = false;
};

}  // namespace game
