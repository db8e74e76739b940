/*
 * Drives the panel that shows a level's gift cards, compares them with the recommended level and
 * the experience threshold, and upgrades the lagging ones in bulk. InitUI binds an image pack;
 * OnEnable then loads the set, derives the level's figures and starts the opening animation. Page
 * notices and upgrade events keep the set, cards and hints current until OnDisable. Animations and
 * upgrades are coroutines that can outlive the panel, so they hold weak references and look again
 * after a wait. animationRunVersion marks the newest animation run, and older runs stop when they
 * find it changed.
 */
#include "game/Gifts/GameElementOptionsView.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/ElementUpgradeTypeItems.h"
#include "game/Gifts/ElementView3.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/OnboardingGrowth.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/Roles/RoleView.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/TabViewGroup.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

using engine::Ease;

// A key without a translation is shown as it is, so a missing text is visible but does not leave
// the label blank.
std::string Localized(const std::string& key) {
    return LocaleManager::GetLocalizedString(key).value_or(key);
}

// The pattern comes from the translations and is parsed at run time. A pattern with a bad
// placeholder throws, and the raw text is shown instead. A pattern that uses one argument simply
// ignores b.
std::string Format(const std::string& key, const std::string& a, const std::string& b = {}) {
    try {
        return fmt::format(fmt::runtime(Localized(key)), a, b);
    } catch (const fmt::format_error&) {
        return Localized(key);
    }
}

// Position of card p among n as 0 to 1: with five cards, p = 2 gives 0.5. A single card counts as
// the last one (1), which also avoids dividing by n - 1 = 0.
float Progress(int p, int n) {
    return n < 2 ? 1.0f : static_cast<float>(p) / static_cast<float>(n - 1);
}

// total is the spread between the first and the last start, not the gap between neighbours, so
// more cards do not lengthen the phase.
float EvaluateStagger(float total, Ease ease, float progress) {
    return total * engine::EaseCurve::Evaluate(ease, progress);
}

float EvaluateDuration(float min, float max, Ease ease, float progress) {
    return max + (min - max) * std::clamp(engine::EaseCurve::Evaluate(ease, progress), 0.0f, 1.0f);
}

// Looks at the task as it stands at the call and does not wait for it. Result() rethrows the
// stored exception, which is how its message is reached.
void LogIfFailed(engine::Task<void>& task, const char* what) {
    if (!task.IsFaulted()) return;
    try {
        task.Result();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[GameElementOptionsView] ") + what + ": " + e.what());
    }
}

}  // namespace

// The values are positional, so a field added to or moved in the declaration must be matched in
// both presets. A preset other than Cinematic gets the snappy values. The records are static, so
// the returned reference stays valid across the animation's waits.
const AnimationPresetConfig& AnimationPresetConfig::Of(AnimationPreset preset) {
    static const AnimationPresetConfig snappy{4,
                                              0.3f,
                                              0.24f,
                                              0.9f,
                                              Ease::OutSine,
                                              Ease::InSine,
                                              Ease::OutBounce,
                                              -0.3f,
                                              0.22f,
                                              0.14f,
                                              0.5f,
                                              Ease::OutQuart,
                                              Ease::InSine,
                                              Ease::OutSine,
                                              Ease::OutBack,
                                              Ease::OutBack,
                                              0.15f,
                                              0.6f,
                                              {0.5f, 180, 0},
                                              8,
                                              0,
                                              Ease::OutBounce,
                                              -0.9f};
    static const AnimationPresetConfig cinematic{1,
                                                 0.55f,
                                                 0.45f,
                                                 1.1f,
                                                 Ease::OutCubic,
                                                 Ease::InSine,
                                                 Ease::OutBack,
                                                 0.68f,
                                                 0.45f,
                                                 0.22f,
                                                 0.38f,
                                                 Ease::OutQuart,
                                                 Ease::InSine,
                                                 Ease::OutSine,
                                                 Ease::OutBack,
                                                 Ease::OutBack,
                                                 0.55f,
                                                 1.5f,
                                                 {2, 22, 0},
                                                 10,
                                                 8,
                                                 Ease::OutQuart,
                                                 0.3f};
    return preset == AnimationPreset::Cinematic ? cinematic : snappy;
}

// Call before the panel is enabled: OnEnable reads the id and stops early while it is empty. The
// id is also published in the game-wide cache.
void GameElementOptionsView::InitUI(const std::string& imgPackageId) {
    _imgPackageId = imgPackageId;
    Cache::Game_cache::current_ImagePackGameId = imgPackageId;
}

