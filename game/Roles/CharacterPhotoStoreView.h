// One photo-set cell of the store, the group lists and the viewer: the set's picture, rarity and
// number of pictures, the role's avatar, and (unless the cell only shows the set) its price or unlock
// condition, a discount badge with the full price, and the owned veil. A tap opens an owned set, the
// purchase of one whose role the player has, or asks for the role first. The object is named
// "IPGHV_" and the set's id, by which lists and lessons find it.
#pragma once

#include "game/Roles/CharacterPhoto.h"
#include "game/Roles/PhotoCellView.h"

#include "engine/object/Ref.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class RoleView;

class CharacterPhotoStoreView : public engine::ComponentBase<CharacterPhotoStoreView, PhotoCellView> {
  public:
    engine::Ref<engine::Image> galleryImage;
    engine::Ref<engine::Image> photoBgImageMask;
    engine::Ref<RoleView> roleAvatarView;
    engine::Ref<engine::GameObject> discountMask;
    engine::Ref<engine::Text> discountText;
    engine::Ref<engine::Text> originalPriceText;

    static constexpr const char* TachieAssetSlot = "CharacterPhotoStoreView.Tachie";

    CharacterPhotoStoreView();
    CharacterPhotoStoreView(const CharacterPhotoStoreView& other);

    // Binds the very record a store refresh shares between its groups; a missing photo only stores
    // the two flags.
    void SetData(std::shared_ptr<CharacterPhoto> data, bool isDiscount, bool isOnlyShow);
    // A record of the cell's own.
    void SetData(const CharacterPhoto& data, bool isDiscount, bool isOnlyShow) {
        SetData(std::make_shared<CharacterPhoto>(data), isDiscount, isOnlyShow);
    }
    void OnClickPhotoBtn() override;
    void BuySuccess(std::string roleId, std::string illustrationId, RoleResPreviewType previewType) override;

    [[nodiscard]] const std::shared_ptr<UnlockDetail>& shownDetail() const { return _unlockDetail; }
    [[nodiscard]] bool isOnlyShow() const { return _isOnlyShow; }
    [[nodiscard]] bool isDiscount() const { return _isDiscount; }

  protected:
    // Grows to the scale it rests at, even after an earlier grow was cut short.
    void GrowIn() override;

  private:
    void UpdateUnlockState();
    void UpdatePhotoInfo();

    bool _isOnlyShow = false;
    std::shared_ptr<UnlockDetail> _unlockDetail;
    bool _isDiscount = false;
    glm::vec3 restScale_{1, 1, 1};
};

}  // namespace game
