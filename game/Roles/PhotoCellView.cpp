/*
 * Ties a cell's picture and its purchase subscription to the time it is enabled, while the tap
 * handler stays for the cell's whole life. Derived cells supply the grow-in and the reactions to a
 * tap and to a purchase.
 */
#include "game/Roles/PhotoCellView.h"

#include "game/Core/AddressableAssetHelper.h"
#include "game/Core/EventManager.h"
#include "game/Roles/RoleDialogueScene.h"
#include "game/Roles/RolePhotoRewardView.h"
#include "game/Roles/UnlockView.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

namespace game {

PhotoCellView::PhotoCellView(const PhotoCellView& other) = default;

void PhotoCellView::SetBuiltIn(engine::Image* image, const std::string& path) {
    // A path the library does not have leaves the image's present sprite in place.
    if (image && engine::SpriteLibrary::Has(path)) image->SetSprite(engine::SpriteLibrary::GetShared(path));
}

void PhotoCellView::Start() {
    if (wired_) return;
    wired_ = true;
    if (engine::Button* button = photoBtn.get())
        button->onClick().AddListener(engine::Bind<&PhotoCellView::OnClickPhotoBtn>(this));
}

void PhotoCellView::OnEnable() {
    GrowIn();
    if (!subscribed_) {
        EventManager::OnBuyCharacterPhotoSuccess.Subscribe(engine::Bind<&PhotoCellView::BuySuccess>(this));
        subscribed_ = true;
    }
    icon_.Begin();
    // Disabling drops the picture, so a cell that already has its set must ask for it again here.
    if (itemData) UpdatePhotoImage();
}

void PhotoCellView::OnDisable() {
    if (subscribed_) {
        EventManager::OnBuyCharacterPhotoSuccess.Unsubscribe(engine::Bind<&PhotoCellView::BuySuccess>(this));
        subscribed_ = false;
    }
    // The running load is cancelled before the cell's assets are released.
    icon_.Stop();
    AddressableAssetHelper::ReleaseAll(this);
    if (engine::Image* image = photoImage.get()) image->SetSprite(nullptr);
}

void PhotoCellView::OnDestroy() {
    icon_.Cancel();
}

// A set without photoData passes an empty key, which clears the picture.
void PhotoCellView::UpdatePhotoImage() {
    if (!itemData) return;
    icon_.Show(this, photoImage.get(),
               itemData->photoData ? itemData->photoData->CharacterPhotoIcon : std::string(),
               itemData->IsOwned);
}

// Needs a bound set with photoData present, as both are read directly.
std::string PhotoCellView::ShowRarityAndCount() {
    const std::string rarity = RolePhotoRewardView::RarityName(itemData->photoData->CharacterPhotoRarity);
    if (engine::Text* text = photoRarityText.get()) text->SetText(rarity);
    if (engine::Text* text = photoCountText.get())
        text->SetText(std::to_string(itemData->photoData->CharacterPhotoChildren.size()));
    return rarity;
}

}  // namespace game
