/*
 * Draws one gift card and plays its upgrade effects. SetElementData stores the record, loads the
 * picture for the gift's level stage, then fills in the rarity, lock, level and badge details from
 * the stored record. Upgrade notices arrive as events while the card is enabled; they either buy a
 * level or replay one already bought, and both ways end in OnUpgraded, which animates and then
 * binds the new record. The stored record and the cancellation source of the picture load are
 * shared by these paths, so a load that was overtaken must not write to the images.
 */
#include "game/Gifts/ElementView3.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/ElementsUpgradeView.h"
#include "game/Gifts/PreviewItemManager.h"
#include "game/Gifts/UnitPreview.h"
#include "game/Level/Gifts/GiftAddressableManager.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"

#include <fmt/format.h>

#include <string>

namespace game {

namespace {

// Answers null for an empty path or one found in neither place, so the library is asked only for
// sprites known to exist.
std::shared_ptr<engine::Sprite> SpriteAt(const std::string& path) {
    if (path.empty()) return nullptr;
    // Described sprites are in the library; pictures load from the resources on first use.
    if (!engine::SpriteLibrary::Has(path) && !engine::Resources::Exists(path, engine::ResourceKind::Image))
        return nullptr;
    return engine::SpriteLibrary::GetShared(path);
}

const char* LightSprite(ElementRarity rarity) {
    switch (rarity) {
        case ElementRarity::Rare:
            return "Image/Element/RarityIcon/RareLight";
        case ElementRarity::Epic:
            return "Image/Element/RarityIcon/EpicLight";
        case ElementRarity::Legendary:
            return "Image/Element/RarityIcon/LegendaryLight";
        default:
            return "Image/Element/RarityIcon/CommonLight";
    }
}

// A plain object pointer takes this overload and a component pointer takes the template below,
// which switches the component's whole object. Both accept null, so callers can pass an unbound
// reference straight in.
void Show(engine::GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}

template <class T>
void Show(T* component, bool visible) {
    if (component) component->gameObject()->SetActive(visible);
}

// The task is checked once, at the call, without waiting for it. A fault already present is
// logged, and a cancellation is passed over in silence because a rebind or a disable causes it in
// normal use.
void LogIfFailed(engine::Task<void> task, const char* what) {
    if (task.IsFaulted()) {
        try {
            task.Result();
        } catch (const engine::OperationCanceledException&) {
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("[ElementView3] ") + what + ": " + e.what());
        }
    }
}

}  // namespace

std::string ElementView3::Key() const {
    if (!_elementData) return {};
    return HongdianKeyController::GetElementKey(_elementData->Id);
}

// Gift 12 at stage 2 gives "Gifts/Pictures/12_2".
std::string ElementView3::PicturePath(int elementId, int levelStage) {
    return fmt::format("Gifts/Pictures/{0}_{1}", elementId, levelStage);
}

std::string ElementView3::PreviewKey(int elementId, ElementRarity rarity) {
    return fmt::format("P{0}_{1}", elementId, static_cast<int>(rarity));
}

void ElementView3::Start() {
    if (engine::Button* button = upgradeBtn.get())
        button->onClick().AddListener(engine::Bind<&ElementView3::OnUpgradeBtnClick>(this));
}

// OnDisable empties the images, so a card that already has a record must load its picture again
// here. A card without one only subscribes and waits for SetElementData.
void ElementView3::OnEnable() {
    RedDot::OnEnable();
    EventManager::OnPageToldPage.Subscribe(engine::Bind<&ElementView3::OnElementUpgradeComplete>(this));
    EventManager::OnElementUpgradeComplete.Subscribe(engine::Bind<&ElementView3::GiftElementUpgrade>(this));
    if (!_elementData) return;
    ApplyOutline(true);
    engine::Image* image = elementImage.get();
    if (!image || !image->sprite()) LogIfFailed(SetElementModel(), "picture load");
}

