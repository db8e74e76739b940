/*
 * Fills a recycling carousel with one page per described main pack and keeps the selection in
 * Cache in step with it. UpdateData rebuilds the pages, picks the selected one and jumps to it
 * after the frame ends; clicks and package requests jump with an animation, and the list reports
 * its own snaps. The selection is stored first, and the snap event follows only when the movement
 * has settled. _selectionVersion rises with each new movement, reload or disabling, so that
 * callbacks of older jumps publish nothing.
 */
#include "game/ImagePacks/ImagePackGamesTabView.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Core/UserGameDataController.h"
#include "game/ImagePacks/ImagePackGameCellView.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackInStoreController.h"
#include "game/UI/Buttons/OnboardingTarget.h"

#include "engine/async/Async.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/tween/Ease.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

void ImagePackGamesTabView::Awake() {
    engine::RecyclingList* list = scroller.get();
    if (!list) return;
    // The list's callbacks hold a reference they can test, so after the view is gone they report
    // no pages and a size of 0.
    engine::Ref<ImagePackGamesTabView> self(this);
    list->SetDataSource(
        {[self] {
             ImagePackGamesTabView* view = self.get();
             return view ? static_cast<int>(view->_data.size()) : 0;
         },
         [self](int) {
             ImagePackGamesTabView* view = self.get();
             engine::RecyclingList* l = view ? view->scroller.get() : nullptr;
             // Each page gets the size of the viewport, so one page fills it.
             return l ? l->viewportSize() : 0.0f;
         },
         [self](engine::RecyclingList& l, int dataIndex, int) -> engine::GameObject* {
             engine::GameObject* page = l.DequeueCell(kPageTemplate);
             ImagePackGamesTabView* view = self.get();
             // An index outside the data returns the page as it was dequeued, without filling it.
             if (!page || !view || dataIndex < 0 || dataIndex >= static_cast<int>(view->_data.size()))
                 return page;
             if (auto* cell = page->GetComponent<ImagePackGameCellView>())
                 cell->SetData(view->_data[static_cast<std::size_t>(dataIndex)]).BindTo(cell).Forget();
             return page;
         }});
    // The key must be the one used for dequeuing above, and the template has to be registered
    // before UpdateData reloads the list.
    if (engine::GameObject* prototype = cellTemplate.get()) list->AddTemplate(kPageTemplate, prototype);
    OnboardingTarget::Bind(list, "carousel");
    list->lookAhead = kLookAhead;
}

void ImagePackGamesTabView::Start() {
    if (engine::RecyclingList* list = scroller.get()) list->lookAhead = kLookAhead;
    engine::Debug::Log("[ImagePackGamesTabView] 📌 加载数据中...");
    UpdateData();
    loaded_ = true;
}

void ImagePackGamesTabView::OnEnable() {
    Subscribe(true);
    // Before the first load in Start, enabling only subscribes; later enables also rebuild the
    // pages.
    if (loaded_) RefreshData();
}

void ImagePackGamesTabView::OnDisable() {
    // Makes a jump still waiting for the end of its frame, or one about to complete, count as
    // stale.
    ++_selectionVersion;
    StopJump();
    Subscribe(false);
}

void ImagePackGamesTabView::Subscribe(bool on) {
    // Repeated calls with the same state do nothing, so no handler is registered twice.
    if (on == subscribed_) return;
    subscribed_ = on;
    auto click = engine::Bind<&ImagePackGamesTabView::GoSnapWhenClick>(this);
    auto package = engine::Bind<&ImagePackGamesTabView::GoSnapToPackage>(this);
    auto refresh = engine::Bind<&ImagePackGamesTabView::RefreshData>(this);
    auto snapped = engine::Bind<&ImagePackGamesTabView::OnScrollerSnapped>(this);
    engine::RecyclingList* list = scroller.get();
    if (on) {
        EventManager::OnClickToSnapEvent.Subscribe(click);
        EventManager::OnClickToSnapPackageEvent.Subscribe(package);
        EventManager::OnUpdateRoleMainImgPackList.Subscribe(refresh);
        if (list) list->onSnapped.AddListener(snapped);
    } else {
        EventManager::OnClickToSnapEvent.Unsubscribe(click);
        EventManager::OnClickToSnapPackageEvent.Unsubscribe(package);
        EventManager::OnUpdateRoleMainImgPackList.Unsubscribe(refresh);
        if (list) list->onSnapped.RemoveListener(snapped);
    }
}

void ImagePackGamesTabView::StopJump() {
    engine::RecyclingList* list = scroller.get();
    if (!list) return;
    // The tween and the scroll's own momentum are separate movements; either one left running
    // would pull the list away from the next target.
    list->StopTween();
    if (auto* scroll = list->gameObject()->GetComponent<engine::ScrollRect>()) scroll->StopMovement();
}

// ---- loading ----------------------------------------------------------------------------------------------

void ImagePackGamesTabView::RefreshData() {
    // Not awaited, so the pages below are built from what is available now.
    Cache::UpdateCacheRoleList().Forget();
    UpdateData();
}