void GameElementOptionsView::Start() {
    if (engine::Transform* row = roleElementViewContainer.get())
        roleElementContainerRect = dynamic_cast<engine::RectTransform*>(row);
    // The bulk handler outlives the click as a coroutine start, so it goes through a weak
    // reference and does nothing once the panel is gone.
    engine::Ref<GameElementOptionsView> self = this;
    if (engine::Button* bulk = levelUpAllGiftsBtn.get()) {
        if (OnboardingTarget* target = OnboardingTarget::Bind(bulk, "growth-upgrade-all"))
            target->CardAtTop = true;
        bulk->onClick().AddListener([self] {
            if (GameElementOptionsView* panel = self.get())
                panel->OnClickToLevelUpAllGiftsBtnClick().Forget();
        });
    }
    if (engine::Button* cancel = levelUpAllGiftsBtnCancel.get())
        cancel->onClick().AddListener(
            engine::Bind<&GameElementOptionsView::CloseLevelUpAllGiftsWindow>(this));
    if (engine::Button* choose = upgradeTypeBtn.get())
        choose->onClick().AddListener(engine::Bind<&GameElementOptionsView::OpenUpgradeTypeChooser>(this));
}

void GameElementOptionsView::OnEnable() {
    // Looked up here as well as in Start, so the row's rectangle is known whichever of the two
    // runs first.
    if (!roleElementContainerRect.get() && roleElementViewContainer.get())
        roleElementContainerRect = dynamic_cast<engine::RectTransform*>(roleElementViewContainer.get());
    // A press while a bulk upgrade is still running is refused by _isBulkUpgrading, whatever the
    // button's state.
    if (engine::Button* bulk = levelUpAllGiftsBtn.get()) bulk->SetInteractable(true);
    CloseLevelUpAllGiftsWindow();
    // Subscribed before the early return for an unbound pack, so the removals in OnDisable match
    // in both cases.
    EventManager::OnPageToldPage.Subscribe(engine::Bind<&GameElementOptionsView::OnPageToldPage>(this));
    EventManager::OnElementUpgradeComplete.Subscribe(
        engine::Bind<&GameElementOptionsView::OnElementUpgradeComplete>(this));
    if (engine::ScrollRect* scroll = roleElementViewScrollRect.get())
        scroll->SetHorizontalNormalizedPosition(0);
    if (engine::GameObject* tip = tipObj.get()) tip->SetActive(false);
    // The layer manager shows its screens for a moment at start; a panel bound to no pack shows nothing.
    if (_imgPackageId.empty()) return;
    // Must precede the threshold look-up below, which reads the imagePackGameModel that LoadSet
    // fills.
    LoadSet();
    std::optional<UserLevelDataModel> start =
        ImagePackGameController::GetImagePackGameSubLevelData(_imgPackageId, false);
    // Cleared first, so a panel opened again without level data does not show the previous level's
    // figures.
    elementExpThreshold = 0;
    roleName.clear();
    recommendLevel = 0;
    if (start) {
        // Sub-levels count from 1 and the threshold list from 0, so sub-level 1 reads entry 0. An
        // index outside the list leaves the threshold at 0. A third of the entry is kept, in whole
        // numbers: 100 gives 33.
        const int index = start->CurrentSubLevel - 1;
        if (imagePackGameModel && imagePackGameModel->ElementExpThreshold && index >= 0 &&
            index < static_cast<int>(imagePackGameModel->ElementExpThreshold->size()))
            elementExpThreshold = (*imagePackGameModel->ElementExpThreshold)[static_cast<size_t>(index)] / 3;
        // This is the translation key, not the text. The title translates it, while the cards
        // receive the key.
        if (const RoleOrThemeModel* role = ImagePackGameController::GetRoleOrTheme(start->RoleId))
            roleName = role->NameLangKey.value_or("");
        recommendLevel = ImagePackGameController::GetImagePackGameRecommendedGiftLevel(
            _imgPackageId, start->CurrentSubLevel);
    }
    // Not awaited: the hints below need just the loaded data, so they need not wait for the cards
    // to fill and fly in.
    _opening = InitElementsView(imagePackElementModels, true, true);
    LogIfFailed(_opening, "opening");
    UpdateHint();
}