// A locked gift has its outline switched off. For an owned one, enabling the card asks for a new
// fade, while a refill through ShowDetails fades only an outline that was off, so repeated refills
// do not make it flicker.
void ElementView3::ApplyOutline(bool fadeIn) {
    engine::UIEffect* effect = outlineEffect.get();
    if (!effect) return;
    const bool wasOn = effect->enabled() && effect->gameObject()->activeSelf();
    if (!IsUnlock()) {
        tweenFadeOutline.Kill();
        effect->SetEnabled(false);
        effect->gameObject()->SetActive(false);
        return;
    }
    effect->SetShadowFade(kOutlineShadowFade);
    // A refill leaves an outline already showing (and its fade) as it is.
    if (wasOn && !fadeIn) return;
    // Turned on: the running fade is killed first, then the outline's picture fades in.
    tweenFadeOutline.Kill();
    effect->SetEnabled(true);
    effect->gameObject()->SetActive(true);
    auto* picture = effect->gameObject()->GetComponent<engine::Image>();
    if (!picture) return;
    // The alpha is set to 0 first, since the tween starts from the picture's present colour and
    // would show no fade on an opaque one.
    picture->SetColor(picture->color().WithAlpha(0));
    tweenFadeOutline = engine::DOFade(picture, 1.0f, kOutlineFadeSeconds).SetEase(engine::Ease::OutSine);
}

void ElementView3::OnDisable() {
    RedDot::OnDisable();
    // Cancelling keeps a picture that arrives late from being put back on the images emptied
    // below.
    if (_elementSpriteLoadCts) _elementSpriteLoadCts->Cancel();
    _elementSpriteLoadCts.reset();
    if (engine::Image* image = elementImage.get()) image->SetSprite(nullptr);
    if (engine::Image* mask = elementMaskImage.get()) mask->SetSprite(nullptr);
    EventManager::OnPageToldPage.Unsubscribe(engine::Bind<&ElementView3::OnElementUpgradeComplete>(this));
    EventManager::OnElementUpgradeComplete.Unsubscribe(engine::Bind<&ElementView3::GiftElementUpgrade>(this));
    tweenFadeOutline.Kill();
    tweenFadeOutline = engine::Tween();
    // The pool key is rebuilt from the record held now, so that record must still have the id and
    // rarity the preview was taken with.
    if (preview.get() && _elementData) {
        if (PreviewItemManager* pool = PreviewItemManager::Existing())
            pool->ReturnItemPreview(PreviewKey(_elementData->Id, _elementData->elementRarity));
    }
}

// The stage pips are hidden before anything else so that the previous gift's pips do not show
// during the picture load. ShowDetails runs after the load and reads the stored record, not the
// argument, so a call overtaken by a newer one draws the newer gift.
engine::Task<void> ElementView3::SetElementData(std::optional<ElementModelInPanel> elementData,
                                                bool isShowUnlock,
                                                std::optional<ElementLevelOptionsData> levelOptions) {
    _elementData = std::move(elementData);
    _isShowUnlock = isShowUnlock;
    elementLevelOptionsData = std::move(levelOptions);
    if (engine::Transform* pips = levelStageIconsContainer.get())
        for (int i = 0; i < pips->childCount(); ++i) pips->GetChild(i)->gameObject()->SetActive(false);
    if (!_elementData) co_return;
    ReAddListener();
    auto load = SetElementModel();
    co_await load;
    ShowDetails();
}

