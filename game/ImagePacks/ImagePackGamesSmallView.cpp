/*
 * Runs the pop-over's fold state, fills its list and scrolls the list to the selected pack.
 * UpdateUI sets the button texts and starts a refresh that reuses list children over several
 * frames, while OnShowMoreButtonClick toggles the fold with a tween on the pop-over's vertical
 * scale. Refresh and tween end in either order, and both then call ScrollToActive, which acts only
 * once the list is filled and fully unfolded. Two version counters, raised on disabling, make
 * waiting coroutines give up. The selected pack is read from Cache.
 */
#include "game/ImagePacks/ImagePackGamesSmallView.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackSmallWrapView.h"
#include "game/Locale/LocaleManager.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/UI/Layers/MainPanel.h"

#include "engine/async/Async.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/render/Screen.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// The engine's float comparison.
bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude, with a tiny floor for values at zero.
    // So 1 and 1.0000005 match, while 0.0001 against 0 does not: a scale near zero still counts as
    // unfolded.
    return std::fabs(a - b) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8);
}

// A missing object reads as scale 0, so it can pass the folded test but never the settled one.
float ScaleY(const engine::Ref<engine::GameObject>& go) {
    engine::GameObject* g = go.get();
    return g ? g->transform()->localScale().y : 0.0f;
}

}  // namespace

float ImagePackGamesSmallView::ScrollPositionFor(float contentHeight, float viewportHeight,
                                                 float entryTopBelow) {
    // With content 1000 high and a viewport of 400, s is 600: an entry 150 below the top gives
    // 0.75, and one 900 below gives -0.5, clamped to 0. The early return also keeps the division
    // away from zero.
    const float s = contentHeight - viewportHeight;
    if (s <= 0) return 1.0f;
    const float d = std::max(0.0f, entryTopBelow);
    return std::clamp(1.0f - d / s, 0.0f, 1.0f);
}

// isShowMore drops as soon as folding starts, but the overlay and the scale reach their folded
// state only when the tween ends, so this stays false during the animation.
bool ImagePackGamesSmallView::IsCollapsed() const {
    engine::GameObject* overlay = bgOverlay.get();
    return !isShowMore && !(overlay && overlay->activeSelf()) && Approximately(ScaleY(popOverObj), 0.0f);
}

// Scrolling is enabled only when the unfold tween completes, so this needs the animation finished
// as well as the refresh.
bool ImagePackGamesSmallView::IsSettled() const {
    engine::ScrollRect* scroll = scrollRect2.get();
    return isShowMore && !_isRefreshingElements && scroll && scroll->enabled() &&
           Approximately(ScaleY(popOverObj), 1.0f);
}

engine::Transform* ImagePackGamesSmallView::Content() const {
    engine::ScrollRect* scroll = scrollRect2.get();
    return scroll ? scroll->content() : nullptr;
}

void ImagePackGamesSmallView::SetScrolling(bool on) {
    if (engine::ScrollRect* scroll = scrollRect2.get()) {
        // Movement is stopped on every switch, so leftover scroll speed does not carry over into
        // the next state.
        scroll->StopMovement();
        scroll->SetEnabled(on);
    }
}

// ---- life cycle -----------------------------------------------------------------------------------------

void ImagePackGamesSmallView::Awake() {
    if (engine::GameObject* overlay = bgOverlay.get()) overlay->SetActive(false);
}

