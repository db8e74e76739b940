/*
 * Drives the role pop-over from being shown to a tap on a card. Each enable resets it to closed
 * and starts EnableSteps, which fills the scroll list and, if isShow is set, opens the pop-over
 * after a short delay. The list is built over several frames, so references are resolved again
 * after a wait, and version_ tells a flow of an earlier showing that it is out of date.
 * isShowMore_ is the open state, and OnShowMoreButtonClick flips it.
 */
#include "game/Roles/RolesSmallView.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/RoleResStoreGroupMoreView.h"
#include "game/Roles/RoleSmallWrapView.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/log/Debug.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace game {

// The backdrop starts hidden; the end of the opening tween switches it on.
void RolesSmallView::Awake() {
    if (engine::Button* overlay = bgOverlay.get()) overlay->gameObject()->SetActive(false);
}

void RolesSmallView::Start() {
    // A second run would add the listeners again, and one tap would then toggle twice and end
    // where it began.
    if (started_) return;
    started_ = true;
    if (engine::Button* show = showMoreButton.get()) {
        show->gameObject()->SetActive(true);
        show->transform()->SetLocalScale(glm::vec3(1));
        show->onClick().AddListener(engine::Bind<&RolesSmallView::OnShowMoreButtonClick>(this));
    }
    if (engine::Button* hide = hideMoreButton.get())
        hide->onClick().AddListener(engine::Bind<&RolesSmallView::OnShowMoreButtonClick>(this));
    if (engine::Button* overlay = bgOverlay.get())
        overlay->onClick().AddListener(engine::Bind<&RolesSmallView::OnShowMoreButtonClick>(this));
}

void RolesSmallView::OnEnable() {
    if (engine::GameObject* pop = popOverObj.get()) {
        pop->transform()->SetLocalScale(glm::vec3(0));
        pop->SetActive(true);
    }
    // The flag is reset together with the zero scale, without a tween, so every showing starts
    // closed and the first toggle opens.
    isShowMore_ = false;
    UpdateUI();
    EnableSteps(++version_).Forget();
}

// Advancing the version first makes an EnableSteps still waiting stop instead of toggling a hidden
// pop-over.
void RolesSmallView::OnDisable() {
    ++version_;
    if (isShowMore_) OnShowMoreButtonClick();
}

// version is the value version_ had at the enable that started this flow. Both OnEnable and
// OnDisable advance it, so after either wait a mismatch means the showing has ended. The component
// is reached through a Ref because it can be destroyed during a wait.
engine::Task<void> RolesSmallView::EnableSteps(int version) {
    engine::Ref<RolesSmallView> self(this);
    auto build = InitElementsView();
    co_await build;
    RolesSmallView* view = self.get();
    if (!view || view->version_ != version || !view->isShow) co_return;
    co_await engine::Delay(kShowDelaySeconds, engine::Clock::Game);
    view = self.get();
    if (view && view->version_ == version) view->OnShowMoreButtonClick();
}

void RolesSmallView::UpdateUI() {
    // With 12 playable configs both labels read "12 " followed by the localized "Ready" text.
    const std::string text =
        std::to_string(ImagePackGameController::GetAllRoleOrThemeMainCanPlayConfigs().size()) + " " +
        LocaleManager::Text("Ready");
    if (engine::Text* show = showMoreText.get()) show->SetText(text);
    if (engine::Text* hide = hideMoreText.get()) hide->SetText(text);
}

// Hides all present cells, then fills them by index and instantiates only what is lacking: 8 cells
// and 10 entries reuse 0 to 7 and create two, while 10 cells and 7 entries leave the last three
// hidden. An entry whose role is not found shows no cell. built_ turns true only when the loop
// runs to its end.
engine::Task<void> RolesSmallView::InitElementsView() {
    engine::Ref<RolesSmallView> self(this);
    engine::ScrollRect* scroll = scrollRect2.get();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) co_return;
    engine::Ref<engine::RectTransform> contentRef(content);
    framesWaited_ = 0;
    built_ = false;
    for (int i = 0; i < content->childCount(); ++i) content->GetChild(i)->gameObject()->SetActive(false);
    const auto entries = ImagePackGameController::GetAllRoleOrThemeMainConfigsOrderByUnlock(isAllRole);
    // Counted before the loop, so cells created below are not taken for reusable ones.
    const int existing = content->childCount();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Both are resolved in each pass, since the frame waited for below can outlive the
        // component or the content.
        RolesSmallView* view = self.get();
        engine::RectTransform* parent = contentRef.get();
        if (!view || !parent) co_return;
        const std::string roleId = entries[i].ImagePackGameModel.RoleOrThemeId.value_or("");
        if (const RoleOrThemeModel* role = ImagePackGameController::GetRoleOrTheme(roleId)) {
            engine::GameObject* cell = nullptr;
            if (static_cast<int>(i) < existing) {
                cell = parent->GetChild(static_cast<int>(i))->gameObject();
                cell->SetActive(true);
            } else if (engine::GameObject* original = view->roleViewSimpleTemplate.get()) {
                cell = engine::Instantiate(original, parent);
                cell->SetActive(true);
            }
            if (cell) {
                cell->SetName(roleId);
                if (auto* wrap = cell->GetComponent<RoleSmallWrapView>())
                    wrap->SetRoleDataModel(role, static_cast<int>(i));
                if (auto* button = cell->GetComponentInChildren<engine::Button>(true)) {
                    // A rebuilt cell keeps exactly one tap handler.
                    button->onClick().RemoveAllListeners();
                    // The handler outlives this coroutine, so it holds its own copy of the id and
                    // a Ref that is checked at the tap.
                    engine::Ref<RolesSmallView> owner(view);
                    button->onClick().AddListener([owner, roleId] {
                        if (RolesSmallView* v = owner.get()) v->OnCellTap(roleId);
                    });
                }
            }
        }
        // The pause comes after indexes 0, 5, 10 and so on, so 12 entries wait three frames.
        if (i % 5 == 0) {
            ++view->framesWaited_;
            co_await engine::NextFrame();
        }
    }
    if (RolesSmallView* view = self.get()) {
        view->built_ = true;
        view->ScrollToActive();
    }
}

