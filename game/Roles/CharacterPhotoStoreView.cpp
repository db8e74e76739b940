#include "game/Roles/CharacterPhotoStoreView.h"

#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Roles/RolePictures.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void CharacterPhotoStoreView::SetData(const CharacterPhoto& data, bool isDiscount, bool isOnlyShow) {
    const int version = ++version_;
    data_ = data;
    const std::string photoId = data.photoData ? data.photoData->CharacterPhotoId : std::string();
    gameObject()->SetName("IPGHV_" + photoId);
    if (auto* mark = discountObj.get()) mark->SetActive(isDiscount);
    if (auto* price = originalPriceText.get()) price->gameObject()->SetActive(isDiscount);
    // The prices themselves are the photo store's; a cell that only shows the set has none.
    if (auto* price = priceObj.get()) price->SetActive(!isOnlyShow);
    if (auto* count = countText.get())
        count->SetText(data.photoData ? "×" + std::to_string(data.photoData->CharacterPhotoChildren.size())
                                      : std::string());

    engine::Ref<CharacterPhotoStoreView> self(this);
    auto wanted = [self, version, photoId] {
        CharacterPhotoStoreView* view = self.get();
        return view && view->isActiveAndEnabled() && view->version_ == version && view->data_ &&
               view->data_->photoData && view->data_->photoData->CharacterPhotoId == photoId;
    };
    if (data.photoData) {
        const std::string& icon = data.photoData->CharacterPhotoIcon.empty()
                                      ? data.photoData->CharacterPhoto
                                      : data.photoData->CharacterPhotoIcon;
        LoadRolePicture(this, "CharacterPhotoStoreView.Photo", icon, photoImage, wanted,
                        "CharacterPhotoStoreView")
            .Forget();
    }
    if (const RoleOrThemeModel* role = ImagePackGameController::GetRoleOrTheme(data.RoleId))
        LoadRolePicture(this, "CharacterPhotoStoreView.Avatar", role->Avatar.value_or(""), avatarImage,
                        wanted, "CharacterPhotoStoreView")
            .Forget();
}

}  // namespace game
