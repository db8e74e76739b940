/*
 * Sells one gift level at a time and brings the screen's texts in line with the result. SetData
 * loads the current and next record of a gift and fills the card and labels from them.
 * OnUpgradeBtnClick locks the button and asks ElementController for the upgrade; HandleUpgrade
 * then plays an effect whose callback runs SetData again, and unlocks the button. The options from
 * SetGiftLevelLowData must be in place by the time SetData reaches its tip. On disable, other
 * pages are told about the gift through EventManager.
 */
#include "game/Gifts/ElementsUpgradeView.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/ElementView3.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/Store/ToStoreAlertPanel.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <string>

namespace game {

namespace {

std::string Localized(const std::string& key) {
    return LocaleManager::GetLocalizedString(key).value_or(key);
}

void Show(engine::Component* c, bool visible) {
    if (c) c->gameObject()->SetActive(visible);
}

}  // namespace

void ElementsUpgradeView::Start() {
    if (engine::Button* button = upgradeBtn.get())
        button->onClick().AddListener(engine::Bind<&ElementsUpgradeView::OnUpgradeBtnClick>(this));
}

// isHasUpgradeData covers one showing of the screen: it is cleared here, set by HandleUpgrade
// after a successful upgrade, and read in OnDisable to decide whether ElementPanel is told.
void ElementsUpgradeView::OnEnable() {
    if (engine::GameObject* hint = favoriteHintObj.get()) hint->SetActive(false);
    UpgradeBtnState(true);
    isHasUpgradeData = false;
}

void ElementsUpgradeView::OnDisable() {
    if (ElementView3* card = elementView3.get()) card->SetPromoteLight(false);
    const std::string id = std::to_string(_elementId);
    if (elementLevelOptionsData)
        EventManager::PageToldPage(LAYERS::ElementUpgradePanel, LAYERS::ElementLevelNotEnoughFail, true, id);
    // The tip's pulse loops without end, so it has to be stopped when the screen goes away.
    upgradeTipTween.Kill();
    if (isHasUpgradeData)
        EventManager::PageToldPage(LAYERS::ElementUpgradePanel, LAYERS::ElementPanel, true, id);
}

void ElementsUpgradeView::UpgradeBtnState(bool isInteractable) {
    if (engine::Button* button = upgradeBtn.get()) button->SetInteractable(isInteractable);
}

engine::Task<void> ElementsUpgradeView::SetData(int elementId) {
    _elementId = elementId;
    if (engine::Button* button = upgradeBtn.get()) OnboardingTarget::Bind(button, "upgrade", {}, elementId);
    curElementModel = ElementController::GetElementDetail(elementId, false);
    // An unknown id leaves curElementModel empty, which makes OnUpgradeBtnClick and SetElementView
    // return at once.
    if (!curElementModel) {
        engine::Debug::LogError(fmt::format("[ElementsUpgradeView] 元素数据未找到，ID: {0}", elementId));
        co_return;
    }
    nextLevelelementModel = curElementModel->Level >= kMaxLevel
                                ? curElementModel
                                : ElementController::GetElementDetail(elementId, true);
    if (!nextLevelelementModel) nextLevelelementModel = curElementModel;
    // Tells HandleUpgrade whether the coming level changes the stage, which selects the shake and
    // promotion over the ordinary upgrade effect.
    isShowNextLevelDetail = nextLevelelementModel->LevelStage != curElementModel->LevelStage;
    SetElementView();
    SetFillAmount(*curElementModel);
    UpgradeBtnState(true);
    engine::Ref<ElementsUpgradeView> self = this;
    if (ElementView3* card = elementView3.get()) {
        auto show = card->SetElementData(curElementModel, true, std::nullopt);
        co_await show;
    }
    // While the card was filling, the view may have been destroyed or another SetData may have
    // emptied the record.
    if (!self.get() || !curElementModel) co_return;
    if (engine::Text* title = titleText.get())
        title->SetText(fmt::format("Lv. {0} {1}", curElementModel->Level,
                                   curElementModel->Level >= kMaxLevel ? "(Max)" : ""));
    SetUpgradeTip(curElementModel->Exp);
}

void ElementsUpgradeView::SetElementView() {
    if (!curElementModel) return;
    if (ElementView3* card = elementView3.get())
        card->SetElementData(curElementModel, true, std::nullopt).Forget();
    SetUpgradeBtnText(*curElementModel);
    SetLevelText(*nextLevelelementModel, levelText2.get());
    SetExpText(*nextLevelelementModel, expText2.get());
    SetLevelText(*curElementModel, levelText1.get());
    SetExpText(*curElementModel, expText1.get());
}

void ElementsUpgradeView::SetUpgradeBtnText(const ElementModelInPanel& model) {
    const bool max = model.Level >= kMaxLevel;
    Show(upgradeBtn.get(), !max);
    Show(maxLevelText.get(), max);
    if (!max) {
        if (engine::Text* text = upgradeBtnText.get()) text->SetText(std::to_string(model.Price));
    } else if (engine::Text* text = maxLevelText.get()) {
        text->SetText(Localized("Congratulations") + "\n" + Localized("GiftIsAtMaxLevel"));
    }
}

// Takes the record and the target text as arguments, so the same code serves the current and the
// next column. A locked gift gets a word in place of its level number.
void ElementsUpgradeView::SetLevelText(const ElementModelInPanel& data, engine::Text* text) {
    if (!text) return;
    Show(text, true);
    text->SetText(data.IsUnlock ? std::to_string(data.Level) : Localized("Locked"));
}

void ElementsUpgradeView::SetExpText(const ElementModelInPanel& data, engine::Text* text) {
    if (!text) return;
    Show(text, true);
    text->SetText(data.IsUnlock ? fmt::format("+{0} Heat", data.Exp) : std::string());
}

void ElementsUpgradeView::SetFillAmount(const ElementModelInPanel& data) {
    engine::Image* fill = levelFill.get();
    if (!fill) return;
    if (engine::Transform* parent = fill->transform()->parent()) parent->gameObject()->SetActive(true);
    if (data.Level >= kMaxLevel) {
        fill->SetFillAmount(1);
        if (engine::Text* text = fillText.get()) text->SetText(Localized("MaxLevel"));
        return;
    }
    // The bar counts levels within a block of ten: level 17 gives 0.7 and "7/10", level 20 starts
    // again at 0 and "0/10". Level 30 would look empty the same way, hence the separate branch
    // above.
    fill->SetFillAmount(static_cast<float>(data.Level % 10) / 10.0f);
    if (engine::Text* text = fillText.get()) text->SetText(fmt::format("{0}/10", data.Level % 10));
}

// Chooses between three tips. Without level options the general one is shown. With a cap of 50, an
// exp of 40 gets the text with the cap in colour, while 50 or more gets the other text and a
// pulse.
void ElementsUpgradeView::SetUpgradeTip(int exp) {
    const std::string threshold =
        elementLevelOptionsData ? std::to_string(elementLevelOptionsData->elementExpThresholdInLevel) : "";
    engine::Debug::Log(fmt::format(
        "[ElementsUpgradeView][SetUpgradeTip] 设置升级提示，当前元素ID：{0}，当前经验值：{1}，升级阈值：{2}",
        _elementId, exp, threshold));
    engine::Text* tip = upgradeTip.get();
    if (!tip) return;
    Show(tip, true);
    // A killed pulse can stop at any size between 1 and 1.2, so the scale is put back to 1 before
    // the tip is chosen.
    upgradeTipTween.Kill();
    tip->transform()->SetLocalScale({1, 1, 1});
    if (!elementLevelOptionsData) {
        tip->SetText(Localized("EachDateHasGiftExpCap"));
        return;
    }
    const int cap = elementLevelOptionsData->elementExpThresholdInLevel;
    if (exp < cap) {
        // The pattern is a translation looked up at run time, so fmt cannot check it during
        // compilation. Each translation must be a valid fmt pattern, since a malformed one throws
        // here.
        tip->SetText(fmt::format(fmt::runtime(Localized("GiftExpIsCappedAt")),
                                 fmt::format("<color=#8104E4>{0}</color>", cap)));
    } else {
        tip->SetText(fmt::format(fmt::runtime(Localized("GiftExpIsCappedWithChar")), cap));
        upgradeTipTween = engine::DOScale(tip->transform(), 1.2f, 1.0f)
                              .SetEase(engine::Ease::InOutSine)
                              .SetLoops(-1, engine::LoopType::Yoyo);
    }
    if (engine::GameObject* hint = favoriteHintObj.get())
        hint->SetActive(elementLevelOptionsData->IsCharFav());
}

void ElementsUpgradeView::OnUpgradeBtnClick() {
    if (!curElementModel) return;
    if (curElementModel->Level >= kMaxLevel) {
        ToastsManager::ShowInfo(Localized("GiftIsAtMaxLevel"));
        return;
    }
    // Locked before the request, so that a second tap cannot start another purchase while this one
    // is pending.
    UpgradeBtnState(false);
    // Both stages are noted now because the effect's callback runs SetData, which can replace the
    // models before HandleUpgrade compares them.
    const int currentStage = curElementModel->LevelStage;
    const int nextStage = nextLevelelementModel ? nextLevelelementModel->LevelStage : currentStage;
    engine::Ref<ElementsUpgradeView> self = this;
    // The tutorial's first upgrade is always affordable.
    OnboardingRunner::EnsureUpgradeFunds(_elementId);
    // The result may arrive after the screen is destroyed, so the callback holds a Ref and drops
    // the result in that case.
    ElementController::UpgradeElement(_elementId, [self, currentStage, nextStage](bool ok, int code) {
        if (ElementsUpgradeView* view = self.get())
            view->HandleUpgrade(ok, code, currentStage, nextStage).Forget();
    });
}

engine::Task<void> ElementsUpgradeView::HandleUpgrade(bool isSuccess, int errorCode, int currentStage,
                                                      int nextStage) {
    // The view may be gone after the waits below, so its fields are then reached through self, and
    // the id is copied for the callbacks and the tutorial notice.
    engine::Ref<ElementsUpgradeView> self = this;
    const int id = _elementId;
    if (isSuccess) {
        ElementView3* card = elementView3.get();
        if (card && isShowNextLevelDetail) {
            engine::Ref<ElementView3> cardRef = card;
            // The refresh sits in the callback, so the card keeps showing the old level until the
            // effect calls back.
            auto shake = card->ElementShakeEffect([self, id, cardRef]() -> engine::Task<void> {
                if (ElementsUpgradeView* view = self.get()) view->SetData(id).Forget();
                if (ElementView3* live = cardRef.get()) live->StartPromoteAnimation();
                co_return;
            });
            co_await shake;
        } else if (card) {
            auto upgrade = card->StartUpgradeAnimation([self, id]() -> engine::Task<void> {
                if (ElementsUpgradeView* view = self.get()) view->SetData(id).Forget();
                co_return;
            });
            co_await upgrade;
        }
        if (currentStage < nextStage) ToastsManager::ShowInfo("Upgrade Success! New Element Unlocked!");
        if (Audio* audio = Audio::Instance()) audio->Play(audio->gameWinAudio);
        if (ElementsUpgradeView* view = self.get()) view->isHasUpgradeData = true;
        OnboardingRunner::Notify("gift-upgraded", id);
    } else if (errorCode == ElementController::UpgradeResult::SpendRefused) {
        ToastsManager::ShowError("Upgrade Failed: Coin Error");
    } else if (errorCode == ElementController::UpgradeResult::NotRaisedAfterSpend) {
        ToastsManager::ShowError("Upgrade Failed: Data Error");
    } else if (errorCode == ElementController::UpgradeResult::NotEnoughCoins) {
        OpenCoinsShortAlert();
    }
    // Reached after success and after every error code, including those without a message, so a
    // refused upgrade can be tried again.
    if (ElementsUpgradeView* view = self.get()) view->UpgradeBtnState(true);
}

void ElementsUpgradeView::OpenCoinsShortAlert() {
    Pages* pages = Pages::Instance();
    if (!pages) return;
    // The alert is filled in this callback because its layer is available only once Pages hands it
    // over.
    pages->Open(LAYERS::ToStoreAlertPanel, true, false, {}, [](engine::Transform* layer) {
        if (auto* alert = layer->gameObject()->GetComponent<ToStoreAlertPanel>())
            alert->SetData(CURRENCY::COIN, {LAYERS::ElementUpgradePanel}, false);
    });
}

}  // namespace game