void ImagePackGamesSmallView::Start() {
    if (engine::Button* show = showMoreButton.get()) {
        show->gameObject()->SetActive(true);
        show->transform()->SetLocalScale(glm::vec3(1));
        show->onClick().AddListener(engine::Bind<&ImagePackGamesSmallView::OnShowMoreButtonClick>(this));
        OnboardingTarget::Bind(show, "role-ready");
    }
    if (engine::Button* hide = hideMoreButton.get()) {
        // Both buttons call the same toggle; isShowMore decides the direction, not the button
        // pressed.
        hide->onClick().AddListener(engine::Bind<&ImagePackGamesSmallView::OnShowMoreButtonClick>(this));
        OnboardingTarget::Bind(hide, "role-close");
    }
    OnboardingTarget::Bind(scrollRect2.get(), "role-list");
    if (engine::GameObject* overlay = bgOverlay.get()) {
        // A 160 by 100 area that stands for the overlay as the tutorial's target.
        // RefreshDismissTarget moves it to a free spot above the pop-over and hides it when there
        // is none.
        engine::RectTransform* focus =
            engine::UIFactory::CreateRect("OnboardingDismissFocus", overlay->transform(), {0.5f, 0.5f},
                                          {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {160, 100});
        dismissFocus = focus;
        if (auto* b = overlay->GetComponent<engine::Button>()) {
            OnboardingTarget::Bind(b, "role-dismiss", {}, -1, focus);
            b->onClick().AddListener(engine::Bind<&ImagePackGamesSmallView::OnClickBGOverlay>(this));
        }
    }
}

void ImagePackGamesSmallView::OnEnable() {
    EventManager::OnUpdateRoleMainImgPackList.Subscribe(
        engine::Bind<&ImagePackGamesSmallView::UpdateUI>(this));
    EventManager::OnSnapEvent.Subscribe(engine::Bind<&ImagePackGamesSmallView::OnSnap>(this));
    SetScrolling(false);
    if (engine::GameObject* pop = popOverObj.get()) {
        // Folded means active but squashed to zero height; the object is not deactivated.
        pop->SetActive(true);
        pop->transform()->SetLocalScale({1, 0, 1});
    }
    isShowMore = false;
    UpdateUI();
    // The number is taken after the increase, so an automatic unfold still waiting from an earlier
    // enable no longer matches.
    const int version = ++enableVersion_;
    if (isShow) UnfoldLater(version).BindTo(this).Forget();
}

void ImagePackGamesSmallView::OnDisable() {
    EventManager::OnUpdateRoleMainImgPackList.Unsubscribe(
        engine::Bind<&ImagePackGamesSmallView::UpdateUI>(this));
    EventManager::OnSnapEvent.Unsubscribe(engine::Bind<&ImagePackGamesSmallView::OnSnap>(this));
    // Raising both counters stops a refresh or an automatic unfold at its next check. A stopped
    // refresh returns without clearing the busy flag, so it is cleared here.
    ++_refreshVersion;
    ++enableVersion_;
    _isRefreshingElements = false;
    Fold(false);
}

void ImagePackGamesSmallView::OnDestroy() {
    if (engine::GameObject* pop = popOverObj.get()) engine::Tweens::Kill(pop->transform());
}

// Folds at once; the argument is ignored. The tween is killed before the scale is set so that it
// cannot write over the folded value.
void ImagePackGamesSmallView::Fold(bool) {
    isShowMore = false;
    if (engine::GameObject* pop = popOverObj.get()) {
        engine::Tweens::Kill(pop->transform());
        pop->transform()->SetLocalScale({1, 0, 1});
    }
    SetScrolling(false);
    if (engine::GameObject* overlay = bgOverlay.get()) overlay->SetActive(false);
}

engine::Task<void> ImagePackGamesSmallView::UnfoldLater(int version) {
    auto wait = engine::Delay(kAutoUnfoldSeconds);
    co_await wait;
    // The click handler is a toggle, so calling it when the list has been opened during the delay
    // would fold it again.
    if (version != enableVersion_ || isShowMore) co_return;
    OnShowMoreButtonClick();
}

// ---- texts and entries ------------------------------------------------------------------------------------

void ImagePackGamesSmallView::UpdateUI() {
    InitText();
    RefreshElementsView();
}

void ImagePackGamesSmallView::InitText() {
    std::size_t n = 0;
    // Null entries are not counted. Three packs give "3 Ready" when no localized word is found.
    for (const ImagePackGameModel* pack : ImagePackGameController::GetAllRoleOrThemeMainCanPlayConfigs())
        if (pack) ++n;
    const std::string text =
        fmt::format("{0} {1}", n, LocaleManager::GetLocalizedString("Ready").value_or("Ready"));
    if (engine::Text* t = showMoreText.get()) t->SetText(text);
    if (engine::Text* t = hideMoreText.get()) t->SetText(text);
}

void ImagePackGamesSmallView::RefreshElementsView() {
    const int version = ++_refreshVersion;
    // Set before the coroutine does its work, so that IsSettled and ScrollToActive treat the list
    // as busy from this call on.
    _isRefreshingElements = true;
    yields_ = 0;
    Refresh(version).BindTo(this).Forget();
}

engine::Task<void> ImagePackGamesSmallView::Refresh(int version) {
    // Waiting a frame first merges calls made in the same frame: the earlier ones wake up with an
    // old version and leave without touching the list.
    auto first = engine::NextFrame();
    co_await first;
    if (IsDestroyed() || !isActiveAndEnabled() || version != _refreshVersion) co_return;
    engine::Transform* content = Content();
    engine::GameObject* prototype = entryTemplate.get();
    if (!content || !prototype) {
        // The flag must be cleared on this exit too, or the view would never count as settled.
        _isRefreshingElements = false;
        co_return;
    }
    const std::vector<ImagePackGameDataUnlockInfo> entries =
        ImagePackGameController::GetAllRoleOrThemeMainConfigsOrderByUnlock(isAllRole);
    _activePackageId = Cache::current_SelectedHomePackageId;
    int filled = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string id = entries[i].ImagePackGameModel.Id.value_or("");
        std::optional<UserLevelDataModel> data =
            ImagePackGameController::GetImagePackGameSubLevelData(id, false);
        // A skipped pack does not advance filled, so it leaves no gap among the children.
        if (!data) continue;
        // Reuse the next child (the template excepted), else make one.
        engine::GameObject* entry = nullptr;
        // seen counts the children without the template, so the place of the template among them
        // does not matter. With filled at 2, the third other child is taken.
        int seen = 0;
        for (int c = 0; c < content->childCount(); ++c) {
            engine::GameObject* child = content->GetChild(c)->gameObject();
            if (child == prototype) continue;
            if (seen++ == filled) {
                entry = child;
                break;
            }
        }
        if (!entry) entry = engine::Instantiate(prototype, content);
        ++filled;
        entry->SetActive(true);
        // The name is the key by which ScrollToActive finds the entry of a pack.
        entry->SetName(id);
        if (auto* view = entry->GetComponent<ImagePackSmallWrapView>())
            view->SetImagePackGameData(*data, static_cast<int>(i));
        // Waits after positions 0, 5, 10 and so on, so 12 entries with data spread over three
        // waits. A skipped pack at such a position passes over its wait.
        if (i % kEntriesPerFrame == 0) {
            ++yields_;
            auto frame = engine::NextFrame();
            co_await frame;
            // During the wait the view may have been disabled or a newer refresh started; going on
            // would let two passes fill the same children.
            if (IsDestroyed() || !isActiveAndEnabled() || version != _refreshVersion) co_return;
        }
    }
    // Children left over from a longer list are hidden and kept for reuse: with 8 children and 5
    // filled, the last 3 go inactive.
    int seen = 0;
    for (int c = 0; c < content->childCount(); ++c) {
        engine::GameObject* child = content->GetChild(c)->gameObject();
        if (child == prototype) continue;
        if (seen++ >= filled) child->SetActive(false);
    }
    // Must come before ScrollToActive below, which does nothing while this flag is set.
    _isRefreshingElements = false;
    // Read again because the selection may have changed during the frame waits.
    _activePackageId = Cache::current_SelectedHomePackageId;
    for (int c = 0; c < content->childCount(); ++c) {
        engine::GameObject* child = content->GetChild(c)->gameObject();
        if (!child->activeSelf()) continue;
        if (auto* view = child->GetComponent<ImagePackSmallWrapView>()) view->UpdateUI();
    }
    ScrollToActive();
}