// With groupView set, the tap only switches that view to the role. Otherwise it raises the select
// event and opens the group page with the photos of this role.
void RolesSmallView::OnCellTap(const std::string& roleId) {
    if (RoleResStoreGroupMoreView* group = groupView.get()) {
        group->OnSelectRoleEvent(roleId);
        return;
    }
    EventManager::SelectRoleEvent(roleId);
    Pages* pages = Pages::Instance();
    if (!pages) return;
    SharedPhotos photos;
    for (const auto& photo : Cache::Shop_temp_data::groupedPhotos)
        if (photo && photo->RoleId == roleId) photos.push_back(photo);
    // The callback owns copies of the photos and the id, so it does not depend on this call's
    // locals when it runs.
    pages->Open(LAYERS::RoleResStoreGroupMore, true, false, {}, [photos, roleId](engine::Transform* screen) {
        if (auto* view = screen
                             ? screen->gameObject()->GetComponentInChildren<RoleResStoreGroupMoreView>(true)
                             : nullptr)
            view->SetData(&photos, RoleResStoreGroupType::ALL, roleId);
    });
}

// Vertical position 1 is the top and 0 the bottom. With content 1400 high in a viewport of 600 the
// range is 800; a cell at y -520 gives an offset of 400 and so position 0.5. A cell at y -100
// would give -20, which is raised to 0 and stays at the top.
void RolesSmallView::ScrollToActive() {
    engine::ScrollRect* scroll = scrollRect2.get();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    engine::RectTransform* viewport = scroll ? scroll->viewport() : nullptr;
    if (!content || !viewport) return;
    const int n = content->childCount();
    const int k = Cache::current_snap_ImgPack_index;
    if (k < 0 || k >= n) return;
    auto* child = dynamic_cast<engine::RectTransform*>(content->GetChild(k));
    if (!child) return;
    const float range = content->rect().height - viewport->rect().height;
    // Content that fits the viewport has nothing to scroll, and a range of 0 would be divided by
    // below.
    if (range <= 0) return;
    const float offset = std::max(0.0f, -child->anchoredPosition().y - 120.0f);
    scroll->SetVerticalNormalizedPosition(std::clamp(1.0f - offset / range, 0.0f, 1.0f));
}

// Flips the state first and animates only if there is a pop-over object. The running tween is
// killed before a new one starts, so a quick second tap does not leave two tweens driving the same
// scale. The backdrop changes only when a tween completes, through a Ref as it may be gone by
// then.
void RolesSmallView::OnShowMoreButtonClick() {
    if (engine::ScrollRect* scroll = scrollRect2.get()) scroll->gameObject()->SetActive(true);
    engine::GameObject* pop = popOverObj.get();
    engine::Ref<engine::Button> overlay = bgOverlay;
    if (!isShowMore_) {
        UpdateUI();
        isShowMore_ = true;
        if (!pop) return;
        engine::Tweens::Kill(pop->transform());
        pop->transform()->SetLocalScale({1, 0, 1});
        engine::DOScaleY(pop->transform(), 1, 0.3f).SetEase(engine::Ease::OutQuad).OnComplete([overlay] {
            if (engine::Button* o = overlay.get()) o->gameObject()->SetActive(true);
        });
        return;
    }
    isShowMore_ = false;
    if (!pop) return;
    engine::Tweens::Kill(pop->transform());
    engine::DOScaleY(pop->transform(), 0, 0.3f).SetEase(engine::Ease::OutQuad).OnComplete([overlay] {
        if (engine::Button* o = overlay.get()) o->gameObject()->SetActive(false);
    });
}

// Unlike the toggle, this can only close.
void RolesSmallView::OnClickBGOverlay() {
    if (isShowMore_) OnShowMoreButtonClick();
}

}  // namespace game
