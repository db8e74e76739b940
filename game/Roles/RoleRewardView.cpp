/*
 * Presents one role or one role illustration as a large card and sells the illustration. SetId and
 * SetIllustration store what to show and both end in UpdateUIIfReady, which starts an asynchronous
 * cover load and fills the texts, skin and lock objects at once. A cancellation token ends a cover
 * load that has been replaced, and entryVersion_ does the same for the slide-in animation. A buy
 * click goes through PayAndRecord, which spends and records inside one journal claim, and its
 * result decides whether the lock objects go away or the button comes back.
 */
#include "game/Roles/RoleRewardView.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Core/AddressableAssetHelper.h"
#include "game/Core/EventManager.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/UnlockDetail.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/RoleAddressableManager.h"
#include "game/Roles/RolePhotoRewardView.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/async/Async.h"
#include "engine/content/AssetReference.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/render/Screen.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

#include <stdexcept>

namespace game {

namespace {

// A path the sprite library does not have leaves the image with the sprite it already shows.
void SetBuiltInSprite(engine::Image* image, const char* path) {
    if (!image || !path) return;
    if (engine::SpriteLibrary::Has(path)) image->SetSprite(engine::SpriteLibrary::GetShared(path));
}

// Gives null for a missing image as well as for a transform that is not a RectTransform, so
// callers need a single check.
engine::RectTransform* RectOf(engine::Image* image) {
    return image ? dynamic_cast<engine::RectTransform*>(image->transform()) : nullptr;
}

}  // namespace

// Maps a rarity and a part from 1 to 3 onto a sprite path: 1 is the left background, 2 the right
// one, 3 the name plate. SR with part 2 reads kSR[1] and gives "Image/Box/BoxSR2". Other parts and
// rarities without a box, such as N, give nullptr, which UpdateCoverBackground takes as "no skin".
const char* RoleRewardView::BoxSprite(Rarity rarity, int part) {
    static const char* const kR[] = {"Image/Box/BoxR1", "Image/Box/BoxR2", "Image/Box/BoxR3"};
    static const char* const kSR[] = {"Image/Box/BoxSR1", "Image/Box/BoxSR2", "Image/Box/BoxSR3"};
    static const char* const kSSR[] = {"Image/Box/BoxSSR1", "Image/Box/BoxSSR2", "Image/Box/BoxSSR3"};
    if (part < 1 || part > 3) return nullptr;
    switch (rarity) {
        case Rarity::R:
            return kR[part - 1];
        case Rarity::SR:
            return kSR[part - 1];
        case Rarity::SSR:
            return kSSR[part - 1];
        default:
            return nullptr;
    }
}

// SetId and SetIllustration also call this directly, because a card can be filled before the
// engine starts it. wired_ makes the later call do nothing; a second listener would run
// OnBuyBtnClick twice per click.
void RoleRewardView::Start() {
    if (wired_) return;
    wired_ = true;
    if (engine::Button* buy = BuyBtn.get())
        buy->onClick().AddListener(engine::Bind<&RoleRewardView::OnBuyBtnClick>(this));
}

// Drops all that belongs to the current presentation, so SetId or SetIllustration has to be called
// again before the card has content.
void RoleRewardView::OnDisable() {
    roleData_ = nullptr;
    illustration_.reset();
    roleId_.clear();
    // A PlayEntry still waiting in a delay compares its own version with this one and skips its
    // remaining steps.
    ++entryVersion_;
    AddressableAssetHelper::ReleaseAll(this);
    if (_cts) _cts->Cancel();
    // The images let go of the sprites whose assets were just released.
    for (engine::Image* image : {imageCover.get(), imageCover1.get(), imageCoverMask.get()})
        if (image) image->SetSprite(nullptr);
}

void RoleRewardView::OnDestroy() {
    if (engine::Button* buy = BuyBtn.get()) buy->onClick().RemoveAllListeners();
    roleData_ = nullptr;
    illustration_.reset();
    roleId_.clear();
    AddressableAssetHelper::ReleaseAll(this);
    if (_cts) _cts->Cancel();
    _cts.reset();
}

// Presents a role without a price. The fields must be set before UpdateUIIfReady, since both it
// and UpdateCover choose their branch from _type and illustration_.
void RoleRewardView::SetId(const std::string& roleId) {
    Start();
    roleId_ = roleId;
    _type = RoleResPreviewType::ImagePack;
    roleData_ = ImagePackGameController::GetRoleOrTheme(roleId);
    // A role shows no illustration, whatever an earlier presentation left.
    illustration_.reset();
    for (engine::Image* image : {imageCover.get(), imageCoverMask.get()})
        if (image) image->transform()->SetLocalScale(glm::vec3(1.5f));
    UpdateUIIfReady();
}

// Presents an illustration with its unlock rule. The item is copied into illustration_, so the
// caller's object need not outlive the call.
void RoleRewardView::SetIllustration(const std::string& roleId,
                                     const CharacterIllustrationItem& illustration) {
    Start();
    roleId_ = roleId;
    _type = RoleResPreviewType::Illusion;
    roleData_ = ImagePackGameController::GetRoleOrTheme(roleId);
    illustration_ = illustration;
    _unlockDetail = GameCommonController::GetUnlockDetail(illustration.UnlockId);
    // A paid purchase leaves paying_ true; without this reset the next illustration could not be
    // bought.
    paying_ = false;
    for (engine::Image* image : {imageCover.get(), imageCoverMask.get()})
        if (image) image->transform()->SetLocalScale(glm::vec3(1.2f));
    UpdateUIIfReady();
}

// The plate, both lock texts and the buy button change together here, and each of them may be
// absent. The veil is separate: UpdateCover, UpdateUIIfReady and OnBuyBtnClick handle it.
void RoleRewardView::ShowLockObjects(bool show) {
    if (engine::GameObject* plate = lockPlate.get()) plate->SetActive(show);
    if (engine::Text* text = LockText.get()) text->gameObject()->SetActive(show);
    if (engine::Text* text = UnLockText.get()) text->gameObject()->SetActive(show);
    if (engine::Button* buy = BuyBtn.get()) buy->gameObject()->SetActive(show);
}

// Cancels the previous cover load and releases its slot before starting a new one, so a slow older
// load cannot put its picture over the newer presentation. The rest runs without waiting for the
// cover.
void RoleRewardView::UpdateUIIfReady() {
    if (_cts) _cts->Cancel();
    _cts = std::make_shared<engine::CancellationTokenSource>();
    AddressableAssetHelper::Release(this, CoverSlot);
    engine::Ref<RoleRewardView> self(this);
    // The lambda captures nothing and takes the view and token as parameters: parameters are
    // copied into the coroutine frame, while captures would die with the temporary lambda at the
    // end of this statement. Cancellation is an expected end and is not logged.
    [](engine::Ref<RoleRewardView> view, engine::CancellationToken token) -> engine::Task<void> {
        try {
            if (RoleRewardView* v = view.get()) {
                auto cover = v->UpdateCover(token);
                co_await cover;
            }
        } catch (const engine::OperationCanceledException&) {
        } catch (...) {
            engine::Debug::LogError("[RoleRewardView] The cover could not be shown: " +
                                    engine::DescribeException(std::current_exception()));
        }
    }(self, _cts->Token())
                                                                                 .Forget();

    // Without a role record or a name key the raw role id is shown.
    if (engine::Text* name = NameLangKey.get())
        name->SetText(roleData_ && roleData_->NameLangKey ? LocaleManager::Text(*roleData_->NameLangKey)
                                                          : roleId_);
    // A first setting from the presentation kind alone; ShowLockObjects below has the final say,
    // as it also knows about ownership.
    if (engine::Button* buy = BuyBtn.get()) buy->gameObject()->SetActive(illustration_.has_value());
    if (illustration_) {
        // An illustration the player already holds (a reward claim presents one) is not sold again.
        const bool owned = ImagePackGameController::GetUserCharacterIllustration(
                               roleId_, illustration_->RoleIllustrationId) != nullptr;
        // UpdateCover turns the veil on for an illustration without asking who owns it, so the
        // ownership check here is what turns it off.
        if (_type == RoleResPreviewType::Illusion)
            UpdateCoverBackground(illustration_->RoleIllustrationRarity);
        UpdateBuyBtnText();
        ShowLockObjects(!owned);
        if (owned)
            if (engine::Image* veil = imageCoverMask.get()) veil->gameObject()->SetActive(false);
    } else {
        // An unknown role counts as rarity N, which has no box sprites, so the backgrounds stay as
        // they are.
        UpdateCoverBackground(roleData_ ? roleData_->Rarity : Rarity::N);
        ShowLockObjects(false);
    }
}

// Swaps the three skin sprites as a set. Both side backgrounds must exist, while a missing name
// plate is tolerated by SetBuiltInSprite.
void RoleRewardView::UpdateCoverBackground(Rarity rarity) {
    if (!RoleLeftBg.get() || !RoleRightBg.get()) return;
    if (!BoxSprite(rarity, 1)) return;  // other rarities keep what was shown
    SetBuiltInSprite(RoleLeftBg.get(), BoxSprite(rarity, 1));
    SetBuiltInSprite(RoleRightBg.get(), BoxSprite(rarity, 2));
    SetBuiltInSprite(NameBg.get(), BoxSprite(rarity, 3));
}

void RoleRewardView::UpdateRarityText(Rarity rarity) {
    if (engine::Text* text = RarityLangKey.get())
        text->SetText(LocaleManager::Text(RolePhotoRewardView::RarityName(rarity)));
}

// Fills the price, the unlock condition and the price icon from _unlockDetail. With no rule the
// two texts become empty, and the icon keeps its sprite when the rule brings none.
void RoleRewardView::UpdateBuyBtnText() {
    engine::Text* price = BuyBtnText.get();
    if (!price) return;
    const UnlockDetail* rule = _unlockDetail.get();
    price->SetText(rule ? std::to_string(rule->Value) : std::string());
    if (engine::Text* text = UnLockText.get())
        text->SetText(rule && rule->UnlockDesc ? LocaleManager::Text(*rule->UnlockDesc) : std::string());
    if (engine::Image* icon = iconImage.get())
        if (rule && rule->Sprite) icon->SetSprite(rule->Sprite);
}

// Loads the portrait in one of two ways: as a content sprite when GetISB() is true, otherwise as
// media from the role's cover URL through the image frames. The rarity label is written only on
// the sprite path. The view can be destroyed during an await, so after each load it is reached
// again through self, not through this.
engine::Task<void> RoleRewardView::UpdateCover(engine::CancellationToken token) {
    const std::string url = roleData_ && roleData_->Cover ? *roleData_->Cover : std::string();
    if (!imageFrameCover.get()) co_return;
    engine::Ref<RoleRewardView> self(this);
    ConfigurationManager* config = ConfigurationManager::Instance();
    if (config && config->GetISB()) {
        try {
            std::string key;
            if (_type == RoleResPreviewType::Illusion && illustration_) {
                if (engine::Image* veil = imageCoverMask.get()) {
                    // A purchase fades the veil's alpha to 0, so it has to be made opaque again
                    // for the next illustration.
                    veil->SetAlpha(1);
                    veil->gameObject()->SetActive(true);
                }
                UpdateRarityText(illustration_->RoleIllustrationRarity);
                key = illustration_->RoleIllustration;
            } else {
                if (engine::Image* veil = imageCoverMask.get()) veil->gameObject()->SetActive(false);
                const std::shared_ptr<RoleSO> record =
                    RoleAddressableManager::Instance() ? RoleAddressableManager::Instance()->FindSO(roleId_)
                                                       : nullptr;
                UpdateRarityText(roleData_ ? roleData_->Rarity : Rarity::N);
                // A role has no sprite key of its own here; its first illustration serves as the
                // portrait. A role without illustrations leaves the key empty and nothing is
                // loaded.
                if (record && !record->CharacterIllustrations.empty())
                    key = record->CharacterIllustrations.front().RoleIllustration;
            }
            if (key.empty()) co_return;
            // The loader gets a pointer to this reference, which stays valid during the await
            // because it lives in the coroutine frame.
            const engine::AssetReference reference(key);
            auto load = AddressableAssetHelper::LoadAssetReferenceSprite(&reference, this, CoverSlot, token);
            std::shared_ptr<engine::Sprite> sprite = co_await load;
            RoleRewardView* view = self.get();
            // The token is checked even after a successful load, because a newer presentation may
            // have taken over the images meanwhile.
            if (!view || token.IsCancellationRequested() || !sprite) co_return;
            // The veil carries the same picture as the portrait, but only for an illustration; for
            // a role it is inactive.
            const bool veiled = view->_type == RoleResPreviewType::Illusion;
            if (engine::Image* image = view->imageCover.get()) image->SetSprite(sprite);
            if (veiled)
                if (engine::Image* image = view->imageCoverMask.get()) image->SetSprite(sprite);
            if (engine::Image* image = view->imageCover1.get()) image->SetSprite(sprite);
        } catch (...) {
            // the variant's errors end the load quietly
        }
        co_return;
    }
    if (engine::Image* veil = imageCoverMask.get()) veil->gameObject()->SetActive(false);
    if (url.empty()) co_return;
    if (ImageFrame* frame = imageFrameCover.get()) {
        auto show = frame->SetUrlMedia(url);
        co_await show;
    }
    // The second frame starts only once the first has finished, and only if the view is alive and
    // still shows this presentation.
    RoleRewardView* view = self.get();
    if (!view || token.IsCancellationRequested()) co_return;
    if (ImageFrame* frame = view->imageFrameCover1.get()) {
        auto show = frame->SetUrlMedia(url);
        co_await show;
    }
}

// Checks the balance first, then spends and records within one claim. With a price of 50 coins, a
// balance of 30 is refused before the claim opens, while exactly 50 goes on. Unlock types other
// than shards, gems and coins are refused.
RoleRewardView::PaymentResult RoleRewardView::PayAndRecord(const std::string& roleId,
                                                           const std::string& illustrationId,
                                                           const UnlockDetail& rule) {
    const int value = rule.Value;
    switch (rule.UnlockType) {
        case UnlockType::RoleShard:
            if (UserAssetsController::GetUserAssetsRoleShardsDatas("").shardsCount < value) {
                // Only a shard shortage is also announced through EventManager; for gems and coins
                // the caller just gets Refused.
                EventManager::RoleShardCountNotEnoughEffect();
                return PaymentResult::Refused;
            }
            break;
        case UnlockType::Gem:
            if (UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM) < value)
                return PaymentResult::Refused;
            break;
        case UnlockType::Coin:
            if (UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN) < value)
                return PaymentResult::Refused;
            break;
        default:
            return PaymentResult::Refused;
    }
    // Lives outside the claim so that the result can still tell how far it got after the claim has
    // failed.
    bool spent = false;
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        // The spend has to call this before it returns, because spent is read right after it.
        auto answer = [&spent](bool ok) { spent = ok; };
        if (rule.UnlockType == UnlockType::RoleShard)
            UserAssetsController::UseUserAssetsRoleShardsDatas(
                value, ShardsProductType::CharacterIllustration, "", answer);
        else
            UserAssetsController::UseUserAssetsCurrencyDatas(
                rule.UnlockType == UnlockType::Gem ? CURRENCY::GEM : CURRENCY::COIN, value,
                UseRewardWay::NONE, answer);
        // Throwing is how the claim is abandoned, both here and when the record cannot be saved; a
        // plain return would let it commit.
        if (!spent) throw std::runtime_error("the payment for the illustration was refused");
        if (!ImagePackGameController::AddCharacterIllustration(roleId, illustrationId, 0, true))
            throw std::runtime_error("the illustration " + roleId + "-" + illustrationId +
                                     " could not be saved");
    });
    if (committed) return PaymentResult::Paid;
    // If the spend answered true but the illustration was not saved, spent is true and committed
    // false, which gives NotRecorded. If the spend answered false, it gives Refused.
    return spent ? PaymentResult::NotRecorded : PaymentResult::Refused;
}

