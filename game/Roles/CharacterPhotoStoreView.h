// One photo-set cell of the store, the group lists and the viewer: the set's picture, rarity and
// number of pictures, the role's avatar, and (unless the cell only shows the set) its price or unlock
// condition, a discount badge with the full price, and the owned veil. A tap opens an owned set, the
// purchase of one whose role the player has, or asks for the role first. The object is named
// "IPGHV_" and the set's id, by which lists and lessons find it.
#pragma once

#include "game/Roles/CharacterPhoto.h"
#include "game/Roles/PhotoCellIcon.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class RoleView;
class UnlockView;
enum class RoleResPreviewType : int;

class CharacterPhotoStoreView : public engine::ComponentBase<CharacterPhotoStoreView> {
  public:
    engine::Ref<engine::Image> photoBgImage;
    engine::Ref<engine::Image> galleryImage;
    engine::Ref<engine::Image> photoBgImageMask;
    engine::Ref<engine::Image> photoImage;
    engine::Ref<engine::Button> photoBtn;
    engine::Ref<RoleView> roleAvatarView;
    engine::Ref<engine::Text> photoRarityText;
    engine::Ref<engine::Text> photoCountText;
    engine::Ref<engine::GameObject> discountMask;
    engine::Ref<engine::Text> discountText;
    engine::Ref<engine::Text> originalPriceText;
    engine::Ref<UnlockView> unlockDetail;

    static constexpr const char* TachieAssetSlot = "CharacterPhotoStoreView.Tachie";

    // Binds the very record a store refresh shares between its groups; a missing photo only stores
    // the two flags.
    void SetData(std::shared_ptr<CharacterPhoto> data, bool isDiscount, bool isOnlyShow);
    // A record of the cell's own.
    void SetData(const CharacterPhoto& data, bool isDiscount, bool isOnlyShow) {
        SetData(std::make_shared<CharacterPhoto>(data), isDiscount, isOnlyShow);
    }
    void OnClickPhotoBtn();
    void BuySuccess(std::string roleId, std::string illustrationId, RoleResPreviewType previewType);

    [[nodiscard]] const std::shared_ptr<CharacterPhoto>& data() const { return itemData; }
    [[nodiscard]] const std::shared_ptr<UnlockDetail>& shownDetail() const { return _unlockDetail; }
    [[nodiscard]] bool isOnlyShow() const { return _isOnlyShow; }
    [[nodiscard]] bool isDiscount() const { return _isDiscount; }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void UpdateUnlockState();
    void UpdatePhotoInfo();
    void UpdatePhotoImage();

    std::shared_ptr<CharacterPhoto> itemData;
    bool _isOnlyShow = false;
    std::shared_ptr<UnlockDetail> _unlockDetail;
    bool _isDiscount = false;
    PhotoCellIcon icon_{TachieAssetSlot};
    glm::vec3 restScale_{1, 1, 1};
    bool wired_ = false;
    bool subscribed_ = false;
};

}  // namespace game
