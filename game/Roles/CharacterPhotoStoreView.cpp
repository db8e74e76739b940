#include "game/Roles/CharacterPhotoStoreView.h"

#include "game/Core/AddressableAssetHelper.h"
#include "game/Core/EventManager.h"
#include "game/Economy/ShowRewardView.h"
#include "game/Gifts/UnlockDetail.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/PhotoStorePricing.h"
#include "game/Roles/RoleDialogueScene.h"
#include "game/Roles/RolePhotoRewardView.h"
#include "game/Roles/RoleResPreviewView.h"
#include "game/Roles/RoleView.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/content/AssetReference.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

namespace {

void SetBuiltIn(engine::Image* image, const std::string& path) {
    if (image && engine::SpriteLibrary::Has(path)) image->SetSprite(engine::SpriteLibrary::GetShared(path));
}

}  // namespace

void CharacterPhotoStoreView::Start() {
    if (wired_) return;
    wired_ = true;
    if (engine::Button* button = photoBtn.get())
        button->onClick().AddListener(engine::Bind<&CharacterPhotoStoreView::OnClickPhotoBtn>(this));
}

void CharacterPhotoStoreView::OnEnable() {
    engine::Transform* t = transform();
    engine::Tweens::Kill(t, true);  // an earlier grow cut short ends at its scale first
    restScale_ = t->localScale();
    t->SetLocalScale(glm::vec3(0));
    engine::DOScale(t, restScale_, 1.0f).SetEase(engine::Ease::OutBack);
    if (!subscribed_) {
        EventManager::OnBuyCharacterPhotoSuccess.Subscribe(
            engine::Bind<&CharacterPhotoStoreView::BuySuccess>(this));
        subscribed_ = true;
    }
    icon_.Begin();
    if (itemData) UpdatePhotoImage();
}

void CharacterPhotoStoreView::OnDisable() {
    if (subscribed_) {
        EventManager::OnBuyCharacterPhotoSuccess.Unsubscribe(
            engine::Bind<&CharacterPhotoStoreView::BuySuccess>(this));
        subscribed_ = false;
    }
    icon_.Stop();
    AddressableAssetHelper::ReleaseAll(this);
    if (engine::Image* image = photoImage.get()) image->SetSprite(nullptr);
}

void CharacterPhotoStoreView::OnDestroy() {
    icon_.Cancel();
}

void CharacterPhotoStoreView::SetData(std::shared_ptr<CharacterPhoto> data, bool isDiscount,
                                      bool isOnlyShow) {
    Start();
    _isOnlyShow = isOnlyShow;
    _isDiscount = isDiscount;
    if (!data) return;
    itemData = std::move(data);
    if (RoleView* avatar = roleAvatarView.get()) {
        const RoleOrThemeModel* role = ImagePackGameController::GetRoleOrTheme(itemData->RoleId);
        avatar->gameObject()->SetActive(role != nullptr);
        if (role) avatar->SetData(role, "", false, false);
    }
    if (engine::Text* original = originalPriceText.get()) original->gameObject()->SetActive(isDiscount);
    const float discount = itemData->photoData ? itemData->photoData->Discount : 0.0f;
    if (!isOnlyShow)
        _unlockDetail = PhotoStorePricing::GetDisplayDetail(itemData.get(), isDiscount ? discount : 0);
    if (isDiscount) {
        if (engine::GameObject* mark = discountMask.get()) mark->SetActive(true);
        if (engine::Text* text = discountText.get()) text->SetText(fmt::format("{0}%", discount * 10.0f));
        if (engine::Text* original = originalPriceText.get())
            original->SetText(fmt::format("x{0}", PhotoStorePricing::GetGemPrice(itemData.get(), 0)));
    } else if (engine::GameObject* mark = discountMask.get()) {
        mark->SetActive(false);
    }
    gameObject()->SetName("IPGHV_" +
                          (itemData->photoData ? itemData->photoData->CharacterPhotoId : std::string()));
    if (!isOnlyShow) UpdateUnlockState();
    UpdatePhotoInfo();
    UpdatePhotoImage();
}