// Ignores clicks while a payment runs or when no illustration or rule is set. An illustration that
// is already owned is never charged again; its lock objects are just hidden.
void RoleRewardView::OnBuyBtnClick() {
    if (paying_ || !illustration_ || !_unlockDetail) return;
    // A copy, so the id stays usable even if illustration_ is reset before the messages below are
    // built.
    const std::string illustrationId = illustration_->RoleIllustrationId;
    if (ImagePackGameController::GetUserCharacterIllustration(roleId_, illustrationId)) {
        ShowLockObjects(false);
        return;
    }
    // Blocked while the claim runs; a refused spend frees it again.
    paying_ = true;
    if (engine::Button* buy = BuyBtn.get()) buy->SetInteractable(false);
    const PaymentResult result = PayAndRecord(roleId_, illustrationId, *_unlockDetail);
    if (result != PaymentResult::Paid) {
        paying_ = false;
        if (engine::Button* buy = BuyBtn.get()) buy->SetInteractable(true);
        // Only a failed record is logged and shown as a purchase failure; a plain refusal just
        // gives the button back.
        if (result == PaymentResult::NotRecorded) {
            engine::Debug::LogError("[RoleRewardView] The purchase of " + roleId_ + "-" + illustrationId +
                                    " failed; nothing was spent");
            ToastsManager::ShowWarning(LocaleManager::Text("PurchaseFailed"));
        }
        return;
    }
    EventManager::BuyCharacterIllustrationSuccess(roleId_, illustrationId, _type);
    if (ToastsManager* toasts = ToastsManager::Instance())
        toasts->Show("Buy Success!", ToastType::Normal, 2.5f);
    ShowLockObjects(false);
    // The button is hidden by now but is reused for the next illustration, so it must not stay
    // disabled. paying_ remains true until SetIllustration, and a late click stops at the first
    // check.
    if (engine::Button* buy = BuyBtn.get()) buy->SetInteractable(true);
    if (engine::Image* veil = imageCoverMask.get()) {
        // Ends an earlier tween on the veil, which would otherwise compete with the fade for its
        // alpha.
        engine::Tweens::Kill(veil);
        engine::DOFade(veil, 0, 1.0f);
    }
}