// Starts a fresh picture load and drops the one before it. Both images are emptied first, so the
// old gift's picture is not seen under the new record while the load runs.
engine::Task<void> ElementView3::SetElementModel() {
    if (_elementSpriteLoadCts) _elementSpriteLoadCts->Cancel();
    engine::Image* image = elementImage.get();
    engine::Image* mask = elementMaskImage.get();
    if (image) image->SetSprite(nullptr);
    if (mask) mask->SetSprite(nullptr);
    if (!elementModel.get() || !_elementData) co_return;
    // An owned gift shows the picture and hides the mask. A locked one shows the mask only if the
    // caller asked for it, and its picture object keeps the visibility it had.
    if (_elementData->IsUnlock) {
        Show(image, true);
        Show(mask, false);
    } else if (mask) {
        Show(mask, _isShowUnlock);
    }
    const int id = _elementData->Id;
    const int stage = _elementData->LevelStage;
    // The source is also held in a local variable, because a newer load replaces the member and a
    // disable clears it; the local one still tells whether this load was cancelled.
    auto source = std::make_shared<engine::CancellationTokenSource>();
    _elementSpriteLoadCts = source;
    engine::Debug::Log(
        fmt::format("[ElementView3] 设置元素模型，ID：{0},模型ID：{1}，等级阶段：{2}", id, id, stage));
    // The picture comes from the gift catalogue; a newer record or a disable meanwhile wins. Until the
    // catalogue has loaded (no content update yet), the built-in picture of the stage stands in.
    engine::Ref<ElementView3> self = this;
    std::shared_ptr<engine::Sprite> sprite;
    GiftAddressableManager* catalogue = GiftAddressableManager::Existing();
    if (catalogue && catalogue->IsLoaded()) {
        auto load = catalogue->FindGiftSOSprite(std::to_string(id), stage, source->Token());
        sprite = co_await load;
    } else {
        auto frame = engine::NextFrame();
        co_await frame;
        sprite = SpriteAt(PicturePath(id, stage));
    }
    // The card may have been destroyed during the wait, so this check comes before any member is
    // touched. The image pointers are then fetched again, as those taken before the wait may no
    // longer be valid.
    if (!self.get()) co_return;
    image = elementImage.get();
    mask = elementMaskImage.get();
    // The token alone is not enough: binding an empty record returns before a new load starts and
    // so cancels nothing. The record is therefore compared as well.
    if (source->IsCancellationRequested() || !_elementData || _elementData->Id != id ||
        _elementData->LevelStage != stage)
        co_return;
    // The images were emptied at the start, so a gift without a picture stays blank and leaves
    // only the log entry.
    if (!sprite) {
        engine::Debug::LogError(fmt::format("元素模型 {0} 的等级阶段 {1} 未配置图片", id, stage));
        co_return;
    }
    if (image) image->SetSprite(sprite);
    if (mask) mask->SetSprite(sprite);
}

// Fills the card from the stored record. Rarity, glow, lock, upgrade badge, tag and outline are
// handled for each gift; level, heat, fill and pips follow only for an owned one.
void ElementView3::ShowDetails() {
    if (!_elementData) return;
    const ElementModelInPanel& data = *_elementData;
    if (engine::Image* rarity = rarityIcon.get()) {
        Show(rarity, true);
        if (data.RarityPath) rarity->SetSprite(SpriteAt(*data.RarityPath));
        if (engine::Transform* decor = rarity->transform()->Find("[DecorFG]"))
            decor->gameObject()->SetActive(data.elementRarity == ElementRarity::Epic);
    }
    if (GlowLightEffect* glow = glowEffect.get()) {
        if (engine::Image* front = glow->lightFront.get())
            front->SetSprite(SpriteAt(LightSprite(data.elementRarity)));
        glow->ShowLight(static_cast<int>(data.elementRarity));
    }
    if (UnlockView* lock = unlockView.get()) lock->SetData(data.UnlockInfo, ShowUnlockInfo::All);
    // The badge needs an owned gift and enough coins for the next level; a balance equal to the
    // price is enough, so 500 coins show it for a price of 500.
    Show(upgradeIcon.get(),
         data.IsUnlock && UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN) >= data.Price);
    ShowTag();
    ApplyOutline(false);
    if (!data.IsUnlock) return;
    if (engine::Text* level = levelText.get()) {
        Show(level, true);
        level->SetText(fmt::format("<size=40>Lv.</size>{0}", data.Level));
    }
    if (engine::Text* exp = expText.get()) {
        Show(exp, true);
        exp->SetText(fmt::format("+{0} Heat", data.Exp));
    }
    if (engine::Image* fill = fillImage.get()) {
        if (engine::Transform* parent = fill->transform()->parent()) parent->gameObject()->SetActive(true);
        // The bar shows progress within a block of ten levels: level 27 gives 0.7 and level 30
        // starts again at 0. The top level is a separate case so that the bar is full there
        // whatever the remainder is.
        fill->SetFillAmount(data.Level >= kMaxLevel ? 1.0f : static_cast<float>(data.Level % 10) / 10.0f);
    }
    Show(favElementDoubleExpObj.get(), true);
    if (engine::Text* doubled = favElementDoubleExpText.get()) {
        Show(doubled, true);
        doubled->SetText(std::to_string(data.Exp * 2));
    }
    ShowPips();
}

