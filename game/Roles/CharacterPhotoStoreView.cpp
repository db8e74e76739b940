/*
 * Binds one photo record to a store cell and handles its tap and its purchase. SetData stores the
 * flags and the record, works out the price detail, then refreshes the lock state, the frames and
 * the picture in that order. The lock state reads the detail, so the detail has to be ready first.
 * BuySuccess patches the bound record in place instead of binding it again. Cells that only show a
 * set skip the price and lock steps and ignore purchases.
 */
#include "game/Roles/CharacterPhotoStoreView.h"

#include "game/Economy/ShowRewardView.h"
#include "game/Gifts/UnlockDetail.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/PhotoStorePricing.h"
#include "game/Roles/RoleDialogueScene.h"
#include "game/Roles/RoleResPreviewView.h"
#include "game/Roles/RoleView.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

CharacterPhotoStoreView::CharacterPhotoStoreView() : ComponentBase(TachieAssetSlot) {}

CharacterPhotoStoreView::CharacterPhotoStoreView(const CharacterPhotoStoreView& other) = default;

void CharacterPhotoStoreView::GrowIn() {
    engine::Transform* t = transform();
    engine::Tweens::Kill(t, true);  // an earlier grow cut short ends at its scale first
    // Read after the Kill: a scale caught in mid-grow, say 0.4, would become the new resting scale
    // and the cell would stay that small.
    restScale_ = t->localScale();
    t->SetLocalScale(glm::vec3(0));
    engine::DOScale(t, restScale_, 1.0f).SetEase(engine::Ease::OutBack);
}

void CharacterPhotoStoreView::SetData(std::shared_ptr<CharacterPhoto> data, bool isDiscount,
                                      bool isOnlyShow) {
    Start();
    _isOnlyShow = isOnlyShow;
    _isDiscount = isDiscount;
    // Without a record the cell keeps its earlier one, with its name and pictures.
    if (!data) return;
    itemData = std::move(data);
    if (RoleView* avatar = roleAvatarView.get()) {
        const RoleOrThemeModel* role = ImagePackGameController::GetRoleOrTheme(itemData->RoleId);
        avatar->gameObject()->SetActive(role != nullptr);
        if (role) avatar->SetData(role, "", false, false);
    }
    if (engine::Text* original = originalPriceText.get()) original->gameObject()->SetActive(isDiscount);
    const float discount = itemData->photoData ? itemData->photoData->Discount : 0.0f;
    // A cell outside a discount group passes 0, which prices the set in full even when its record
    // carries a discount.
    if (!isOnlyShow)
        _unlockDetail = PhotoStorePricing::GetDisplayDetail(itemData.get(), isDiscount ? discount : 0);
    if (isDiscount) {
        if (engine::GameObject* mark = discountMask.get()) mark->SetActive(true);
        // Discount counts tenths, so 7 becomes 70 and the badge reads 70%.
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

// Owned sets show the veil and hide the unlock widget; others drop the veil and show the detail
// that SetData computed.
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
    const std::string rarity = ShowRarityAndCount();
    // The veil takes the same picture as the backdrop, so it covers exactly the frame's shape. The
    // rarity text completes the path: "R" gives BigR here and GalleryR for the count badge.
    SetBuiltIn(photoBgImage.get(), "Image/CharMainRes/xiezhen/Big" + rarity);
    SetBuiltIn(photoBgImageMask.get(), "Image/CharMainRes/xiezhen/Big" + rarity);
    SetBuiltIn(galleryImage.get(), "Image/CharMainRes/xiezhen/Gallery" + rarity);
}

void CharacterPhotoStoreView::OnClickPhotoBtn() {
    if (!itemData || itemData->IsSelected || !itemData->photoData) return;
    Pages* pages = Pages::Instance();
    if (itemData->IsOwned) {
        if (!pages) return;
        // The callback gets copies of the ids, not the cell, because the cell may be bound to
        // another set or destroyed before the screen is ready.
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
        // A copy, so binding the cell anew cannot change which set is offered; the entry behind
        // photoData stays shared.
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
    // The record may be shared with other cells, which then see the set as owned the next time
    // they read it.
    itemData->IsOwned = true;
    if (UnlockView* unlock = unlockDetail.get()) unlock->gameObject()->SetActive(false);
    UpdatePhotoImage();
    if (engine::Image* veil = photoBgImageMask.get()) veil->gameObject()->SetActive(true);
}

}  // namespace game
