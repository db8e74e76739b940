#include "game/Roles/RolePhotoRewardView.h"

#include "game/Economy/PhotoAnimationManager.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Roles/RoleView.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

namespace game {

const char* RolePhotoRewardView::RarityName(Rarity rarity) {
    switch (rarity) {
        case Rarity::N:
            return "N";
        case Rarity::R:
            return "R";
        case Rarity::SR:
            return "SR";
        case Rarity::SSR:
            return "SSR";
        case Rarity::UR:
            return "UR";
    }
    return "N";
}

void RolePhotoRewardView::Start() {
    if (wired_) return;
    wired_ = true;
    if (engine::Button* open = openBtn.get())
        open->onClick().AddListener(engine::Bind<&RolePhotoRewardView::OnOpenBtnClick>(this));
}

RoleView* RolePhotoRewardView::Avatar() const {
    if (RoleView* view = roleAvatarView.get()) return view;
    return gameObject()->GetComponentInChildren<RoleView>(true);
}

void RolePhotoRewardView::FadeNumbers(float alpha, float duration) {
    auto fade = [alpha, duration](engine::Graphic* graphic) {
        if (!graphic) return;
        engine::Tweens::Kill(graphic);
        engine::DOFade(graphic, alpha, duration);
    };
    fade(numberBgIcon.get());
    fade(numberText.get());
    fade(rarityText.get());
}

void RolePhotoRewardView::SetPhoto(const CharacterPhoto& photo, bool isDirectlyAnim, float /*discount*/) {
    Start();
    _photo = photo;
    _purchaseInProgress = false;
    if (engine::Button* buy = BuyBtn.get()) buy->SetInteractable(true);
    if (engine::Button* shard = ShardBuyBtn.get()) {
        shard->SetInteractable(true);
        shard->gameObject()->SetActive(false);
    }

    const RoleOrThemeModel* role = ImagePackGameController::GetRoleOrTheme(photo.RoleId);
    if (engine::Text* name = nameText.get())
        name->SetText(role && role->NameLangKey ? *role->NameLangKey : photo.RoleId);
    if (RoleView* avatar = Avatar()) avatar->SetData(role, "", false, false);

    const Rarity rarity = photo.photoData ? photo.photoData->CharacterPhotoRarity : Rarity::N;
    if (engine::Text* count = numberText.get())
        count->SetText(std::to_string(photo.photoData ? photo.photoData->CharacterPhotoChildren.size() : 0));
    if (engine::Text* text = rarityText.get()) text->SetText(RarityName(rarity));
    if (engine::Image* badge = numberBgIcon.get()) {
        const std::string path = std::string("Image/CharMainRes/xiezhen/Gallery") + RarityName(rarity);
        if (engine::SpriteLibrary::Has(path)) badge->SetSprite(engine::SpriteLibrary::GetShared(path));
    }

    // The reveal is prepared in order: the rarity skin first, then the picture over it.
    if (PhotoAnimationManager* reveal = photoAnimationManager.get()) {
        engine::Ref<PhotoAnimationManager> ref(reveal);
        [](engine::Ref<PhotoAnimationManager> target, Rarity r, CharacterPhoto p) -> engine::Task<void> {
            if (PhotoAnimationManager* m = target.get()) {
                auto skin = m->InitRarity(r);
                co_await skin;
            }
            if (PhotoAnimationManager* m = target.get()) {
                auto picture = m->SetDataAsync(std::move(p));
                co_await picture;
            }
        }(ref, rarity, photo)
                                                                                         .Forget();
    }

    if (isDirectlyAnim) {
        SetPurchaseButtonsVisible(false);
        if (engine::Text* original = originalPriceText.get()) original->gameObject()->SetActive(false);
        if (engine::GameObject* mark = discountObj.get()) mark->SetActive(false);
        if (engine::Button* open = openBtn.get()) open->gameObject()->SetActive(false);
        OnOpenBtnClick();
        return;
    }
    // Prices and the purchase belong to the photo store's pricing; an owned photo only opens.
    if (engine::Text* original = originalPriceText.get()) original->gameObject()->SetActive(false);
    if (engine::GameObject* mark = discountObj.get()) mark->SetActive(false);
    SetPurchaseButtonsVisible(!photo.IsOwned);
    if (engine::Button* open = openBtn.get()) open->gameObject()->SetActive(photo.IsOwned);
}

void RolePhotoRewardView::SetPurchaseButtonsVisible(bool visible) {
    if (engine::Button* buy = BuyBtn.get()) buy->gameObject()->SetActive(visible);
    if (engine::Button* shard = ShardBuyBtn.get()) shard->gameObject()->SetActive(false);
}

void RolePhotoRewardView::OnOpenBtnClick() {
    FadeNumbers(0, 0.6f);
    PhotoAnimationManager* reveal = photoAnimationManager.get();
    if (!reveal) return;
    reveal
        ->SetOpened(true,
                    [](bool opened, int index) {
                        engine::Debug::Log("isOpened: " + std::string(opened ? "True" : "False") +
                                           ", animName: " + std::to_string(index));
                    })
        .Forget();
}

}  // namespace game