// The version is raised before the sequence is killed because the kill wakes the run waiting in
// AnimShowElements. That run must already find a newer version, or it would go on to lay out a
// hidden panel.
void GameElementOptionsView::OnDisable() {
    ++animationRunVersion;
    activeElementSequence.Kill();
    engine::Tweens::Kill(transform());
    EventManager::OnPageToldPage.Unsubscribe(engine::Bind<&GameElementOptionsView::OnPageToldPage>(this));
    EventManager::OnElementUpgradeComplete.Unsubscribe(
        engine::Bind<&GameElementOptionsView::OnElementUpgradeComplete>(this));
}

void GameElementOptionsView::LoadSet() {
    // Reset before the call, so a look-up that finds nothing leaves no model from an earlier pack.
    // Without a set, the list becomes empty and the panel works on with no gifts.
    imagePackGameModel = nullptr;
    std::optional<ElementController::GameElements> set =
        ImagePackGameController::GetImagePackGameDifficultyData(_imgPackageId, &imagePackGameModel);
    imagePackElementModels = set.value_or(ElementController::GameElements{});
}

// set is taken by value because callers pass imagePackElementModels itself, which is overwritten
// here. With isDisableAllChildren the cards are dealt anew; without it the cards on show are
// refreshed in place.
engine::Task<void> GameElementOptionsView::InitElementsView(ElementController::GameElements set,
                                                            bool playInitAnim, bool isDisableAllChildren) {
    imagePackElementModels = std::move(set);
    // Hides leftovers of a larger set. PrepareElementTransforms activates a card again for a gift
    // it can show, so spare children stay hidden.
    if (engine::Transform* row = roleElementViewContainer.get(); row && isDisableAllChildren)
        for (int i = 0; i < row->childCount(); ++i) row->GetChild(i)->gameObject()->SetActive(false);
    if (engine::Text* title = titleText.get())
        title->SetText(Format("DateWithRoleName", Localized(roleName)));
    if (RoleView* role = roleView.get(); role && imagePackGameModel && imagePackGameModel->RoleOrThemeId)
        role->SetId(*imagePackGameModel->RoleOrThemeId, "", false, false);
    // The figure shown is already the third computed in OnEnable, the same one the cards and the
    // threshold check use.
    if (engine::Text* text = expThresholdHintText.get())
        text->SetText(Format("ExpThreshold", std::to_string(elementExpThreshold)));
    if (engine::Text* text = recommendLevelHintText.get())
        text->SetText(Localized("RecommendGiftLevel") + fmt::format("Lv.{0}", recommendLevel));
    if (engine::Text* text = favGiftTipText.get())
        text->SetText(Localized("GameElementOptionsView/GiftFavoriteExpHint"));
    if (ImagePackGameStartGameBtnView* start = StartGameBtn.get()) start->InitView(_imgPackageId, true);
    auto show = AnimShowElements(playInitAnim, isDisableAllChildren);
    co_await show;
}

// Fills one child of the row per gift and returns the filled ones, hidden at scale 0 and set at
// their starting place. Gifts without a child, a record or a card view are left out, so a position
// in the result need not equal the gift's index in the set.
engine::Task<std::vector<engine::Ref<engine::Transform>>> GameElementOptionsView::PrepareElementTransforms() {
    std::vector<engine::Ref<engine::Transform>> result;
    engine::Ref<GameElementOptionsView> self = this;
    // A copy, because a page notice can run LoadSet and replace the member while a card is being
    // filled.
    const ElementController::GameElements set = imagePackElementModels;
    for (size_t i = 0; i < set.size(); ++i) {
        engine::Transform* row = roleElementViewContainer.get();
        if (!self.get() || !row) break;
        // The row's children are a fixed supply: gifts beyond their number get no card.
        if (static_cast<int>(i) >= row->childCount()) continue;
        engine::Transform* cardObject = row->GetChild(static_cast<int>(i));
        const int id = set[i]->UserElementData.Id;
        std::optional<ElementModelInPanel> record = ElementController::GetElementDetail(id, false);
        if (!record) {
            engine::Debug::LogError(fmt::format("元素数据未找到，ID: {0}", id));
            continue;
        }
        auto* card = cardObject->gameObject()->GetComponent<ElementView3>();
        if (!card) continue;
        if (engine::Button* button = card->upgradeBtn.get())
            OnboardingTarget::Bind(button, "upgrade-gift", {}, id);
        // Weak, since the card can be destroyed while its fill is awaited.
        engine::Ref<engine::Transform> cardRef = cardObject;
        // The card is filled while active, so its picture load runs.
        cardObject->gameObject()->SetActive(true);
        // Active for the fill yet invisible, so the player does not see half-filled cards.
        cardObject->SetLocalScale({0, 0, 0});
        auto fill = card->SetElementData(
            record, true, ElementLevelOptionsData{elementExpThreshold, roleName, set[i]->Type});
        co_await fill;
        engine::Transform* live = cardRef.get();
        if (!live) continue;
        const glm::vec3 p = live->localPosition();
        // The starting x grows with the gift's index, while y and z stay as laid out in the scene.
        // The build step later moves x to the final slot.
        live->SetLocalPosition({InitStartX + InitOffsetPerIndex * static_cast<float>(i), p.y, p.z});
        live->SetLocalEulerAngles(InitRotation);
        live->SetLocalScale({0, 0, 0});
        result.push_back(cardRef);
    }
    co_return result;
}

