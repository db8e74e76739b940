/*
 * Shows one photo set with its price or its open button, sells it for gems or role shards, and
 * plays the reveal. SetPhoto keeps a copy of the photo and works out both prices, which the two
 * buy buttons then use. A purchase runs through CanPurchase, Pay and PayAndRecord, and ends in
 * CompletePurchase or, when it fails, in ResetPurchase. _purchaseInProgress and the copy's IsOwned
 * keep a second payment from starting.
 */
#include "game/Roles/RolePhotoRewardView.h"

#include "game/Core/EventManager.h"
#include "game/Core/PlayerData.h"
#include "game/Core/UserGameDataController.h"
#include "game/Economy/PhotoAnimationManager.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/UnlockDetail.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/PhotoStorePricing.h"
#include "game/Roles/RoleDialogueScene.h"
#include "game/Roles/RoleView.h"
#include "game/Store/QvbPublisher.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/meta/EnumNames.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

// SetPhoto also appends this name to the path of the badge sprite, so a changed name would miss
// its picture. A value outside the enum reads as N.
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
    // SetPhoto calls this too, since it may come before the engine's own call; the flag keeps the
    // listeners from being added twice.
    if (wired_) return;
    wired_ = true;
    if (engine::Button* open = openBtn.get())
        open->onClick().AddListener(engine::Bind<&RolePhotoRewardView::OnOpenBtnClick>(this));
    if (engine::Button* buy = BuyBtn.get())
        buy->onClick().AddListener(engine::Bind<&RolePhotoRewardView::OnBuyBtnClick>(this));
    if (engine::Button* shard = ShardBuyBtn.get())
        shard->onClick().AddListener(engine::Bind<&RolePhotoRewardView::OnShardBuyBtnClick>(this));
}

RoleView* RolePhotoRewardView::Avatar() const {
    if (RoleView* view = roleAvatarView.get()) return view;
    return gameObject()->GetComponentInChildren<RoleView>(true);
}

void RolePhotoRewardView::FadeNumbers(float alpha, float duration) {
    auto fade = [alpha, duration](engine::Graphic* graphic) {
        if (!graphic) return;
        // A fade still running on this graphic is stopped first, or both would write its alpha.
        engine::Tweens::Kill(graphic);
        engine::DOFade(graphic, alpha, duration);
    };
    fade(numberBgIcon.get());
    fade(numberText.get());
    fade(rarityText.get());
}

bool RolePhotoRewardView::ForSale() const {
    return _photo && PhotoStorePricing::SupportsPurchase(_photo->UnlockDetail.get());
}

void RolePhotoRewardView::SetPhoto(const CharacterPhoto& photo, bool isDirectlyAnim, float discount) {
    Start();
    // A copy: setting IsOwned after a purchase changes only this view's photo, not the caller's.
    _photo = photo;
    _purchaseInProgress = false;
    const bool forSale = ForSale();
    _price = PhotoStorePricing::GetGemPrice(&photo, discount);
    // Derived from the gem price, which already includes the discount.
    _shardPrice = PhotoStorePricing::GetShardPrice(_price);
    if (engine::Button* buy = BuyBtn.get()) {
        buy->SetInteractable(true);
        if (auto* rect = dynamic_cast<engine::RectTransform*>(buy->transform())) {
            glm::vec2 at = rect->anchoredPosition();
            // With two buttons this one moves 180 to the left to make room; alone it returns to 0,
            // which matters when the view is reused for another photo.
            at.x = forSale && ShardBuyBtn.get() ? -180.0f : 0.0f;
            rect->SetAnchoredPosition(at);
        }
    }
    if (engine::Button* shard = ShardBuyBtn.get()) {
        shard->SetInteractable(true);
        // Hidden for now; SetPurchaseButtonsVisible shows it again below if the photo is for sale
        // and not owned.
        shard->gameObject()->SetActive(false);
    }

    const RoleOrThemeModel* role = ImagePackGameController::GetRoleOrTheme(photo.RoleId);
    // The stored name is a locale key ("Role.P001.Name"); shown as the other role views show it.
    if (engine::Text* name = nameText.get())
        name->SetText(role && role->NameLangKey ? LocaleManager::Text(*role->NameLangKey) : photo.RoleId);
    if (RoleView* avatar = Avatar()) avatar->SetData(role, "", false, false);

    // A photo without data is shown as rarity N with a count of 0, and it cannot be bought, as
    // CanPurchase refuses it.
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
        // The target may be torn down between the two steps, so it is looked up again after the
        // first await. The photo travels by value, as the caller's reference may be gone by then.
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
        // The direct path shows the reveal alone: buttons and sale marks go, and the return below
        // leaves icons and price text untouched.
        SetPurchaseButtonsVisible(false);
        ShowSaleMarks(false);
        if (engine::Button* open = openBtn.get()) open->gameObject()->SetActive(false);
        OnOpenBtnClick();
        return;
    }

    const UnlockDetail* detail = photo.UnlockDetail.get();
    if (engine::Image* icon = iconImage.get()) {
        if (forSale)
            icon->SetSprite(LocalResController::GetRewardSprite(
                PrizeType::CURRENCY, std::string(engine::EnumName(CURRENCY::GEM)), _price));
        else
            icon->SetSprite(detail ? detail->Sprite : nullptr);
    }
    if (forSale && ShardBuyBtn.get()) {
        if (engine::Image* icon = shardIconImage.get())
            icon->SetSprite(LocalResController::GetRewardSprite(PrizeType::ROLESHARDS, "", 0));
        if (engine::Text* text = shardPriceText.get()) text->SetText(std::to_string(_shardPrice));
    }
    if (engine::Text* text = priceText.get()) {
        std::string price;
        // The order of the cases matters: VIP comes before the sale price, so a VIP rule shows its
        // localised description even if it could be bought. A photo that is not for sale shows its
        // description as stored, and one without a rule shows nothing.
        if (!detail)
            price.clear();
        else if (detail->UnlockType == UnlockType::VIP)
            price = LocaleManager::Text(detail->UnlockSimpleDesc.value_or(""));
        else if (forSale)
            price = std::to_string(_price);
        else
            price = detail->UnlockSimpleDesc.value_or("");
        text->SetText(price);
    }
    // An owned photo is not on sale: no discount badge and no full price beside the open button.
    const bool discounted = forSale && discount > 0 && !photo.IsOwned;
    ShowSaleMarks(discounted);
    if (engine::Text* original = originalPriceText.get(); original && discounted)
        original->SetText(std::to_string(PhotoStorePricing::GetGemPrice(&photo, 0)));
    // The discount counts tenths of the price, so 3 reads 30%.
    if (discounted)
        if (engine::Text* text = discountText.get()) text->SetText(fmt::format("{0}%", discount * 10.0f));
    SetPurchaseButtonsVisible(!photo.IsOwned);
    if (engine::Button* open = openBtn.get()) open->gameObject()->SetActive(photo.IsOwned);
}