// Moves the side backgrounds up by a screen height and the plate and picture down by half of one.
// The offsets are relative to the current positions, but PlayEntry slides to fixed ones, so the
// pieces land in the same place wherever they start.
void RoleRewardView::PlaceOffScreen() {
    engine::RectTransform* left = RectOf(RoleLeftBg.get());
    engine::RectTransform* right = RectOf(RoleRightBg.get());
    engine::RectTransform* plate = RectOf(NameBg.get());
    engine::RectTransform* picture = imageFrameCoverParent.get();
    // Running tweens must stop first, or they would go on writing positions over the ones set
    // below.
    for (engine::Transform* t :
         {static_cast<engine::Transform*>(left), static_cast<engine::Transform*>(right),
          static_cast<engine::Transform*>(plate), static_cast<engine::Transform*>(picture)})
        if (t) engine::Tweens::Kill(t);
    const float height = static_cast<float>(std::max(engine::Screen::height(), 1));
    // Integer division drops the odd pixel: a height of 1081 gives 540.
    const float half = static_cast<float>(static_cast<int>(height) / 2);
    if (left) left->SetAnchoredPosition(left->anchoredPosition() + glm::vec2(0, height));
    if (right) right->SetAnchoredPosition(right->anchoredPosition() + glm::vec2(0, height));
    if (plate) plate->SetAnchoredPosition(plate->anchoredPosition() - glm::vec2(0, half));
    if (picture) {
        picture->SetAnchoredPosition(picture->anchoredPosition() - glm::vec2(0, half));
        // PlayEntry scales the picture from zero back up to 1.
        picture->SetLocalScale(glm::vec3(0));
    }
}

