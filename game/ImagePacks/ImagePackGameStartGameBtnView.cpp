/*
 * InitView binds a pack id and UpdateUI redraws the whole button from the controller, ending as
 * completed, locked or playable. UpdateUI reads the unlock rule into unlockDetail first, because
 * the skin, the gift entry and the press all go through Unlocked(). While enabled, the view also
 * redraws on the difficulty-change event. A press works on the difficulty and rule of the last
 * redraw, and tests completion, lock, Hard warning and energy in that order before it enters the
 * level.
 */
#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/ElementLevelWarning.h"
#include "game/Gifts/GameElementOptionsView.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Level/Director/LevelEntry.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/HomeOnboardingView.h"
#include "game/Onboarding/OnboardingEnergy.h"
#include "game/Onboarding/OnboardingEntryView.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Layers/HomeRoot.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

namespace {

// A key without a translation is shown as the key itself, so a label never turns blank for want of
// one.
std::string Localized(const std::string& key) {
    return LocaleManager::GetLocalizedString(key).value_or(key);
}

void Show(engine::GameObject* go, bool v) {
    if (go) go->SetActive(v);
}

// Switches the component's whole game object, not just the component; an empty reference is
// skipped, so a prefab may leave parts out.
template <class T>
void Show(const engine::Ref<T>& ref, bool v) {
    if (T* c = ref.get()) Show(c->gameObject(), v);
}

}  // namespace

std::string ImagePackGameStartGameBtnView::DifficultyKey(int difficulty) {
    switch (difficulty) {
        case 1:
            return "Challenging";
        case 2:
            return "Risky";
        default:
            return "Relaxed";
    }
}

// With the warning open, Hard gives "Start Anyway" in the normal colour, while Easy gives
// "ImReadyGo" in the ready colour. Without pages, or with none of these layers open, the key stays
// empty and UpdateUI writes an empty hint.
ImagePackGameStartGameBtnView::Hint ImagePackGameStartGameBtnView::HintFor(const Pages* pages,
                                                                           Difficulty difficulty) {
    if (!pages) return {};
    // Over the warning or the gift options the button speaks of starting anyway; that wins over the
    // gift-level failure's "try again".
    if (pages->IsLayerActive(LAYERS::ElementLevelMaybeLowWarning) ||
        pages->IsLayerActive(LAYERS::GameElementOptionsView))
        return difficulty == Difficulty::Hard ? Hint{"Start Anyway", false} : Hint{"ImReadyGo", true};
    if (pages->IsLayerActive(LAYERS::ElementLevelNotEnoughFail)) return {"TryAgain", false};
    return {};
}

std::string ImagePackGameStartGameBtnView::SkinSprite(int skin) {
    return fmt::format("Image/ImagePackSkin/StartBtn{0}", skin);
}

// ---- life cycle ------------------------------------------------------------------------------------------

void ImagePackGameStartGameBtnView::Awake() {
    BindGiftEntryLesson();
}

// Runs from Awake and again on each redraw that does not end as completed, because availability
// changes with the bound pack and its lock.
void ImagePackGameStartGameBtnView::BindGiftEntryLesson() {
    engine::Button* gifts = viewGiftBtn.get();
    if (!OnboardingController::Enabled() || !gifts) return;
    // Only the home's gift entries are revealed by the tutorial; popups keep theirs.
    if (!HomeRoot::IsUnder(gifts)) return;
    OnboardingEntryView* entry = OnboardingEntryView::Bind(gifts->gameObject(), FunctionEnum::GiftUpgrade);
    if (!entry) return;
    // The entry keeps this closure and may call it later, so it holds a Ref and tests it: once the
    // view is gone the entry counts as unavailable.
    engine::Ref<ImagePackGameStartGameBtnView> self(this);
    entry->Availability = [self] {
        ImagePackGameStartGameBtnView* view = self.get();
        return view && view->IsGiftEntryAvailable();
    };
    // Asked only after Availability is in place, so the answer can take this pack's state into
    // account.
    gifts->gameObject()->SetActive(entry->ShouldShow());
    if (auto* home = gameObject()->GetComponentInParent<HomeOnboardingView>(true)) home->RequestRefresh();
}