// ---- fold and unfold --------------------------------------------------------------------------------------

void ImagePackGamesSmallView::OnShowMoreButtonClick() {
    engine::GameObject* pop = popOverObj.get();
    if (engine::ScrollRect* scroll = scrollRect2.get()) scroll->gameObject()->SetActive(true);
    if (pop) engine::Tweens::Kill(pop->transform());
    // Scrolling stays off through both animations; only a completed unfold turns it back on.
    SetScrolling(false);
    if (!pop) return;
    engine::Transform* t = pop->transform();
    // The completion callbacks hold this reference instead of a raw pointer and test it, since the
    // view may be gone when they run.
    engine::Ref<ImagePackGamesSmallView> self(this);
    if (!isShowMore) {
        UpdateUI();
        // Set at the start of the animation, so a second press midway folds the list instead of
        // starting another unfold.
        isShowMore = true;
        t->SetLocalScale({1, 0, 1});
        engine::DOScaleY(t, 1.0f, kFoldSeconds)
            .SetEase(engine::Ease::OutQuad)
            .SetUpdate(true)
            .SetTarget(t)
            .OnComplete([self] {
                ImagePackGamesSmallView* view = self.get();
                if (!view) return;
                if (engine::GameObject* overlay = view->bgOverlay.get()) overlay->SetActive(true);
                // Scrolls if the refresh has already finished; otherwise this call does nothing
                // and the refresh scrolls when it ends. The position is set before scrolling is
                // enabled.
                view->ScrollToActive();
                view->SetScrolling(true);
            });
        return;
    }
    // Cleared at the start, so a press during folding unfolds again, from zero height.
    isShowMore = false;
    engine::DOScaleY(t, 0.0f, kFoldSeconds)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(true)
        .SetTarget(t)
        .OnComplete([self] {
            ImagePackGamesSmallView* view = self.get();
            if (!view) return;
            if (MainPanel* panel = MainPanel::Existing())
                panel->PlayMiddlePanelAnim(true, kMiddlePanelSeconds);
            if (engine::GameObject* overlay = view->bgOverlay.get()) overlay->SetActive(false);
        });
}