void ImagePackGamesTabView::UpdateData() {
    // 1. The pack to show: the one selected, else the one last played.
    std::string wanted = Cache::current_SelectedHomePackageId;
    // If there is no save, or it has no pack data, wanted stays empty.
    if (wanted.empty())
        if (std::shared_ptr<PlayerGameData> saved = UserGameDataController::GetUserGameData();
            saved && saved->imgPackData)
            wanted = saved->imgPackData->PackageId;
    // 2. Whatever ran before is stale.
    ++_selectionVersion;
    StopJump();
    // 3. A page for every main pack the chapter packages describe, indices contiguous.
    _data.clear();
    for (const ImagePackGameDataUnlockInfo& entry :
         ImagePackGameController::GetAllRoleOrThemeMainConfigsOrderByUnlock(true)) {
        const std::string id = entry.ImagePackGameModel.Id.value_or("");
        // The index is the current size, not the position in the source list. If the second of
        // three packs has no description, the third gets index 1, and an index always equals its
        // place in _data.
        if (std::optional<ImgPackageData> description = ImagePackInStoreController::GetImagePackConfigs(id))
            _data.push_back({static_cast<int>(_data.size()), *description});
    }
    // 4. The wanted pack's page, or the first.
    int selected = 0;
    for (const ImagePackGameMasterItemData& page : _data)
        if (page.packageData.PackageId == wanted) selected = page.index;
    // Stores the index that AutoJumpToAfterLoad reads back. With no pages, 0 is out of range and
    // the selected package id is cleared.
    SetSelectedIndex(selected);
    // 5-6. The list from its start, then the jump to the selection once laid out.
    if (engine::RecyclingList* list = scroller.get()) list->Reload(0);
    AutoJumpToAfterLoad();
}

void ImagePackGamesTabView::AutoJumpToAfterLoad() {
    if (!scroller.get() || _data.empty()) return;
    // The test for empty data above keeps the upper bound from becoming -1. With 4 pages, a stored
    // index of 7 becomes 3.
    const int index = std::clamp(Cache::current_snap_ImgPack_index, 0, static_cast<int>(_data.size()) - 1);
    SetSelectedIndex(index);
    engine::Debug::Log(fmt::format("[ImagePackGamesTabView] 📌 数据加载完成，准备自动吸附到索引：{0}", index));
    JumpAfterFrame(index, _selectionVersion).BindTo(this).Forget();
}

engine::Task<void> ImagePackGamesTabView::JumpAfterFrame(int index, int version) {
    auto end = engine::EndOfFrame();
    co_await end;
    engine::RecyclingList* list = scroller.get();
    // The view may have been disabled or another selection made during the wait, so everything is
    // checked again before the list is moved.
    if (!isActiveAndEnabled() || version != _selectionVersion || !list) co_return;
    if (index < 0 || index >= static_cast<int>(_data.size())) co_return;
    if (auto* rect = list->gameObject()->GetComponent<engine::RectTransform>())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    engine::Ref<ImagePackGamesTabView> self(this);
    // A duration of 0 makes this a jump without animation. The callback still compares versions,
    // so a newer selection keeps it from publishing.
    list->JumpToDataIndex(index, 0, 0, true, 0, {}, [self, index, version] {
        ImagePackGamesTabView* view = self.get();
        if (view && view->_selectionVersion == version) view->PublishSettled(index);
    });
}

void ImagePackGamesTabView::SetSelectedIndex(int index) {
    // The index is stored even when it is out of range; only the package id falls back to an empty
    // string.
    Cache::current_snap_ImgPack_index = index;
    Cache::current_SelectedHomePackageId = index >= 0 && index < static_cast<int>(_data.size())
                                               ? _data[static_cast<std::size_t>(index)].packageData.PackageId
                                               : std::string();
}

void ImagePackGamesTabView::PublishSettled(int index) {
    // Set before the event, so a listener that asks for the settled package already gets the new
    // one.
    settledPackageId_ = Cache::current_SelectedHomePackageId;
    EventManager::SnapEvent(index);
}

// ---- snapping and jumps -----------------------------------------------------------------------------------

void ImagePackGamesTabView::OnScrollerSnapped(engine::RecyclingList&, int, int dataIndex,
                                              engine::GameObject*) {
    engine::Debug::Log(fmt::format("[ImagePackGamesTabView] ✅ 吸附完成，当前索引：{0}", dataIndex));
    if (dataIndex < 0 || dataIndex >= static_cast<int>(_data.size())) return;
    // A snap reported by the list replaces any jump in flight, whose completion callback then
    // publishes nothing.
    ++_selectionVersion;
    SetSelectedIndex(dataIndex);
    PublishSettled(dataIndex);
}

void ImagePackGamesTabView::GoSnapWhenClick(int index) {
    engine::RecyclingList* list = scroller.get();
    if (!list || _data.empty() || index < 0 || index >= static_cast<int>(_data.size())) return;
    engine::Debug::Log(fmt::format("[ImagePackGamesTabView] 📌 收到点击事件，准备吸附到索引：{0}", index));
    // Raised before the old movement is stopped, so a callback from that movement already sees a
    // newer version.
    const int version = ++_selectionVersion;
    StopJump();
    // From here until the animation ends, Cache names the target while settledPackageId_ still
    // names the previous pack.
    SetSelectedIndex(index);
    engine::Ref<ImagePackGamesTabView> self(this);
    list->JumpToDataIndex(
        index, 0, 0, true, kJumpSeconds,
        [](float t) { return engine::EaseCurve::Evaluate(engine::Ease::OutCubic, t); },
        [self, index, version] {
            ImagePackGamesTabView* view = self.get();
            // A click on another page during the animation raises the version, so only the last
            // jump announces its page.
            if (!view || !view->isActiveAndEnabled() || view->_selectionVersion != version) return;
            engine::Debug::Log(fmt::format("[ImagePackGamesTabView] ✅ 吸附动画完成，当前索引：{0}", index));
            view->PublishSettled(index);
        });
}

void ImagePackGamesTabView::GoSnapToPackage(std::string packageId) {
    // An id without a page leaves the carousel where it is.
    for (const ImagePackGameMasterItemData& page : _data)
        if (page.packageData.PackageId == packageId) {
            GoSnapWhenClick(page.index);
            return;
        }
}

}  // namespace game
