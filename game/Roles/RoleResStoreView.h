// The photo store screen (layer 72): every photo of every role sorted into groups at each opening:
// a daily selection of up to four discounted photos (drawn at random in catalogue order, kept in the
// saved game data until the first opening after the next local midnight), VIP photos, business-event
// photos and the ordinary photos for sale in pages of four. One shared record per photo per refresh.
#pragma once

#include "game/Roles/RoleResStoreGroupView.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>
#include <vector>

namespace game {

class RoleResStoreRoleInfo;

class RoleResStoreView : public engine::ComponentBase<RoleResStoreView, BaseLayer> {
  public:
    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::RoleResStorePanel; }

    static constexpr int kDiscountCount = 4;

    std::vector<engine::Ref<RoleResStoreGroupView>> characterPhotosView;
    SharedPhotos vipPhotos, bizEventPhotos, normalPhotos;
    engine::Ref<RoleResStoreRoleInfo> roleInfo;

    void UpdateGroups();
    void SetData(const std::string& roleId) { this->roleId = roleId; }
    void OnSelectRoleEvent(std::string roleId);

    [[nodiscard]] const SharedPhotos& discountPhotos() const { return discountPhotos_; }
    // The discount selection's candidates: photos for sale not owned with a discount, in order.
    [[nodiscard]] static SharedPhotos DiscountCandidates(const SharedPhotos& normal);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::string roleId;
    SharedPhotos discountPhotos_;
    bool subscribed_ = false;
};

}  // namespace game