// The listeners are added here and not in OnEnable, so hiding and showing the button does not add
// them a second time.
void ImagePackGameStartGameBtnView::Start() {
    if (engine::Button* start = startGameBtn.get())
        start->onClick().AddListener(engine::Bind<&ImagePackGameStartGameBtnView::OnClick>(this));
    if (engine::Button* gifts = viewGiftBtn.get()) {
        gifts->SetInteractable(!_imgPackageId.empty() &&
                               !ImagePackGameController::IsLevelComplete(_imgPackageId));
        gifts->onClick().AddListener(engine::Bind<&ImagePackGameStartGameBtnView::OpenGiftOptions>(this));
    }
}

void ImagePackGameStartGameBtnView::OnEnable() {
    EventManager::OnCurrentImgPackDifficultyChangeEvent.Subscribe(
        engine::Bind<&ImagePackGameStartGameBtnView::UpdateUI>(this));
    // A button inside a popup is bound before the popup shows: its hint reads the screens once open.
    if (!_imgPackageId.empty()) UpdateUI();
}

// Mirrors OnEnable, and also ends the pulse, which loops without end and would not stop by itself.
void ImagePackGameStartGameBtnView::OnDisable() {
    EventManager::OnCurrentImgPackDifficultyChangeEvent.Unsubscribe(
        engine::Bind<&ImagePackGameStartGameBtnView::UpdateUI>(this));
    StopAnimation();
}

// ---- binding and drawing
// -----------------------------------------------------------------------------------

void ImagePackGameStartGameBtnView::InitView(const std::string& imgPackId, bool skipTipShow) {
    // The id and the tip flag must be set before UpdateUI, which reads both.
    _imgPackageId = imgPackId;
    if (OnboardingController::OperationGuidesEnabled()) {
        OnboardingTarget::Bind(startGameBtn.get(), "start", imgPackId, -1);
        OnboardingTarget::Bind(viewGiftBtn.get(), "gift-entry", imgPackId, -1);
    }
    // Binding alone makes this pack the current one, before any press; with several buttons, the
    // last one bound sets the value.
    Cache::Game_cache::current_ImagePackGameId = imgPackId;
    isSkipTipShow = skipTipShow;
    UpdateUI();
}

