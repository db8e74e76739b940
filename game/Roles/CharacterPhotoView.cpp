/*
 * Shows one photo set in a role's list and routes its tap. SetData keeps the record and refreshes
 * the lock state, picture and frames from it; the tap and the purchase handler later read that
 * same record. A null record leaves the earlier binding untouched. Unlike the store cell, it has
 * no discount and passes 0 to the purchase screen.
 */
#include "game/Roles/CharacterPhotoView.h"

#include "game/Economy/ShowRewardView.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/RoleDialogueScene.h"
#include "game/Roles/RoleResPreviewView.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace game {

CharacterPhotoView::CharacterPhotoView() : ComponentBase(TachieAssetSlot) {}

CharacterPhotoView::CharacterPhotoView(const CharacterPhotoView& other) = default;

void CharacterPhotoView::GrowIn() {
    engine::Transform* t = transform();
    // The earlier tween is dropped where it stands; the grow starts from 0 and ends at 1 whatever
    // scale was reached, so nothing has to be restored.
    engine::Tweens::Kill(t);
    t->SetLocalScale(glm::vec3(0));
    engine::DOScale(t, 1.0f, 1.0f).SetEase(engine::Ease::OutBack);
}

void CharacterPhotoView::SetData(std::shared_ptr<CharacterPhoto> data) {
    Start();
    if (!data) return;
    itemData = std::move(data);
    gameObject()->SetName("IPGHV_" +
                          (itemData->photoData ? itemData->photoData->CharacterPhotoId : std::string()));
    UpdateUnlockState();
    UpdatePhotoImage();
    UpdatePhotoInfo();
}

void CharacterPhotoView::UpdateUnlockState() {
    UnlockView* unlock = unlockDetail.get();
    // The unlock widget is optional: BuildPhotoEntry in CharacterScreens.cpp assigns none, and
    // such a cell stops here.
    if (!unlock || !itemData) return;
    if (itemData->IsOwned) {
        unlock->gameObject()->SetActive(false);
        return;
    }
    // Turned on again because an earlier binding to an owned set may have hidden it.
    unlock->gameObject()->SetActive(true);
    unlock->SetId(itemData->photoData ? itemData->photoData->UnlockId : 0, ShowUnlockInfo::All);
}

void CharacterPhotoView::UpdatePhotoInfo() {
    if (!itemData || !itemData->photoData) return;
    const std::string rarity = ShowRarityAndCount();
    SetBuiltIn(photoBgImage.get(), "Image/CharMainRes/xiezhen/" + rarity);
    SetBuiltIn(countBgImage.get(), "Image/CharMainRes/xiezhen/Gallery" + rarity);
}

void CharacterPhotoView::OnClickPhotoBtn() {
    if (!itemData || itemData->IsSelected || !itemData->photoData) return;
    Pages* pages = Pages::Instance();
    const std::string photoId = itemData->photoData->CharacterPhotoId;
    const std::string roleId = itemData->RoleId;
    // The player's own data is asked as well as the record's flag, so a set bought after the
    // record was made opens in the preview instead of being offered again.
    if (itemData->IsOwned || ImagePackGameController::GetUserCharacterPhoto(roleId, photoId)) {
        if (!pages) return;
        pages->Open(LAYERS::PreviewPanel, true, false, {}, [photoId, roleId](engine::Transform* screen) {
            if (auto* view =
                    screen ? screen->gameObject()->GetComponentInChildren<RoleResPreviewView>(true) : nullptr)
                view->SetPhotoResId(photoId, roleId, "");
        });
        return;
    }
    if (ImagePackGameController::GetUserRoleOrTheme(roleId)) {
        if (!pages) return;
        // The purchase screen gets a copy, so the callback depends neither on the cell nor on its
        // current record.
        const CharacterPhoto photo = *itemData;
        pages->Open(LAYERS::ShowRewardView, true, false, {}, [photo](engine::Transform* screen) {
            if (auto* view = screen ? screen->gameObject()->GetComponent<ShowRewardView>() : nullptr)
                view->SetPhotoData(photo, LAYERS::None, 0);
        });
        return;
    }
    if (ToastsManager* toasts = ToastsManager::Instance())
        toasts->Show(LocaleManager::Text("UnlockRoleFirst"), ToastType::Normal, 2.5f);
}

void CharacterPhotoView::BuySuccess(std::string roleId, std::string illustrationId,
                                    RoleResPreviewType previewType) {
    if (previewType != RoleResPreviewType::Photo || !itemData || !itemData->photoData) return;
    if (itemData->RoleId != roleId || itemData->photoData->CharacterPhotoId != illustrationId) return;
    // Both ids have matched by now, so purchases of other sets or other roles leave this cell
    // alone.
    itemData->IsOwned = true;
    if (UnlockView* unlock = unlockDetail.get()) unlock->gameObject()->SetActive(false);
}

}  // namespace game