void RolePhotoRewardView::ShowSaleMarks(bool visible) {
    if (engine::GameObject* mark = discountObj.get()) mark->SetActive(visible);
    if (engine::Text* original = originalPriceText.get()) original->gameObject()->SetActive(visible);
}

void RolePhotoRewardView::SetPurchaseButtonsVisible(bool visible) {
    if (engine::Button* buy = BuyBtn.get()) buy->gameObject()->SetActive(visible);
    // The shard button also needs a purchasable rule; the gem button stays for other photos, where
    // a press shows the VIP text or is turned away by CanPurchase.
    if (engine::Button* shard = ShardBuyBtn.get()) shard->gameObject()->SetActive(visible && ForSale());
}

bool RolePhotoRewardView::CanPurchase() {
    if (_purchaseInProgress || !_photo || !ForSale() || !_photo->photoData) return false;
    // The player's own data is asked as well as the copy, because the photo may have been gained
    // since SetPhoto. In that case the view switches to the open button, so this check changes
    // what is shown.
    if (_photo->IsOwned ||
        ImagePackGameController::GetUserCharacterPhoto(_photo->RoleId, _photo->photoData->CharacterPhotoId)) {
        SetPurchaseButtonsVisible(false);
        ShowSaleMarks(false);
        if (engine::Button* open = openBtn.get()) open->gameObject()->SetActive(true);
        return false;
    }
    if (ImagePackGameController::GetUserRoleOrTheme(_photo->RoleId)) return true;
    ToastsManager::ShowWarning(LocaleManager::Text("UnlockRoleFirst"));
    return false;
}

void RolePhotoRewardView::BeginPurchase() {
    // Success does not reset this: it stays true until the next SetPhoto, while a failed payment
    // goes through ResetPurchase.
    _purchaseInProgress = true;
    if (engine::Button* buy = BuyBtn.get()) buy->SetInteractable(false);
    if (engine::Button* shard = ShardBuyBtn.get()) shard->SetInteractable(false);
}

void RolePhotoRewardView::ResetPurchase() {
    _purchaseInProgress = false;
    if (engine::Button* buy = BuyBtn.get()) buy->SetInteractable(true);
    if (engine::Button* shard = ShardBuyBtn.get()) shard->SetInteractable(true);
}