void RoleRewardView::LeftRightState(bool isShow) {
    // Raised for hiding as well as showing, so either call ends the entry that is still under way.
    const int version = ++entryVersion_;
    if (!isShow) {
        PlaceOffScreen();
        return;
    }
    PlayEntry(version).Forget();
}

// Brings the pieces in on game time: the right background after 0.1 s, the left after 0.2 s,
// picture and plate after 0.3 s, and a punch on the plate after 0.4 s.
engine::Task<void> RoleRewardView::PlayEntry(int version) {
    engine::Ref<RoleRewardView> self(this);
    // Gives the view only while it exists and this entry is the latest. It has to be asked after
    // every delay, as either can change during the wait.
    auto still = [self, version]() -> RoleRewardView* {
        RoleRewardView* view = self.get();
        return view && view->entryVersion_ == version ? view : nullptr;
    };
    co_await engine::Delay(0.1, engine::Clock::Game);
    if (RoleRewardView* v = still())
        if (auto* right = RectOf(v->RoleRightBg.get()))
            engine::DOAnchorPos(right, glm::vec2(-280, 80), 0.3f).SetEase(engine::Ease::OutSine);
    co_await engine::Delay(0.1, engine::Clock::Game);
    if (RoleRewardView* v = still())
        if (auto* left = RectOf(v->RoleLeftBg.get()))
            engine::DOAnchorPos(left, glm::vec2(280, 170), 0.3f).SetEase(engine::Ease::OutSine);
    co_await engine::Delay(0.1, engine::Clock::Game);
    if (RoleRewardView* v = still()) {
        if (engine::RectTransform* picture = v->imageFrameCoverParent.get()) {
            engine::DOScale(picture, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
            engine::DOAnchorPos(picture, glm::vec2(0, 153), 0.5f).SetEase(engine::Ease::OutBack);
        }
        if (auto* plate = RectOf(v->NameBg.get()))
            engine::DOAnchorPos(plate, glm::vec2(0, 53), 0.5f).SetEase(engine::Ease::OutBack);
    }
    // The plate is still sliding for another 0.4 s when the punch begins; the two do not clash,
    // since one moves the position and the other the scale.
    co_await engine::Delay(0.1, engine::Clock::Game);
    if (RoleRewardView* v = still())
        if (auto* plate = RectOf(v->NameBg.get()))
            engine::DOPunchScale(plate, glm::vec3(0, 0.1f, 0), 1.5f, 10, 1.0f)
                .SetEase(engine::Ease::InOutSine);
}

}  // namespace game