// Builds one timeline in two passes. First the cards pop up to 0.8 from first to last; then, from
// last to first, they slide to their slots, grow to full size, turn and shake. Destroyed cards are
// skipped but still count in n, so the timing of the others does not shift.
engine::Sequence GameElementOptionsView::BuildElementAnimationSequence(const AnimationPresetConfig& c) {
    engine::Sequence sequence = engine::Tweens::Sequence();
    const int n = static_cast<int>(elementTrans.size());
    float phase1End = 0;
    for (int i = 0; i < n; ++i) {
        engine::Transform* card = elementTrans[static_cast<size_t>(i)].get();
        if (!card) continue;
        // One progress value drives both figures: later cards start later and also run shorter,
        // which tightens the end of the pass.
        const float progress = Progress(i, n);
        const float delay = EvaluateStagger(c.Phase1TotalStagger, c.Phase1StaggerEase, progress);
        const float duration =
            EvaluateDuration(c.Phase1MinDuration, c.Phase1MaxDuration, c.Phase1DurationEase, progress);
        engine::Debug::Log(fmt::format(
            "[BuildElementAnimationSequence] Element {0} delay: {1}, duration: {2}", i, delay, duration));
        sequence.Insert(delay, engine::DOScale(card, 0.8f, duration).SetEase(c.Phase1ScaleEase));
        // The card that starts last need not end last. One with delay 0.1 and duration 0.5 ends at
        // 0.6, a later one with 0.2 and 0.3 at 0.5, so the end stays 0.6.
        phase1End = std::max(phase1End, delay + duration);
    }
    for (int p = 0; p < n; ++p) {
        // Walks backwards: with five cards, p = 0 handles index 4. Timing follows p, whereas the
        // slot follows index.
        const int index = n - 1 - p;
        engine::Transform* card = elementTrans[static_cast<size_t>(index)].get();
        if (!card) continue;
        const float progress = Progress(p, n);
        // A negative gap makes this pass overlap the first: an end of 0.9 with a gap of -0.3
        // starts the first card at 0.6. The lower bound keeps a large negative gap from asking for
        // a time before the timeline begins.
        const float start =
            std::max(0.0f, phase1End + c.Phase2Gap +
                               EvaluateStagger(c.Phase2TotalStagger, c.Phase2StaggerEase, progress));
        const float d =
            EvaluateDuration(c.Phase2MinDuration, c.Phase2MaxDuration, c.Phase2DurationEase, progress);
        sequence.Insert(
            start, engine::DOLocalMoveX(card, LayoutItemSpacing * static_cast<float>(index) + InitStartX, d)
                       .SetEase(c.Phase2MoveEase));
        sequence.Insert(start, engine::DOScale(card, 1.0f, d).SetEase(c.Phase2ScaleEase));
        sequence.Insert(start,
                        engine::DOLocalRotate(card, AfterRotation, d, engine::RotateMode::FastBeyond360)
                            .SetEase(c.Phase2RotateEase));
        engine::Ref<engine::Transform> ref = card;
        // Run when the shake begins and again when it ends, so the shake works around the exact
        // resting angle and leaves no remainder of it on the card.
        auto settle = [ref] {
            if (engine::Transform* t = ref.get()) t->SetLocalEulerAngles(AfterRotation);
        };
        // start + d is when the card lands. A negative ShakeDelay begins the shake before that,
        // and the ratio adds a further wait for each step of p.
        const float shakeAt =
            std::max(0.0f, start + c.ShakeDelay + d + c.ShakeDelayRatio * static_cast<float>(p));
        sequence.Insert(shakeAt, engine::DOShakeRotation(card, c.ShakeDuration, c.ShakeStrength,
                                                         c.ShakeVibrato, c.ShakeRandomness, true)
                                     .SetEase(c.ShakeEase)
                                     .OnPlay(settle)
                                     .OnComplete(settle));
    }
    sequence.SetUpdate(true);
    return sequence;
}