// Paid means the spend and the record both went through; Refused means the spend was not accepted;
// NotRecorded means it was accepted but the claim did not commit.
RolePhotoRewardView::PaymentResult RolePhotoRewardView::PayAndRecord(const CharacterPhoto& photo,
                                                                     bool withShards, int price) {
    if (!photo.photoData) return PaymentResult::Refused;
    // A short shard pool is answered by the spend itself (its toast), outside any claim.
    if (withShards && UserAssetsController::GetUserAssetsRoleShardsDatas("").shardsCount < price) {
        UserAssetsController::UseUserAssetsRoleShardsDatas(price, ShardsProductType::CharacterIllustration,
                                                           "");
        return PaymentResult::Refused;
    }
    bool spent = false;
    bool recorded = false;
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        auto answer = [&spent](bool ok) { spent = ok; };
        if (withShards)
            UserAssetsController::UseUserAssetsRoleShardsDatas(
                price, ShardsProductType::CharacterIllustration, "", answer);
        else
            UserAssetsController::UseUserAssetsCurrencyDatas(CURRENCY::GEM, price, UseRewardWay::NONE,
                                                             answer);
        // The answer callback has to run before the spend returns, because spent is read right
        // here. Throwing leaves the claim before the photo is added.
        if (!spent) throw std::runtime_error("the payment for the photo was refused");
        // Adding the photo inside the same claim ties it to the payment: if the save fails, the
        // throw below stops the commit.
        recorded = ImagePackGameController::AddCharacterPhoto(photo.RoleId, photo.photoData->CharacterPhotoId,
                                                              0, true);
        if (!recorded)
            throw std::runtime_error("the photo " + photo.RoleId + "-" + photo.photoData->CharacterPhotoId +
                                     " could not be saved");
    });
    if (committed) return PaymentResult::Paid;
    return spent ? PaymentResult::NotRecorded : PaymentResult::Refused;
}

void RolePhotoRewardView::Pay(bool withShards) {
    BeginPurchase();
    const int price = withShards ? _shardPrice : _price;
    const PaymentResult result = PayAndRecord(*_photo, withShards, price);
    if (result == PaymentResult::Paid) {
        CompletePurchase(withShards ? "role_shard" : "diamond", price);
        return;
    }
    ResetPurchase();
    if (result == PaymentResult::NotRecorded) {
        engine::Debug::LogError("[RolePhotoRewardView] The purchase of " + _photo->RoleId + "-" +
                                _photo->photoData->CharacterPhotoId + " failed; nothing was spent");
        ToastsManager::ShowWarning(LocaleManager::Text("PurchaseFailed"));
    } else if (!withShards) {
        // A refused shard payment gets no toast here, since the spend in PayAndRecord answers a
        // short pool with its own.
        ToastsManager::ShowWarning(LocaleManager::Text("Not_enough_diamonds"));
    }
}

void RolePhotoRewardView::OnBuyBtnClick() {
    // A VIP photo is not paid for here: the press only shows the rule's description and returns
    // before any purchase check.
    if (_photo && _photo->UnlockDetail && _photo->UnlockDetail->UnlockType == UnlockType::VIP) {
        ToastsManager::ShowSuccess(LocaleManager::Text(_photo->UnlockDetail->UnlockSimpleDesc.value_or("")));
        return;
    }
    if (!CanPurchase()) return;
    // Checked before the claim opens, so a short balance starts no claim. A balance equal to the
    // price passes: 100 gems are enough for a price of 100.
    if (UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM) < _price) {
        ToastsManager::ShowWarning(LocaleManager::Text("Not_enough_diamonds"));
        return;
    }
    Pay(false);
}

void RolePhotoRewardView::OnShardBuyBtnClick() {
    // No balance check here; PayAndRecord makes it for shards.
    if (!CanPurchase()) return;
    Pay(true);
}

void RolePhotoRewardView::CompletePurchase(const std::string& currency, int price) {
    // The photo is marked owned before the report and the event, so listeners find the purchase
    // already done in this view, and CanPurchase refuses another.
    _photo->IsOwned = true;
    SetPurchaseButtonsVisible(false);
    ShowSaleMarks(false);
    if (engine::Button* open = openBtn.get()) open->gameObject()->SetActive(true);
    ReportPhotoPurchase(currency, price);
    if (ToastsManager* toasts = ToastsManager::Instance())
        toasts->Show("Buy Success!", ToastType::Normal, 2.5f);
    EventManager::BuyCharacterPhotoSuccess(_photo->RoleId, _photo->photoData->CharacterPhotoId,
                                           RoleResPreviewType::Photo);
}

void RolePhotoRewardView::ReportPhotoPurchase(const std::string& currency, int price) {
    engine::json::Json data = engine::json::Json::object();
    // user_id is written as null when there is no player id, so the event keeps the same five
    // fields.
    std::shared_ptr<PlayerData> player = UserGameDataController::GetUserData();
    if (player && player->Id)
        data["user_id"] = *player->Id;
    else
        data["user_id"] = nullptr;
    data["photo_id"] = _photo->photoData->CharacterPhotoId;
    data["role_id"] = _photo->RoleId;
    data["currency"] = currency;
    data["price"] = price;
    QvbPublisher::PublishEvent(QvbIds::PhotoPurchase, data);
}

void RolePhotoRewardView::OnOpenBtnClick() {
    // The numbers fade even when no reveal component is set; without one the method stops after
    // that.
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