void ImagePackGamesSmallView::OnClickBGOverlay() {
    // The overlay stays active until folding ends, so a tap can still arrive then; without this
    // test it would reopen the list.
    if (isShowMore) OnShowMoreButtonClick();
}

void ImagePackGamesSmallView::OnSnap(int) {
    // The index is not needed, because the carousel stores the selected package in Cache before it
    // raises the snap event.
    _activePackageId = Cache::current_SelectedHomePackageId;
    ScrollToActive();
}

void ImagePackGamesSmallView::FocusLesson(const std::string& package) {
    // A request made before the list has settled is dropped, not queued.
    if (!IsSettled()) return;
    _activePackageId = package;
    ScrollToActive();
}

void ImagePackGamesSmallView::ScrollToActive() {
    if (!isShowMore || _isRefreshingElements || !Approximately(ScaleY(popOverObj), 1.0f)) return;
    engine::ScrollRect* scroll = scrollRect2.get();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) return;
    engine::RectTransform* entry = nullptr;
    for (int c = 0; c < content->childCount(); ++c) {
        engine::GameObject* child = content->GetChild(c)->gameObject();
        // Hidden children keep the name of the pack they last showed, so only active ones may
        // match.
        if (child->activeSelf() && child->name() == _activePackageId) {
            entry = child->GetComponent<engine::RectTransform>();
            break;
        }
    }
    if (!entry) return;
    // Entries may have just been activated or added; without the rebuild their positions could be
    // those of the previous layout.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    scroll->StopMovement();
    const engine::RectTransform* viewport = scroll->viewport();
    const float viewportHeight = viewport ? viewport->rect().height : 0;
    float topPadding = 0;
    if (auto* layout = content->gameObject()->GetComponent<engine::VerticalLayoutGroup>())
        topPadding = layout->padding().top;
    // With the content's top at 0, an entry at y -250 reaching 50 above its origin and a padding
    // of 20, d is 0 + 250 - 50 - 20 = 180.
    const float d = content->rect().yMax() - entry->localPosition().y - entry->rect().yMax() - topPadding;
    scroll->SetVerticalNormalizedPosition(ScrollPositionFor(content->rect().height, viewportHeight, d));
}

void ImagePackGamesSmallView::RefreshDismissTarget() {
    if (!IsSettled()) return;
    engine::RectTransform* focus = dismissFocus.get();
    engine::GameObject* overlayObj = bgOverlay.get();
    engine::GameObject* pop = popOverObj.get();
    if (!focus || !overlayObj || !pop) return;
    auto* overlay = overlayObj->GetComponent<engine::RectTransform>();
    auto* popRect = pop->GetComponent<engine::RectTransform>();
    if (!overlay || !popRect) return;
    // The pop-over's top edge in the overlay's space.
    float top = -std::numeric_limits<float>::infinity();
    for (const glm::vec3& corner : popRect->GetWorldCorners())
        top = std::max(top, overlay->InverseTransformPoint(corner).y);
    // The safe area's corners in the overlay's space.
    const engine::Rect safe = engine::Screen::safeArea();
    // Stays null for an overlay canvas, whose screen points need no camera; other render modes use
    // the root canvas's camera.
    const engine::Camera* camera = nullptr;
    if (engine::Canvas* canvas = overlayObj->GetComponentInParent<engine::Canvas>())
        if (engine::Canvas* root = canvas->rootCanvas();
            root && root->renderMode() != engine::RenderMode::ScreenSpaceOverlay)
            camera = root->worldCamera();
    // Both start at the same point, so corners left unset give a width of 0 and the target is
    // hidden.
    glm::vec2 lo{0, 0}, hi{0, 0};
    (void)engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        overlay, {safe.xMin(), safe.yMin()}, camera, lo);
    (void)engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        overlay, {safe.xMax(), safe.yMax()}, camera, hi);
    // These bound the target's centre. The area is 100 high, so 90 from an edge leaves 40 free
    // between them.
    const float lowest = std::max(top + 90, lo.y + 90);
    const float highest = hi.y - 90;
    // With safe corners (-300, -600) and (300, 600) and top at 200, lowest is 290 and highest 510,
    // so y becomes 350. With top at 450, lowest is 540 and the target is hidden. The test also
    // ensures that both clamps below get a lower bound not above the upper one.
    const bool shown = hi.x - lo.x >= 200 && highest >= lowest;
    focus->gameObject()->SetActive(shown);
    if (!shown) return;
    const float centreX = overlay->rect().center().x;
    focus->SetAnchoredPosition(
        {std::clamp(centreX, lo.x + 100, hi.x - 100), std::clamp(top + 150, lowest, highest)});
}

}  // namespace game