// Changes the width alone. The row's height is kept, and without a rectangle nothing happens.
void GameElementOptionsView::SetRowWidth(float width) {
    if (engine::RectTransform* row = roleElementContainerRect.get())
        row->SetSizeDelta({width, row->sizeDelta().y});
}

// Either refreshes the visible cards or deals them anew and then widens the row. A new deal takes
// a version number and compares it after its waits, so when a later run or OnDisable raises the
// number, this one leaves the layout alone.
engine::Task<void> GameElementOptionsView::AnimShowElements(bool playInitAnim, bool isDisableAllChildren) {
    engine::Debug::Log(
        fmt::format("[GameElementOptionsView] AnimShowElements: playInitAnim={0}, isDisableAllChildren={1}",
                    playInitAnim ? "True" : "False", isDisableAllChildren ? "True" : "False"));
    engine::Ref<GameElementOptionsView> self = this;
    // This path keeps elementTrans and the version, because the cards are already in their slots.
    if (!isDisableAllChildren) {
        auto refresh = RefreshCards();
        co_await refresh;
        co_return;
    }
    auto prepare = PrepareElementTransforms();
    std::vector<engine::Ref<engine::Transform>> cards = co_await prepare;
    if (!self.get()) co_return;
    elementTrans = std::move(cards);
    // Taken after the cards are filled, and before the old sequence is killed, so the run that was
    // waiting on that sequence wakes to an outdated number.
    const int version = ++animationRunVersion;
    activeElementSequence.Kill();
    const AnimationPresetConfig& config = AnimationPresetConfig::Of(animationPreset);
    if (playInitAnim) {
        auto wait = engine::Delay(PanelShowDelayMs / 1000.0, engine::Clock::Game);
        co_await wait;
    }
    if (!self.get() || animationRunVersion != version) co_return;
    if (!elementTrans.empty()) {
        engine::Sequence sequence = BuildElementAnimationSequence(config);
        // Preset times are before this factor: at a TimeScale of 4, one second of timeline lasts a
        // quarter of a second.
        sequence.SetSpeed(config.TimeScale);
        activeElementSequence = sequence;
        // The wait ends both when the sequence finishes and when it is killed early, so the
        // version has to be compared afterwards to tell the two apart.
        auto done = sequence.AsyncWaitForKill();
        co_await done;
        if (!self.get()) co_return;
        // Cleared just when it is still this run's sequence. A later run may have stored its own
        // by now, and clearing that would leave it beyond the reach of Kill.
        if (activeElementSequence.core() == sequence.core()) activeElementSequence = engine::Sequence();
        if (animationRunVersion != version) co_return;
    }
    auto pause = engine::Delay(FinalLayoutDelayMs / 1000.0, engine::Clock::Game);
    co_await pause;
    if (!self.get() || animationRunVersion != version) co_return;
    const int n = static_cast<int>(imagePackElementModels.size());
    // n cards have n - 1 gaps: five gifts need four spacings plus the start offset and the tail.
    // An empty set gets 0, as the formula would count a gap of -1.
    SetRowWidth(n == 0 ? 0 : static_cast<float>(n - 1) * LayoutItemSpacing + InitStartX + LayoutPaddingTail);
}

