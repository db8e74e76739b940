// One entry of a role's owned-photo list: the set's icon, rarity and picture count, its unlock
// condition while not owned. A tap opens an owned set full screen, the purchase of one whose role
// the player has, or asks for the role first. The object is named "IPGHV_" and the set's id.
#pragma once

#include "game/Roles/CharacterPhoto.h"
#include "game/Roles/PhotoCellIcon.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class UnlockView;
enum class RoleResPreviewType : int;

class CharacterPhotoView : public engine::ComponentBase<CharacterPhotoView> {
  public:
    engine::Ref<engine::Image> photoBgImage;
    engine::Ref<engine::Image> photoImage;
    engine::Ref<engine::Image> countBgImage;
    engine::Ref<engine::Button> photoBtn;
    engine::Ref<engine::Text> photoRarityText;
    engine::Ref<engine::Text> photoCountText;
    engine::Ref<UnlockView> unlockDetail;

    static constexpr const char* TachieAssetSlot = "RoleOrThemeShowBigImageView.Tachie";

    void SetData(std::shared_ptr<CharacterPhoto> data);
    void OnClickPhotoBtn();
    void BuySuccess(std::string roleId, std::string illustrationId, RoleResPreviewType previewType);

    [[nodiscard]] const std::shared_ptr<CharacterPhoto>& data() const { return itemData; }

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
    PhotoCellIcon icon_{TachieAssetSlot};
    bool wired_ = false;
    bool subscribed_ = false;
};

}  // namespace game
