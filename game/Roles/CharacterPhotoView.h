// One entry of a role's owned-photo list: the set's icon, rarity and picture count, its unlock
// condition while not owned. A tap opens an owned set full screen, the purchase of one whose role
// the player has, or asks for the role first. The object is named "IPGHV_" and the set's id.
#pragma once

#include "game/Roles/CharacterPhoto.h"
#include "game/Roles/PhotoCellView.h"

#include "engine/object/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Image;
}  // namespace engine

namespace game {

class CharacterPhotoView : public engine::ComponentBase<CharacterPhotoView, PhotoCellView> {
  public:
    engine::Ref<engine::Image> countBgImage;

    static constexpr const char* TachieAssetSlot = "RoleOrThemeShowBigImageView.Tachie";

    CharacterPhotoView();
    CharacterPhotoView(const CharacterPhotoView& other);

    void SetData(std::shared_ptr<CharacterPhoto> data);
    void OnClickPhotoBtn() override;
    void BuySuccess(std::string roleId, std::string illustrationId, RoleResPreviewType previewType) override;

  protected:
    void GrowIn() override;

  private:
    void UpdateUnlockState();
    void UpdatePhotoInfo();
};

}  // namespace game