// Shrinks the cards one after another, refills them while small and grows them back, so new values
// appear inside the movement. It works on the cards the last full deal left in elementTrans.
engine::Task<void> GameElementOptionsView::RefreshCards() {
    engine::Ref<GameElementOptionsView> self = this;
    for (size_t k = 0; k < elementTrans.size(); ++k) {
        engine::Transform* card = elementTrans[k].get();
        if (!card) continue;
        engine::Ref<engine::Transform> ref = card;
        engine::DOScale(card, 0.8f, 0.5f)
            .SetDelay(0.2f * static_cast<float>(k))
            .SetEase(Ease::OutBack)
            .OnComplete([self, ref] {
                GameElementOptionsView* panel = self.get();
                engine::Transform* t = ref.get();
                if (!panel || !t) return;
                auto* view = t->gameObject()->GetComponent<ElementView3>();
                // The id comes from the card's own data, not from k, because elementTrans can be
                // shorter than the set.
                const int id = view && view->elementData() ? view->elementData()->Id : 0;
                std::optional<ElementModelInPanel> record = ElementController::GetElementDetail(id, false);
                if (!record) {
                    engine::Debug::LogError(fmt::format("元素数据未找到，ID: {0}", id));
                    return;
                }
                // Read from the set as it is when the callback runs; a gift no longer in it is
                // shown with no source.
                ElementMatchSourceType type = ElementMatchSourceType::None;
                for (const auto& gift : panel->imagePackElementModels)
                    if (gift->UserElementData.Id == id) type = gift->Type;
                view->SetElementData(
                        record, true,
                        ElementLevelOptionsData{panel->elementExpThreshold, panel->roleName, type})
                    .Forget();
                engine::DOScale(t, 1.0f, 0.2f).SetEase(Ease::InBack);
            });
    }
    // The last card starts at 0.2 x (n - 1) and needs 0.5 to shrink and 0.2 to grow. With five
    // cards it is done at 1.5, and the wait is 1.7.
    auto wait = engine::Delay(0.2 * static_cast<double>(elementTrans.size()) + 0.7, engine::Clock::Game);
    co_await wait;
    GameElementOptionsView* panel = self.get();
    if (!panel) co_return;
    // During a bulk upgrade the button is left alone; the click handler that disabled it turns it
    // on again at its end.
    if (engine::Button* bulk = panel->levelUpAllGiftsBtn.get(); bulk && !panel->_isBulkUpgrading)
        bulk->SetInteractable(true);
}

// Both badges are judged independently, but there is one hint text: gifts below the recommended
// level come first, then those below the threshold, then the message that nothing is left to
// raise.
void GameElementOptionsView::UpdateHint() {
    auto [belowRecommend, recommendCost, recommendTarget] =
        ElementController::CheckGiftsWithRecommendLevel(imagePackElementModels, recommendLevel);
    auto [belowThreshold, thresholdCost, thresholdTarget] = ElementController::CheckGiftsWithThreshold(
        imagePackElementModels, elementExpThreshold, recommendLevel);
    auto badge = [](engine::Image* image, bool lagging) {
        if (!image) return;
        // Stops a fade still running from an earlier update, which would otherwise compete with
        // the new one for the same image.
        engine::Tweens::Kill(image);
        // Full opacity without the check mark means gifts are lagging; 0.3 with the mark means the
        // goal is met.
        engine::DOFade(image, lagging ? 1.0f : 0.3f, 0.3f).SetEase(Ease::InOutSine);
        if (engine::Transform* check = image->transform()->Find("[CheckImage]"))
            check->gameObject()->SetActive(!lagging);
    };
    badge(recommendLevelDialogImage.get(), !belowRecommend.empty());
    badge(maxRewardDialogImage.get(), !belowThreshold.empty());
    engine::Text* hint = QuickUpgradeHintText.get();
    if (!hint) return;
    if (!belowRecommend.empty())
        hint->SetText(Format("QuickUpgradeRecommend", std::to_string(belowRecommend.size()),
                             std::to_string(recommendLevel)));
    else if (!belowThreshold.empty())
        hint->SetText(Format("QuickUpgradeThreshold", std::to_string(belowThreshold.size()),
                             std::to_string(thresholdTarget)));
    else
        hint->SetText(Localized("QuickUpgradeMax"));
}

// Reloads data and hints but does not redraw the cards; those are refilled by
// OnElementUpgradeComplete.
void GameElementOptionsView::OnPageToldPage(LAYERS layerSay, LAYERS layerDo, bool openOrClose,
                                            std::string info) {
    engine::Debug::Log(fmt::format(
        "[GameElementOptionsView] OnPageToldPage: oldLayer={0}, newLayer={1}, isShow={2}, elementId={3}",
        LayerName(layerSay), LayerName(layerDo), openOrClose ? "True" : "False", info));
    // The upgrade screen's close notices (with the level's context, and the plain refresh after an
    // upgrade) both mean gift levels may have changed: the set and the hints are read again.
    const bool upgradeClosed =
        layerSay == LAYERS::ElementUpgradePanel && layerDo == LAYERS::ElementPanel && openOrClose;
    // A notice aimed at ElementLevelNotEnoughFail passes whoever sent it and whichever way
    // openOrClose stands.
    if (layerDo != LAYERS::ElementLevelNotEnoughFail && !upgradeClosed) return;
    LoadSet();
    UpdateHint();
}