// Stage 2 pops in the first two of at most three pips. The record must be set, which ShowDetails
// has checked before calling.
void ElementView3::ShowPips() {
    engine::Transform* pips = levelStageIconsContainer.get();
    if (!pips) return;
    pips->gameObject()->SetActive(true);
    for (int i = 0; i < pips->childCount() && i < 3; ++i) {
        engine::Transform* pip = pips->GetChild(i);
        // A pop-in still running from an earlier refill would keep writing the scale, so it is
        // stopped before the pip is set back to 0.
        engine::Tweens::Kill(pip);
        pip->SetLocalScale({0, 0, 0});
        pip->gameObject()->SetActive(i < _elementData->LevelStage);
        engine::DOScale(pip, 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
    }
}

// Without level options the tag is left untouched. A source type outside the three named ones
// hides the tag and gives the background its default picture.
void ElementView3::ShowTag() {
    engine::Image* tag = elementTypeImage.get();
    if (!elementLevelOptionsData || !tag) return;
    const char* name = nullptr;
    switch (elementLevelOptionsData->elementMatchSourceType) {
        case ElementMatchSourceType::CharFav:
            name = "Fav";
            break;
        case ElementMatchSourceType::Fixed:
            name = "Fixed";
            break;
        case ElementMatchSourceType::Random:
            name = "Random";
            break;
        default:
            break;
    }
    Show(tag, name != nullptr);
    if (name) tag->SetSprite(SpriteAt(std::string("Image/Element/LevelIcon/Icon/") + name));
    if (engine::Image* bg = ElementMatchSourceTypeBG.get())
        bg->SetSprite(SpriteAt(std::string("Image/Element/LevelIcon/") + (name ? name : "jinse")));
}

// Prepares the entrance: the rarity icon pops in at once, while the model and the lock are left at
// scale 0 for PlayShowAnim to grow.
void ElementView3::SetupShowAnim() {
    if (engine::Image* rarity = rarityIcon.get()) {
        engine::Transform* t = rarity->transform();
        engine::Tweens::Kill(t);
        // A scale of 0, left by an earlier call whose tween has not moved yet, is not stored;
        // otherwise the icon would grow to nothing.
        if (t->localScale().x > 0) _rarityScale = t->localScale();
        t->SetLocalScale({0, 0, 0});
        engine::DOScale(t, _rarityScale, 0.3f).SetEase(engine::Ease::OutBack);
    }
    if (engine::GameObject* model = elementModel.get()) {
        model->SetActive(false);
        model->transform()->SetLocalScale({0, 0, 0});
    }
    if (UnlockView* lock = unlockView.get()) lock->transform()->SetLocalScale({0, 0, 0});
    if (GlowLightEffect* glow = glowEffect.get()) glow->HideLight();
}

// For an owned gift the task lasts until the model has grown. For a locked one it ends as soon as
// the tween is started, and the lock grows in after the model is done.
engine::Task<void> ElementView3::PlayShowAnim() {
    engine::GameObject* model = elementModel.get();
    if (GlowLightEffect* glow = glowEffect.get(); glow && _elementData)
        glow->ShowLight(static_cast<int>(_elementData->elementRarity));
    if (!model) co_return;
    model->SetActive(true);
    engine::Transform* t = model->transform();
    engine::Tweens::Kill(t);
    if (IsUnlock()) {
        auto grow = engine::DOScale(t, 1.0f, 0.35f).SetEase(engine::Ease::OutBounce).AsyncWaitForKill();
        co_await grow;
        co_return;
    }
    engine::Ref<ElementView3> self = this;
    // This callback fires 0.35 s later, when the card may be gone, so it goes through the checked
    // reference and not through this.
    engine::DOScale(t, 1.0f, 0.35f).SetEase(engine::Ease::InSine).OnComplete([self] {
        ElementView3* live = self.get();
        if (!live) return;
        if (UnlockView* lock = live->unlockView.get())
            engine::DOScale(lock->transform(), 1.0f, 0.6f).SetEase(engine::Ease::OutBack);
    });
}

// Switching off also stops the spin, which loops without end and would go on turning a hidden
// light. Switching on only picks the picture for the rarity; the spin itself is started by
// StartPromoteAnimation.
void ElementView3::SetPromoteLight(bool isShow) {
    engine::Image* light = promoteLight.get();
    if (!light) return;
    light->gameObject()->SetActive(isShow);
    if (!isShow) {
        _promoteSpin.Kill();
        return;
    }
    light->SetSprite(
        SpriteAt(LightSprite(_elementData ? _elementData->elementRarity : ElementRarity::Common)));
}

engine::Task<void> ElementView3::StartUpgradeAnimation(std::function<engine::Task<void>()> onComplete) {
    // A card without a promotion light skips the effect and goes straight to the callback, so its
    // record is still refreshed.
    if (!promoteLight.get()) {
        if (onComplete) {
            auto done = onComplete();
            co_await done;
        }
        co_return;
    }
    SetPromoteLight(false);
    engine::GameObject* effect = upgradeObj.get();
    if (!effect || animatorSpeed <= 0) co_return;
    effect->SetActive(true);
    ElementScaleEffect();
    engine::Ref<ElementView3> self = this;
    // The wait follows the animator's pace: at speed 2 it lasts half of kUpgradeSeconds. The check
    // above keeps a speed of 0 out of this division.
    auto wait = engine::Delay(kUpgradeSeconds / animatorSpeed, engine::Clock::Game);
    co_await wait;
    if (!self.get()) co_return;
    if (engine::GameObject* live = upgradeObj.get()) live->SetActive(false);
    if (onComplete) {
        auto done = onComplete();
        co_await done;
    }
}

void ElementView3::ElementScaleEffect() {
    engine::GameObject* model = elementModel.get();
    if (!model) return;
    engine::Transform* t = model->transform();
    auto sequence = engine::Tweens::Sequence();
    sequence.Append(engine::DOScale(t, 1.2f, 0.7f).SetEase(engine::Ease::OutBack));
    sequence.Append(engine::DOScale(t, 1.5f, 0.3f).SetEase(engine::Ease::OutBack));
    // Naming the transform as the target lets a kill on that transform, as PlayShowAnim does, stop
    // the whole sequence.
    sequence.SetTarget(t);
}

// Runs after ElementShakeEffect has shrunk the model to 0, so the model has to be grown back to 1
// here or the new stage would stay invisible.
void ElementView3::StartPromoteAnimation() {
    engine::Image* light = promoteLight.get();
    if (!light) return;
    SetPromoteLight(true);
    if (engine::GameObject* model = elementModel.get())
        engine::DOScale(model->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    // The spin never ends by itself, so the one before it is killed or two would turn the light
    // together. One turn takes 8 s, which is 45 degrees a second, and the linear ease hides the
    // seam between loops.
    _promoteSpin.Kill();
    _promoteSpin =
        engine::DOLocalRotate(light->transform(), {0, 0, -360}, 8.0f, engine::RotateMode::LocalAxisAdd)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Restart);
}

// Swings the model to 25 degrees and back for kShakeSeconds, straightens it in 0.1 s, shrinks it
// to 0 in 0.5 s, then runs the callback. Without a model the wait and the callback still happen.
engine::Task<void> ElementView3::ElementShakeEffect(std::function<engine::Task<void>()> onComplete) {
    engine::GameObject* model = elementModel.get();
    _elementShakeTween.Kill();
    if (model) {
        _elementShakeTween = engine::DOLocalRotate(model->transform(), {0, 0, 25}, 0.2f)
                                 .SetEase(engine::Ease::InOutSine)
                                 .SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::Ref<ElementView3> self = this;
    // The model has its own reference because it can be destroyed while the card lives on; it is
    // checked again after each wait that comes before its use.
    engine::Ref<engine::GameObject> modelRef = model;
    auto wait = engine::Delay(kShakeSeconds, engine::Clock::Unscaled);
    co_await wait;
    if (!self.get()) co_return;
    // The swing repeats without end, so it must be stopped before the tween back to 0 or both
    // would write the rotation.
    _elementShakeTween.Kill();
    if (engine::GameObject* live = modelRef.get()) {
        auto back = engine::DOLocalRotate(live->transform(), {0, 0, 0}, 0.1f).AsyncWaitForKill();
        co_await back;
        if (engine::GameObject* still = modelRef.get()) {
            auto shrink = engine::DOScale(still->transform(), 0.0f, 0.5f)
                              .SetEase(engine::Ease::Linear)
                              .AsyncWaitForKill();
            co_await shrink;
        }
    }
    if (!self.get()) co_return;
    if (onComplete) {
        auto done = onComplete();
        co_await done;
    }
}

void ElementView3::OnUpgradeBtnClick() {
    const int id = _elementData ? _elementData->Id : 0;
    engine::Debug::Log(
        fmt::format("[ElementView3][OnUpgradeBtnClick] 点击升级按钮，当前元素ID：{0}, "
                    "当前elementLevelOptionsData null?：{1}",
                    id, elementLevelOptionsData ? "False" : "True"));
    // The gifts tab counts the cards with a badge: it falls only when this card's own badge clears,
    // not on every tap (a second tap, or a card without a badge, leaves it alone).
    HongdianManager& badges = HongdianManager::Instance();
    if (_elementData) {
        const std::string key = Key();
        // With two marks on this card, the first tap leaves one and the tab's count stays; the
        // second brings the card to 0 and lowers the tab by one. This runs before the ownership
        // check, so tapping a locked gift clears its mark too.
        if (badges.GetHongdianCount(key) > 0) {
            badges.DecreaseHongdian(key, 1);
            if (badges.GetHongdianCount(key) == 0) badges.DecreaseHongdian("GiftPanel", 1);
        }
    }
    if (!_elementData || !_elementData->IsUnlock) return;
    // The top level only adds a message; the upgrade screen still opens.
    if (_elementData->Level >= kMaxLevel) ToastsManager::ShowInfo("Gift Level Maxed Out!");
    Pages* pages = Pages::Instance();
    if (!pages) return;
    // The options are copied into the callback, along with the id, so filling the screen does not
    // depend on the card still being there.
    std::optional<ElementLevelOptionsData> options = elementLevelOptionsData;
    pages->Open(LAYERS::ElementUpgradePanel, true, false, {}, [id, options](engine::Transform* screen) {
        auto* view = screen ? screen->gameObject()->GetComponent<ElementsUpgradeView>() : nullptr;
        if (!view) return;
        view->elementLevelOptionsData = options;
        view->SetData(id).Forget();
    });
}

// The same event serves as a request to buy and as news of a purchase, and the stored level tells
// them apart. A card showing 9 that hears 12 while 12 is stored only plays the effect; one that
// hears 10 while 9 is stored buys a level.
void ElementView3::GiftElementUpgrade(int elementId, int upgradeLevel, bool isToStore) {
    if (!_elementData || elementId != _elementData->Id || _elementData->Level >= kMaxLevel) return;
    // A notice naming the level the gift already has was sent after the level was bought (the bulk
    // upgrade announces each gift it raised): the card plays the upgrade effect up to the stored record
    // when it still shows an older level, and buys nothing more.
    if (std::optional<ElementModelInPanel> stored = ElementController::GetElementDetail(elementId, false);
        stored && stored->Level == upgradeLevel) {
        if (stored->Level > _elementData->Level)
            LogIfFailed(OnUpgraded(stored->LevelStage != _elementData->LevelStage, *stored),
                        "upgrade effect");
        return;
    }
    // The record to show after success and the stage comparison are both taken before the
    // purchase, while the card still holds the old stage.
    std::optional<ElementModelInPanel> next = ElementController::GetElementDetail(elementId, true);
    const bool isPromotion = next && next->LevelStage != _elementData->LevelStage;
    engine::Ref<ElementView3> self = this;
    ElementController::UpgradeElement(elementId, [self, isPromotion, next, isToStore](bool ok, int code) {
        // The card may be gone when the answer comes. Its effect is then skipped, but the failure
        // messages below do not need it and are still shown.
        ElementView3* card = self.get();
        if (ok) {
            if (card && next) LogIfFailed(card->OnUpgraded(isPromotion, *next), "upgrade effect");
            return;
        }
        if (code == ElementController::UpgradeResult::SpendRefused)
            ToastsManager::ShowError("Upgrade Failed: Coin Error");
        else if (code == ElementController::UpgradeResult::NotRaisedAfterSpend)
            ToastsManager::ShowError("Upgrade Failed: Data Error");
        else if (code == ElementController::UpgradeResult::NotEnoughCoins) {
            // The sender of the notice decides how a lack of coins is told: by the alert shared
            // with the upgrade screen, or by a short message.
            if (isToStore) {
                ElementsUpgradeView::OpenCoinsShortAlert();
            } else {
                ToastsManager::ShowError(
                    LocaleManager::GetLocalizedString("Not_enough_coins").value_or("Not enough coins"));
            }
        }
    });
}

// A new stage shakes and shrinks the gift first, and the record is swapped at the moment the model
// has scale 0, so the change of picture is hidden. A plain level plays the upgrade effect and then
// swaps the record.
engine::Task<void> ElementView3::OnUpgraded(bool isPromotion, ElementModelInPanel next) {
    engine::Ref<ElementView3> self = this;
    if (isPromotion) {
        // The callback runs after the shake, so it keeps its own copy of the new record and looks
        // the card up again before using it.
        auto shake = ElementShakeEffect([self, next]() -> engine::Task<void> {
            ElementView3* card = self.get();
            if (!card) co_return;
            card->SetElementData(next, card->_isShowUnlock, card->elementLevelOptionsData).Forget();
            card->StartPromoteAnimation();
            ToastsManager::ShowInfo("Upgrade Success! New Element Unlocked!");
        });
        co_await shake;
    } else {
        auto upgrade = StartUpgradeAnimation([self, next]() -> engine::Task<void> {
            if (ElementView3* card = self.get())
                card->SetElementData(next, card->_isShowUnlock, card->elementLevelOptionsData).Forget();
            co_return;
        });
        co_await upgrade;
    }
    // The sound comes after the awaited animation and touches no member, so it plays even if the
    // card was destroyed meanwhile.
    Audio* audio = Audio::Instance();
    if (audio) audio->Play(audio->gameWinAudio);
}

void ElementView3::OnElementUpgradeComplete(LAYERS /*layer*/, LAYERS layerDo, bool isFresh,
                                            std::string elementId) {
    if (layerDo != LAYERS::ElementPanel || !isFresh || !_elementData) return;
    // The message carries its subject as text: the card of gift 12 reacts only to "12". The bulk
    // chooser sends a pack id in the same place, and text that differs from the gift's id is
    // ignored.
    if (elementId != std::to_string(_elementData->Id)) return;
    // The card keeps its level context: a pre-level panel's card behind the screen must open the
    // screen again with the level's cap hint.
    SetElementData(ElementController::GetElementDetail(_elementData->Id, false), true,
                   elementLevelOptionsData)
        .Forget();
}

}  // namespace game