// Safe to repeat: each path sets the visibility of the parts it cares about again, so one view can
// go from a completed pack to a playable one.
void ImagePackGameStartGameBtnView::UpdateUI() {
    const UserImagePackGameModel* record = ImagePackGameController::GetUserImagePackGameConfig(_imgPackageId);
    const ImagePackGameModel* pack = ImagePackGameController::GetImagePackGameConfig(_imgPackageId);
    const std::string roleId = pack ? pack->RoleOrThemeId.value_or("") : "";
    const RoleOrThemeModel* role = ImagePackGameController::GetRoleOrTheme(roleId);
    // Must come before the first Unlocked() below, which would otherwise answer for the previously
    // bound pack.
    unlockDetail = ImagePackGameController::GetRoleOrThemeMainCanPlayConfig(roleId, true).detail;

    // A completed pack hides every control and leaves only the badge with its fixed id. The early
    // return also leaves the skin and difficulty as they were.
    if (Unlocked() && ImagePackGameController::CheckLevelCompleteStatus(_imgPackageId) ==
                          LevelCompleteStatus::LevelComplete) {
        StopAnimation();
        Show(stars.get(), false);
        Show(difficultyText, false);
        Show(btnLabel, false);
        Show(btnHintLabel, false);
        Show(viewGiftBtn, false);
        Show(startGameBtn, false);
        if (UnlockView* badge = unlockView.get()) badge->SetId(kCompletedUnlockId, ShowUnlockInfo::All);
        return;
    }

    // Brings back what an earlier completed state hid.
    Show(startGameBtn, true);
    Show(viewGiftBtn, true);
    // The difficulty belongs to the chapter the player is on: a record at chapter 2 asks for
    // chapter 2, and a pack without a record asks for chapter 1.
    difficulty = ImagePackGameController::GetImagePackGameDifficulty(_imgPackageId,
                                                                     record ? record->CurrentSubLevel : 1);
    engine::Debug::Log(
        fmt::format("[ImagePackGameStartGameBtnView][UpdateUI] "
                    "更新开始游戏按钮UI，当前图片包游戏ID：{0}，{1},{2},解锁状态：{3}",
                    _imgPackageId, roleId, role ? role->Id.value_or("") : "", Unlocked()));
    if (UnlockView* badge = unlockView.get()) badge->SetData(unlockDetail, ShowUnlockInfo::All);
    UpdateSkin(static_cast<int>(difficulty));
    // Has to follow the line that shows the gift button, since it may hide the button again, and
    // the unlock read, since availability depends on it.
    BindGiftEntryLesson();

    // A locked pack keeps its start button, in the locked skin, so that a press can explain how to
    // unlock it.
    if (!Unlocked()) {
        StopAnimation();
        Show(stars.get(), false);
        Show(difficultyText, false);
        Show(btnLabel, false);
        Show(btnHintLabel, false);
        return;
    }
    // Inside a popup that already warned, the label does not pulse.
    if (!isSkipTipShow) StartAnimation();
    if (engine::Text* label = btnLabel.get()) {
        label->gameObject()->SetActive(true);
        label->SetText(Localized("Date"));
    }
    engine::Text* hint = btnHintLabel.get();
    const Hint choice = HintFor(Pages::Instance(), difficulty);
    const std::string hintText = choice.key.empty() ? "" : Localized(choice.key);
    const engine::Color hintColor = choice.ready ? BtnLabelReadyColor : BtnLabelNormalColor;
    if (hint) {
        hint->gameObject()->SetActive(true);
        hint->SetText(hintText);
        hint->SetColor(hintColor);
    }
    if (engine::Text* label = btnLabel.get()) label->SetColor(BtnLabelNormalColor);
    Show(stars.get(), true);
    Show(difficultyText, true);
}

// The value counts only when unlocked: 1 then gives the text "Challenging" and the sprite
// "Image/ImagePackSkin/StartBtn1". Locked, any value gives StartBtn3 and the difficulty text is
// left alone, as UpdateUI hides it.
void ImagePackGameStartGameBtnView::UpdateSkin(int value) {
    if (Unlocked()) {
        skin_ = value;
        if (engine::Text* text = difficultyText.get()) text->SetText(Localized(DifficultyKey(value)));
    } else {
        skin_ = 3;
    }
    if (engine::Button* start = startGameBtn.get())
        if (auto* image = start->gameObject()->GetComponent<engine::Image>()) {
            image->SetSprite(engine::SpriteLibrary::GetShared(SkinSprite(skin_)));
            // Comes after the sprite change, so that the image takes the size of the new sprite.
            image->SetNativeSize();
        }
}

// ---- pressing
// ----------------------------------------------------------------------------------------------