void GameElementOptionsView::OnElementUpgradeComplete(int elementId, int upgradeLevel, bool /*isToStore*/) {
    for (size_t i = 0; i < imagePackElementModels.size(); ++i) {
        std::shared_ptr<GameElementModel>& gift = imagePackElementModels[i];
        if (gift->UserElementData.Id != elementId) continue;
        // The set may already have been reloaded with this level, in which case there is nothing
        // to redo.
        if (upgradeLevel == gift->UserElementData.Level) return;
        // gift is a reference into the set, so the update reaches the list that the hints and the
        // card below read.
        ElementController::UpdateGameElementModel(gift);
        engine::Transform* row = roleElementViewContainer.get();
        // A gift's index in the set is also its child index in the row, as in
        // PrepareElementTransforms.
        if (row && static_cast<int>(i) < row->childCount()) {
            if (auto* card = row->GetChild(static_cast<int>(i))->gameObject()->GetComponent<ElementView3>()) {
                auto fill =
                    card->SetElementData(ElementController::GetElementDetail(elementId, false), true,
                                         ElementLevelOptionsData{elementExpThreshold, roleName, gift->Type});
                LogIfFailed(fill, "card refill");
            }
        }
        UpdateHint();
        return;
    }
}

// In GameScene the gift page is opened with this panel left as it is; in MainScene the panel is
// hidden and the home tab switched. In another scene the click does nothing.
void GameElementOptionsView::OnClickToElementStoreBtnClick() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    const std::string name = scene ? scene->name() : std::string();
    Pages* pages = Pages::Instance();
    if (name == "GameScene") {
        if (pages) pages->Open(LAYERS::ElementPanel);
    } else if (name == "MainScene") {
        if (pages) pages->Hide(LAYERS::GameElementOptionsView);
        if (TabViewGroup* tabs = TabViewGroup::Instance()) tabs->ShowTab(HomeTabName::GiftPanel, true);
    }
}

void GameElementOptionsView::OnClickToOpenBoxPanelBtnClick() {
    if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::BoxesShowPage);
}

void GameElementOptionsView::OnClickToFailPanel() {
    if (Pages* pages = Pages::Instance()) pages->Hide(LAYERS::GameElementOptionsView);
    EventManager::GameOver(true);
}

void GameElementOptionsView::OnClickTipBtn() {
    engine::GameObject* tip = tipObj.get();
    if (!tip) return;
    engine::Transform* t = tip->transform();
    // A second click restarts the display. Without the kill, the first click's pending shrink
    // would hide the tip too early.
    engine::Tweens::Kill(t);
    t->SetLocalScale({0, 0, 0});
    tip->SetActive(true);
    engine::DOScale(t, 1.0f, 0.5f).SetEase(Ease::OutBack);
    engine::Ref<engine::GameObject> ref = tip;
    // Queued together with the pop-up: the shrink starts 5.5 seconds after the click and takes
    // 0.5, so the tip is switched off at 6.
    engine::DOScale(t, 0.0f, 0.5f).SetDelay(5.5f).SetUpdate(true).SetEase(Ease::InBack).OnComplete([ref] {
        if (engine::GameObject* live = ref.get()) live->SetActive(false);
    });
}

void GameElementOptionsView::OpenUpgradeTypeChooser() {
    engine::GameObject* window = levelUpAllGiftsWindow.get();
    auto* chooser = window ? window->GetComponent<ElementUpgradeTypeItems>() : nullptr;
    // Refused during a bulk upgrade, so a second way of upgrading cannot be opened over the same
    // gifts.
    if (!chooser || _isBulkUpgrading) return;
    chooser->SetData(imagePackElementModels, recommendLevel, elementExpThreshold, _imgPackageId);
}

void GameElementOptionsView::CloseLevelUpAllGiftsWindow() {
    if (engine::GameObject* window = levelUpAllGiftsWindow.get()) window->SetActive(false);
}

// ---- the bulk upgrade ------------------------------------------------------------------------------

