/*
 * Shows one illustration of a role as an entry: picture with lock tint, unlock conditions,
 * promotion badge, rarity frame and selected mark, drawn from the shared itemData record. SetData
 * stores the record and redraws everything; later changes arrive through events subscribed to
 * while the entry is enabled. The picture loads asynchronously, and loadVersion_ decides whether a
 * finished load may still be shown. A purchase event or a shard claim ends in MarkOwned, while a
 * click selects an owned illustration, opens the reward screen for an unowned one, or shows a
 * toast if the role itself is not owned.
 */
#include "game/Roles/CharacterIllustrationView.h"

#include "game/Core/AddressableAssetHelper.h"
#include "game/Core/EventManager.h"
#include "game/Economy/ShowRewardView.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/RoleDialogueScene.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/async/Async.h"
#include "engine/content/AssetReference.h"
#include "engine/core/GameObject.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"

namespace game {

namespace {

// A path the library does not have leaves the image's present sprite in place.
void SetBuiltIn(engine::Image* image, const std::string& path) {
    if (image && engine::SpriteLibrary::Has(path)) image->SetSprite(engine::SpriteLibrary::GetShared(path));
}

}  // namespace

void CharacterIllustrationView::Start() {
    // SetData calls this too, so the flag keeps the click listener from being added twice and one
    // tap from running the handler twice.
    if (started_) return;
    started_ = true;
    if (engine::Button* button = btnIllustration.get())
        button->onClick().AddListener(engine::Bind<&CharacterIllustrationView::OnClickIllustrationBtn>(this));
}

void CharacterIllustrationView::OnEnable() {
    engine::Transform* t = transform();
    // A scale tween left from an earlier enabling would go on writing over the zero set next.
    engine::Tweens::Kill(t);
    t->SetLocalScale(glm::vec3(0));
    if (!subscribed_) {
        EventManager::OnBuyCharacterIllustrationSuccess.Subscribe(
            engine::Bind<&CharacterIllustrationView::BuySuccess>(this));
        // UpdateIsSelected is overloaded; the cast picks the version taking two ids. OnDisable has
        // to bind the same one to undo this subscription.
        EventManager::OnChangeCharacterIllustration.Subscribe(
            engine::Bind<static_cast<void (CharacterIllustrationView::*)(std::string, std::string)>(
                &CharacterIllustrationView::UpdateIsSelected)>(this));
        subscribed_ = true;
    }
    // OnDisable drops the sprite, so an entry that already has its data loads it again here. On a
    // first enabling before SetData there is nothing to load yet.
    if (itemData) UpdateIllustrationImage();
    engine::DOScale(t, 1.0f, 1.0f).SetEase(engine::Ease::OutBack);
}

void CharacterIllustrationView::OnDisable() {
    if (subscribed_) {
        EventManager::OnBuyCharacterIllustrationSuccess.Unsubscribe(
            engine::Bind<&CharacterIllustrationView::BuySuccess>(this));
        EventManager::OnChangeCharacterIllustration.Unsubscribe(
            engine::Bind<static_cast<void (CharacterIllustrationView::*)(std::string, std::string)>(
                &CharacterIllustrationView::UpdateIsSelected)>(this));
        subscribed_ = false;
    }
    // Outdates a load still in flight, which would otherwise put its sprite back after the release
    // below.
    ++loadVersion_;
    AddressableAssetHelper::ReleaseAll(this);
    if (engine::Image* image = illustrationImage.get()) image->SetSprite(nullptr);
    // If this were kept, the next load of the same picture would count as already shown and leave
    // the image blank.
    _lastSetSprite.reset();
}

void CharacterIllustrationView::OnDestroy() {
    ++loadVersion_;
}

void CharacterIllustrationView::SetData(std::shared_ptr<CharacterIllustrationItemData> data) {
    if (!data) return;
    // The click listener is in place from here on, even if the engine has not started the
    // component yet.
    Start();
    itemData = std::move(data);
    gameObject()->SetName("IPGHV_" +
                          (itemData->illustrationData ? itemData->illustrationData->RoleIllustrationId : ""));
    UpdateUI();
}

void CharacterIllustrationView::UpdateUI() {
    // Must run before the promotion step: it shows the badge for an unowned entry and hides it for
    // an owned one, and UpdatePromotionDetail then refines only the unowned case.
    InitView();
    UpdateUnlockDetail();
    UpdateIllustrationImage();
    UpdatePromotionDetail();
    UpdateRarity();
    UpdateIsSelected();
}

void CharacterIllustrationView::InitView() {
    if (engine::Image* mark = SelectedImage.get()) mark->gameObject()->SetActive(false);
    if (engine::Image* badge = promotionImage.get())
        badge->gameObject()->SetActive(itemData && !itemData->IsOwned);
}

void CharacterIllustrationView::UpdateUnlockDetail() {
    game::UnlockView* unlock = unlockDetail.get();
    if (!unlock) return;
    if (!itemData || itemData->IsOwned || !itemData->illustrationData) {
        unlock->gameObject()->SetActive(false);
        return;
    }
    unlock->gameObject()->SetActive(true);
    const std::string roleId = itemData->RoleId;
    const std::string id = itemData->illustrationData->RoleIllustrationId;
    engine::Ref<CharacterIllustrationView> self(this);
    // A role-shard rule buys the illustration in the spend's claim; the entry turns owned once the
    // claim has kept it.
    unlock->SetShardGrant([roleId, id, self] {
        if (!ImagePackGameController::AddCharacterIllustration(roleId, id, 0, true)) return false;
        [](engine::Ref<CharacterIllustrationView> view, std::string role,
           std::string ill) -> engine::Task<void> {
            auto frame = engine::NextFrame();
            co_await frame;
            CharacterIllustrationView* v = view.get();
            // Ownership is read again a frame later, so an illustration that is no longer there
            // leaves the entry locked. The view may also have gone in that frame.
            if (v && ImagePackGameController::GetUserCharacterIllustration(role, ill)) v->MarkOwned();
        }(self, roleId, id)
                                   .Forget();
        return true;
    });
    unlock->SetId(itemData->illustrationData->UnlockId, ShowUnlockInfo::All);
}

// Reads the ownership last drawn, not the record, so callers set _lastOwnedState first. While it
// has no value the picture is tinted as locked.
void CharacterIllustrationView::ApplyTint() {
    if (engine::Image* image = illustrationImage.get())
        image->SetColor(_lastOwnedState.value_or(false) ? _ownedColor : _lockDimColor);
}

void CharacterIllustrationView::UpdateIllustrationImage() {
    engine::Image* image = illustrationImage.get();
    if (!image || !itemData) return;
    const std::string target =
        itemData->illustrationData ? itemData->illustrationData->RoleIllustrationIcon : "";
    const bool owned = itemData->IsOwned;
    if (target.empty()) {
        // No new version is taken on this path. A load in flight is still dropped, because its key
        // no longer matches the empty icon.
        AddressableAssetHelper::Release(this, IconSlot);
        // An unset _lastOwnedState differs from both true and false, so the first pass goes
        // through.
        if (_lastSetSprite || _lastOwnedState != owned) {
            image->SetSprite(nullptr);
            _lastSetSprite.reset();
            _lastOwnedState = owned;
            ApplyTint();
        }
        return;
    }
    // Only the latest request may draw. If two calls take versions 4 and 5, the load holding 4
    // finds 5 on the view and gives up, whichever finishes first.
    const int version = ++loadVersion_;
    engine::Ref<CharacterIllustrationView> self(this);
    // The values are passed as parameters, which the coroutine keeps in its own frame; captures
    // would die with this temporary lambda at the first suspension.
    [](engine::Ref<CharacterIllustrationView> view, std::string key, bool ownedAtStart,
       int v) -> engine::Task<void> {
        const engine::AssetReference reference(key);
        auto load = AddressableAssetHelper::LoadAssetReferenceSprite(&reference, view.get(), IconSlot);
        std::shared_ptr<engine::Sprite> sprite = co_await load;
        CharacterIllustrationView* live = view.get();
        // During the wait the view may have been destroyed, disabled, given other data or asked
        // for a newer load; in these cases the result is dropped.
        if (!live || live->loadVersion_ != v || !live->isActiveAndEnabled() || !live->itemData ||
            !live->itemData->illustrationData ||
            live->itemData->illustrationData->RoleIllustrationIcon != key)
            co_return;
        // Both must match to skip. After MarkOwned the sprite is usually the same, but the state
        // goes from false to true, so the tint is still renewed.
        if (sprite == live->_lastSetSprite && live->_lastOwnedState == ownedAtStart) co_return;
        if (engine::Image* shown = live->illustrationImage.get()) shown->SetSprite(sprite);
        live->_lastSetSprite = sprite;
        live->_lastOwnedState = ownedAtStart;
        live->ApplyTint();
    }(self, target, owned, version)
                     .Forget();
}

void CharacterIllustrationView::UpdatePromotionDetail() {
    engine::Image* badge = promotionImage.get();
    // An owned entry leaves here with the badge hidden by InitView.
    if (!badge || !itemData || itemData->IsOwned || !itemData->illustrationData) return;
    switch (itemData->illustrationData->PromotionType) {
        case PromotionType::Limited:
            badge->gameObject()->SetActive(true);
            SetBuiltIn(badge, "Image/Role/Limited");
            break;
        case PromotionType::Hot:
            badge->gameObject()->SetActive(true);
            SetBuiltIn(badge, "Image/Role/Hot");
            break;
        case PromotionType::None:
            badge->gameObject()->SetActive(false);
            break;
    }
    // Follows the sprite change, so the badge takes the size of the picture just set.
    badge->SetNativeSize();
}

void CharacterIllustrationView::UpdateRarity() {
    // BGImage1 is optional, as SetBuiltIn accepts null; the other two are required. For a rarity
    // named SSR the paths end in SSR1 and SSR2 for the backgrounds and SSR3 for the border.
    if (!BGImage.get() || !BorderImage.get() || !itemData || !itemData->illustrationData) return;
    const std::string name(engine::json::EnumName(itemData->illustrationData->RoleIllustrationRarity));
    SetBuiltIn(BGImage.get(), "Image/CharMainRes/lihui/" + name + "1");
    SetBuiltIn(BGImage1.get(), "Image/CharMainRes/lihui/" + name + "2");
    SetBuiltIn(BorderImage.get(), "Image/CharMainRes/lihui/" + name + "3");
}

void CharacterIllustrationView::UpdateIsSelected() {
    if (engine::Image* mark = SelectedImage.get())
        mark->gameObject()->SetActive(itemData && itemData->IsSelected);
}

// Entries of other roles ignore the event. Within the role, the entry with the chosen id gains the
// mark and the others lose theirs, so the old choice needs no event of its own.
void CharacterIllustrationView::UpdateIsSelected(std::string roleId, std::string illustrationId) {
    if (!SelectedImage.get() || !itemData || itemData->RoleId != roleId || !itemData->illustrationData)
        return;
    const bool selected = itemData->illustrationData->RoleIllustrationId == illustrationId;
    if (selected && itemData->IsSelected) return;
    itemData->IsSelected = selected;
    UpdateIsSelected();
}

void CharacterIllustrationView::OnClickIllustrationBtn() {
    if (!itemData || itemData->IsSelected || !itemData->illustrationData) return;
    const std::string roleId = itemData->RoleId;
    const std::string id = itemData->illustrationData->RoleIllustrationId;
    // The record can lag behind the stored ownership, so the entry counts as locked only when both
    // say so.
    if (!itemData->IsOwned && !ImagePackGameController::GetUserCharacterIllustration(roleId, id)) {
        if (ImagePackGameController::GetUserRoleOrTheme(roleId)) {
            Pages* pages = Pages::Instance();
            if (!pages) return;
            // Copied so that the callback does not depend on this entry or its record when the
            // screen opens.
            const CharacterIllustrationItem illustration = *itemData->illustrationData;
            pages->Open(
                LAYERS::ShowRewardView, true, false, {}, [roleId, illustration](engine::Transform* screen) {
                    if (auto* view = screen ? screen->gameObject()->GetComponent<ShowRewardView>() : nullptr)
                        view->SetIllustrateData(roleId, illustration, LAYERS::None);
                });
            return;
        }
        if (ToastsManager* toasts = ToastsManager::Instance())
            toasts->Show(LocaleManager::Text("UnlockRoleFirst"), ToastType::Normal, 2.5f);
        return;
    }
    // Announced only once kept: an unsaved choice would move the mark and the background for this run
    // and be gone at the next start.
    if (!ImagePackGameController::UpdateUserRoleOrThemeCharacterIllustrationId(roleId, id)) {
        engine::Debug::LogError("[CharacterIllustrationView] the choice of illustration " + id +
                                " for role " + roleId + " was not saved; the shown one stays");
        return;
    }
    // The mark is not touched here; it moves in the two-id UpdateIsSelected, the same way for this
    // entry as for the one losing it.
    EventManager::ChangeCharacterIllustration(roleId, id);
}

void CharacterIllustrationView::MarkOwned() {
    if (!itemData) return;
    // Set first, since the picture update below reads it to choose the tint.
    itemData->IsOwned = true;
    if (game::UnlockView* unlock = unlockDetail.get()) unlock->gameObject()->SetActive(false);
    UpdateIllustrationImage();
    if (engine::Image* badge = promotionImage.get()) badge->gameObject()->SetActive(false);
}

void CharacterIllustrationView::BuySuccess(std::string roleId, std::string illustrationId,
                                           RoleResPreviewType previewType) {
    if (previewType != RoleResPreviewType::Illusion || !itemData || !itemData->illustrationData) return;
    // The role and the illustration must both match, as the event also reaches entries that were
    // not bought.
    if (itemData->RoleId != roleId || itemData->illustrationData->RoleIllustrationId != illustrationId)
        return;
    MarkOwned();
}

}  // namespace game