void ImagePackGameStartGameBtnView::OnClick() {
    // Asked again at the press, since the pack may have been completed after the last redraw.
    if (ImagePackGameController::IsLevelComplete(_imgPackageId)) {
        ToastsManager::ShowSuccess(Localized("MainDateCompleted"));
        return;
    }
    // A locked pack has no progress record: its level could not be won and would cost energy.
    if (!Unlocked()) {
        // The toast takes the full description, then the short one, then the localised "Locked",
        // so it is never empty for lack of a rule text.
        std::string desc = unlockDetail ? unlockDetail->UnlockDesc.value_or("") : std::string();
        if (desc.empty() && unlockDetail) desc = unlockDetail->UnlockSimpleDesc.value_or("");
        ToastsManager::ShowWarning(desc.empty() ? Localized("Locked") : desc);
        return;
    }
    // Set ahead of the Hard branch, so the mode holds whether the level starts here or after the
    // warning.
    Cache::Game_cache::mode = Gamemode::Classicmode;
    Pages* pages = Pages::Instance();
    if (!isSkipTipShow && difficulty == Difficulty::Hard) {
        // The warning's own start button checks the energy and skips a second warning.
        const std::string pack = _imgPackageId;
        if (pages)
            pages->Open(
                LAYERS::ElementLevelMaybeLowWarning, true, false, {}, [pack](engine::Transform* screen) {
                    if (auto* page =
                            screen ? screen->gameObject()->GetComponent<ElementLevelWarning>() : nullptr)
                        page->InitUI(pack);
                });
        return;
    }
    // The privilege is tested first and makes the balance irrelevant. Otherwise one unit is
    // enough, and nothing is deducted here.
    if (UserAssetsController::HasPrivilege("InfiniteEnergy") ||
        UserAssetsController::GetUserAssetsEnergyDatas() >= 1) {
        // The pack is made current and the tutorial told before the entry begins; the entry then
        // runs on by itself, as nothing here awaits it.
        Cache::UpdateCacheCurrent_ImagePackGameId(_imgPackageId);
        OnboardingRunner::Notify("leaving", -1);
        LevelEntry::EnterAsync().Forget();
        return;
    }
    // Reached with a balance of 0 and no privilege: the player is told why, then offered energy.
    ToastsManager::ShowSuccess(Localized("Not_enough_Energy"));
    OnboardingEnergy::OpenForInsufficientEnergy();
}

// One rule shared by the tutorial entry and the press, so the two cannot disagree.
bool ImagePackGameStartGameBtnView::IsGiftEntryAvailable() const {
    return !_imgPackageId.empty() && Unlocked() && !ImagePackGameController::IsLevelComplete(_imgPackageId);
}

void ImagePackGameStartGameBtnView::OpenGiftOptions() {
    // Checked again here because the button's interactable state is not updated by UpdateUI.
    if (!IsGiftEntryAvailable()) return;
    if (OnboardingController::Enabled() && !OnboardingController::CanUse(FunctionEnum::GiftUpgrade)) return;
    OnboardingController::NotifyEntryClicked(FunctionEnum::GiftUpgrade);
    Pages* pages = Pages::Instance();
    if (!pages) return;
    // Copied for the same reason as in OnClick: the screen may be ready only after this view has
    // changed.
    const std::string pack = _imgPackageId;
    pages->Open(LAYERS::GameElementOptionsView, true, false, {}, [pack](engine::Transform* screen) {
        if (auto* panel = screen ? screen->gameObject()->GetComponent<GameElementOptionsView>() : nullptr)
            panel->InitUI(pack);
    });
}

// ---- label pulse
// -------------------------------------------------------------------------------------------

void ImagePackGameStartGameBtnView::StartAnimation() {
    engine::Text* label = btnLabel.get();
    if (!label) return;
    engine::Transform* t = label->transform();
    // Each redraw of a playable pack comes through here, so the old loop is killed first;
    // otherwise endless tweens would pile up on one label. The reset to 1 keeps the new pulse from
    // starting at a half-grown size.
    engine::Tweens::Kill(t);
    t->SetLocalScale(glm::vec3(1));
    // Grows from 1 to 1.05 in 0.6 s and shrinks back in another 0.6 s, without end. SetTarget is
    // what lets Kill find the tween by its transform.
    engine::DOScale(t, kPulseScale, kPulseSeconds)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutQuad)
        .SetTarget(t);
}

void ImagePackGameStartGameBtnView::StopAnimation() {
    engine::Text* label = btnLabel.get();
    if (!label) return;
    // Kill first, then reset: a tween still running would overwrite the scale, and without the
    // reset the label would keep the size it had mid-pulse.
    engine::Tweens::Kill(label->transform());
    label->transform()->SetLocalScale(glm::vec3(1));
}

}  // namespace game