void CharacterPhotoStoreView::UpdateUnlockState() {
    if (!itemData) return;
    if (itemData->IsOwned) {
        if (engine::Image* veil = photoBgImageMask.get()) veil->gameObject()->SetActive(true);
        if (UnlockView* unlock = unlockDetail.get()) unlock->gameObject()->SetActive(false);
        return;
    }
    if (engine::Image* veil = photoBgImageMask.get()) veil->gameObject()->SetActive(false);
    if (UnlockView* unlock = unlockDetail.get()) unlock->SetData(_unlockDetail, ShowUnlockInfo::All);
}

void CharacterPhotoStoreView::UpdatePhotoInfo() {
    if (!itemData || !itemData->photoData) return;
    const std::string rarity = RolePhotoRewardView::RarityName(itemData->photoData->CharacterPhotoRarity);
    if (engine::Text* text = photoRarityText.get()) text->SetText(rarity);
    if (engine::Text* text = photoCountText.get())
        text->SetText(std::to_string(itemData->photoData->CharacterPhotoChildren.size()));
    SetBuiltIn(photoBgImage.get(), "Image/CharMainRes/xiezhen/Big" + rarity);
    SetBuiltIn(photoBgImageMask.get(), "Image/CharMainRes/xiezhen/Big" + rarity);
    SetBuiltIn(galleryImage.get(), "Image/CharMainRes/xiezhen/Gallery" + rarity);
}

void CharacterPhotoStoreView::UpdatePhotoImage() {
    if (!itemData) return;
    icon_.Show(this, photoImage.get(), itemData->photoData ? itemData->photoData->CharacterPhotoIcon : std::string(),
               itemData->IsOwned);
}

void CharacterPhotoStoreView::OnClickPhotoBtn() {
    if (!itemData || itemData->IsSelected || !itemData->photoData) return;
    Pages* pages = Pages::Instance();
    if (itemData->IsOwned) {
        if (!pages) return;
        const std::string photoId = itemData->photoData->CharacterPhotoId;
        const std::string roleId = itemData->RoleId;
        pages->Open(LAYERS::PreviewPanel, true, false, {}, [photoId, roleId](engine::Transform* screen) {
            if (auto* view =
                    screen ? screen->gameObject()->GetComponentInChildren<RoleResPreviewView>(true) : nullptr)
                view->SetPhotoResId(photoId, roleId, "");
        });
        return;
    }
    if (ImagePackGameController::GetUserRoleOrTheme(itemData->RoleId)) {
        if (!pages) return;
        const CharacterPhoto photo = *itemData;
        const float discount = _isDiscount ? photo.photoData->Discount : 0.0f;
        pages->Open(LAYERS::ShowRewardView, true, false, {}, [photo, discount](engine::Transform* screen) {
            if (auto* view = screen ? screen->gameObject()->GetComponent<ShowRewardView>() : nullptr)
                view->SetPhotoData(photo, LAYERS::None, discount);
        });
        return;
    }
    if (ToastsManager* toasts = ToastsManager::Instance())
        toasts->Show(LocaleManager::Text("UnlockRoleFirst"), ToastType::Normal, 2.5f);
}

void CharacterPhotoStoreView::BuySuccess(std::string roleId, std::string illustrationId,
                                         RoleResPreviewType previewType) {
    if (previewType != RoleResPreviewType::Photo || _isOnlyShow || !itemData || !itemData->photoData) return;
    if (itemData->RoleId != roleId || itemData->photoData->CharacterPhotoId != illustrationId) return;
    itemData->IsOwned = true;
    if (UnlockView* unlock = unlockDetail.get()) unlock->gameObject()->SetActive(false);
    UpdatePhotoImage();
    if (engine::Image* veil = photoBgImageMask.get()) veil->gameObject()->SetActive(true);
}

}  // namespace game