engine::Task<void> GameElementOptionsView::OnClickToLevelUpAllGiftsBtnClick() {
    // Set before the first wait below, the flag turns away a second press while the upgrades are
    // still being answered.
    if (_isBulkUpgrading) co_return;
    _isBulkUpgrading = true;
    if (engine::Button* bulk = levelUpAllGiftsBtn.get()) bulk->SetInteractable(false);
    engine::Ref<GameElementOptionsView> self = this;
    // Owned here and filled by reference, so the counts reached so far survive when RunBulkUpgrade
    // throws or stops early.
    BulkUpgradeResult result;
    bool beganLesson = false;
    std::exception_ptr failure;
    try {
        auto run = RunBulkUpgrade(result, beganLesson);
        co_await run;
    } catch (...) {
        // Held back until the lesson, the button and the subscribers have been served, then
        // rethrown at the end.
        failure = std::current_exception();
    }
    // The growth lesson hears how its upgrade ended, whatever the outcome.
    if (beganLesson)
        OnboardingGrowth::UpgradeFinished(result.UpgradedCount, result.InsufficientCoins,
                                          result.Completed && !failure);
    GameElementOptionsView* panel = self.get();
    if (panel) {
        // Lowered before the event is raised, so a subscriber finds the panel ready for another
        // run. Subscribers are also told after a failure, with Completed still false.
        panel->_isBulkUpgrading = false;
        if (engine::Button* bulk = panel->levelUpAllGiftsBtn.get()) bulk->SetInteractable(true);
        if (panel->BulkUpgradeCompleted.HasSubscribers()) panel->BulkUpgradeCompleted.Raise(result);
    }
    if (failure) std::rethrow_exception(failure);
}

// Requests one upgrade per gift in the list, strictly in turn: the next gift is looked at after
// the previous answer, so its price is compared with the coins left by then.
engine::Task<void> GameElementOptionsView::RunBulkUpgrade(BulkUpgradeResult& result, bool& beganLesson) {
    engine::Ref<GameElementOptionsView> self = this;
    // Stored before anything can fail, so the caller can close the lesson on every way out.
    beganLesson = OnboardingGrowth::BeginUpgrade();
    // The list is chosen once: the gifts below the recommended level first, else those under the cap.
    auto [belowRecommend, recommendCost, recommendTarget] =
        ElementController::CheckGiftsWithRecommendLevel(imagePackElementModels, recommendLevel);
    ElementController::GameElements list = belowRecommend;
    if (list.empty())
        list = std::get<0>(ElementController::CheckGiftsWithThreshold(imagePackElementModels,
                                                                      elementExpThreshold, recommendLevel));
    for (const std::shared_ptr<GameElementModel>& gift : list) {
        const int id = gift->UserElementData.Id;
        std::optional<ElementModelInPanel> record = ElementController::GetElementDetail(id, false);
        // Records are read afresh for each gift. Locked gifts are passed over, as are those at
        // level 30 or above; level 29 can still rise once.
        if (!record || !record->IsUnlock || record->Level > 29) continue;
        // Goes on instead of stopping, since a later gift may be cheaper: with 100 coins and
        // prices of 120 and 80, the first is flagged and the second requested.
        if (record->Price > UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN)) {
            result.InsufficientCoins = true;
            continue;
        }
        // Turns the callback into something to await. The callback shares ownership, so a late
        // answer still has a valid place to go even if this coroutine is gone.
        auto answer = std::make_shared<engine::CompletionSource<std::pair<bool, int>>>();
        ElementController::UpgradeElement(id, [answer](bool ok, int code) {
            answer->TrySetResult({ok, code});
        });
        auto wait = answer->Task();
        const std::pair<bool, int> outcome = co_await wait;
        if (outcome.first) {
            ++result.UpgradedCount;
            // The cards of the gift take the same upgrade path as after a single upgrade; the notice
            // names the level reached, so no card buys it a second time.
            EventManager::ElementUpgradeComplete(id, ElementController::GetElementLevel(id), false);
        } else if (outcome.second == ElementController::UpgradeResult::NotEnoughCoins ||
                   outcome.second == ElementController::UpgradeResult::SpendRefused) {
            // A refusal over coins is noted and the next gift is tried. Other errors end the run
            // in the branch below, leaving Completed false and skipping the final refresh.
            result.InsufficientCoins = true;
        } else {
            co_return;
        }
    }
    // The answers may arrive after the panel is destroyed. Upgrades made so far stay counted, but
    // the run does not report completion.
    GameElementOptionsView* panel = self.get();
    if (!panel) co_return;
    for (std::shared_ptr<GameElementModel>& gift : panel->imagePackElementModels)
        ElementController::UpdateGameElementModel(gift);
    if (panel->gameObject()->activeInHierarchy()) {
        // Two false flags choose the in-place refresh, so the cards are not dealt again. A hidden
        // panel skips it, as OnEnable reloads the set anyway.
        auto refresh = panel->InitElementsView(panel->imagePackElementModels, false, false);
        co_await refresh;
        if (GameElementOptionsView* live = self.get()) live->UpdateHint();
    }
    // Means the list was walked to its end, not that every gift rose; shortage of coins is told by
    // InsufficientCoins.
    result.Completed = true;
}

}  // namespace game
