/*
 * Drives a paged carousel over the cached role list and announces which role is previewed or
 * chosen. Enabling starts an asynchronous load that ends in a snap to the wanted role; clicks and
 * the list's own snaps lead to CommitSelection as well. Each new snap raises selectionVersion, and
 * a completion that carries an older number is dropped. Between commits, scrolling previews at
 * most one other role and shifts the background relative to the last snapped position.
 */
#include "game/Roles/CharacterMainPageItemsView.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Roles/CharacterMainPageItemView.h"
#include "game/UI/Layers/TopPanel.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RecyclingList.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

int CharacterMainPageItemsView::WrapIndex(int cellIndex, int count) {
    // Avoids a modulo by zero. The double modulo below handles negative cells, because % keeps the
    // sign in C++: with 5 items, cell -1 gives -1, then 4, then 4, and cell 7 gives 2.
    if (count <= 0) return 0;
    return ((cellIndex % count) + count) % count;
}

void CharacterMainPageItemsView::SetUpScroller() {
    engine::RecyclingList* list = scroller.get();
    if (!list) return;
    // The callbacks hold a Ref instead of a bare this, so a list that outlives the view gets zero
    // cells and null instead of reaching into a destroyed object.
    engine::Ref<CharacterMainPageItemsView> self(this);
    list->SetDataSource({[self] { return self.get() ? self->GetNumberOfCells() : 0; },
                         [self](int i) { return self.get() ? self->GetCellViewSize(i) : 0.0f; },
                         [self](engine::RecyclingList& l, int data, int cell) -> engine::GameObject* {
                             return self.get() ? self->GetCellView(l, data, cell) : nullptr;
                         }});
    list->lookAhead = 100;
    if (CharacterMainPageItemCellView* prototype = cellTemplate.get())
        list->AddTemplate(CellTemplateName, prototype->gameObject());
}

void CharacterMainPageItemsView::Awake() {
    SetUpScroller();
}
void CharacterMainPageItemsView::Start() {
    SetUpScroller();
}

int CharacterMainPageItemsView::GetNumberOfCells() const {
    return _data ? static_cast<int>(_data->size()) : 0;
}

float CharacterMainPageItemsView::GetCellViewSize(int) const {
    engine::RecyclingList* list = scroller.get();
    return list ? list->viewportSize() : 0.0f;
}

engine::GameObject* CharacterMainPageItemsView::GetCellView(engine::RecyclingList& list, int dataIndex,
                                                            int cellIndex) {
    engine::GameObject* cell = list.DequeueCell(CellTemplateName);
    // An index outside the data still returns the dequeued cell, with whatever it showed before.
    if (!cell || !_data || dataIndex < 0 || dataIndex >= static_cast<int>(_data->size())) return cell;
    std::shared_ptr<CharacterMainPageItemData> item = (*_data)[static_cast<size_t>(dataIndex)];
    const std::string id = item && item->RoleOrThemeModel ? item->RoleOrThemeModel->Id.value_or("") : "";
    const std::string nameKey =
        item && item->RoleOrThemeModel ? item->RoleOrThemeModel->NameLangKey.value_or("") : "";
    cell->SetName(fmt::format("{}_{}_{}_{}", cellIndex, item ? item->index : dataIndex, id, nameKey));
    if (auto* view = cell->GetComponent<CharacterMainPageItemCellView>()) {
        engine::Task<void> set = view->SetData(item);
        // Nobody awaits this task, so its result is read on completion to bring a failure in
        // SetData to the log.
        set.OnCompleted([set] {
            try {
                set.Result();
            } catch (...) {
                engine::Debug::LogException(std::current_exception());
            }
        });
    }
    return cell;
}

// Returns -1 for an empty or unknown id; with duplicate ids the first item wins.
int CharacterMainPageItemsView::FindRoleOrThemeIndex(const std::string& id) const {
    if (!_data || id.empty()) return -1;
    for (size_t i = 0; i < _data->size(); ++i) {
        const auto& item = (*_data)[i];
        if (item && item->RoleOrThemeModel && item->RoleOrThemeModel->Id == id) return static_cast<int>(i);
    }
    return -1;
}

std::optional<std::string> CharacterMainPageItemsView::FindValidRoleOrThemeId(const std::string& id) const {
    const int index = FindRoleOrThemeIndex(id);
    if (index < 0) return std::nullopt;
    // An index of 0 or more means the item and its model exist, so neither is checked again.
    return (*_data)[static_cast<size_t>(index)]->RoleOrThemeModel->Id;
}

void CharacterMainPageItemsView::GoSnapWhenClick(std::string roleIdOrThemeId, bool) {
    // Remembered even while the list is loading: LoadDataAsync tries this id first once the cells
    // are ready.
    pendingRoleOrThemeId = roleIdOrThemeId;
    if (isDataReady) RequestSnap(roleIdOrThemeId);
}

void CharacterMainPageItemsView::LoadData() {
    engine::Debug::Log("[CharacterIllustrationItemsView] 📌 加载数据中...");
    if (!scroller.get() || !lifetimeCts) return;
    engine::CancellationToken token = lifetimeCts->Token();
    engine::Ref<CharacterMainPageItemsView> self(this);
    // The coroutine takes its values as parameters because those are copied into its frame.
    // Captures would belong to the temporary lambda, which is gone by the time the coroutine
    // resumes.
    [](engine::Ref<CharacterMainPageItemsView> view, engine::CancellationToken t) -> engine::Task<void> {
        try {
            if (CharacterMainPageItemsView* v = view.get()) {
                auto load = v->LoadDataAsync(t);
                co_await load;
            }
        } catch (const engine::OperationCanceledException&) {
        } catch (...) {
            engine::Debug::LogException(std::current_exception());
        }
    }(self, token)
                                                                                         .Forget();
}

engine::Task<void> CharacterMainPageItemsView::LoadDataAsync(engine::CancellationToken token) {
    // The component can be destroyed during any wait, so after the waits the view is fetched again
    // through this Ref and the token is checked before members are touched.
    engine::Ref<CharacterMainPageItemsView> self(this);
    auto frame = engine::NextFrame(token);
    co_await frame;
    if (!Cache::roleList || Cache::roleList->empty()) {
        auto rebuild = Cache::UpdateCacheRoleList();
        co_await rebuild;
    }
    CharacterMainPageItemsView* view = self.get();
    if (!view || token.IsCancellationRequested()) co_return;
    // Shares the cached list instead of copying it, so a change made to that list in place is
    // visible here too.
    view->_data = Cache::roleList;
    view->previewedDataIndex = -1;
    if (engine::RecyclingList* list = view->scroller.get()) list->Reload(0);
    // The reloaded cells get until the end of the frame, and the canvases are then updated by
    // force, so that the snap works with a finished layout.
    auto end = engine::EndOfFrame(token);
    co_await end;
    view = self.get();
    if (!view || token.IsCancellationRequested()) co_return;
    engine::RecyclingList* list = view->scroller.get();
    if (!list || view->GetNumberOfCells() == 0) {
        // An empty list also counts as loaded; later requests end in RequestSnap, which ignores a
        // list without cells.
        view->isDataReady = true;
        co_return;
    }
    engine::Canvas::ForceUpdateCanvases();
    view->isDataReady = true;
    std::string target;
    // The pending id starts as the cached selection in OnEnable, and a click during loading
    // replaces it. If neither id is in the list any more, the first item is taken.
    if (view->FindRoleOrThemeIndex(view->pendingRoleOrThemeId) >= 0)
        target = view->pendingRoleOrThemeId;
    else if (view->FindRoleOrThemeIndex(Cache::current_SelectedRoleOrThemeId) >= 0)
        target = Cache::current_SelectedRoleOrThemeId;
    else if (const auto& first = view->_data->front(); first && first->RoleOrThemeModel)
        target = first->RoleOrThemeModel->Id.value_or("");
    view->RequestSnap(target);
}

void CharacterMainPageItemsView::RequestSnap(const std::string& roleIdOrThemeId) {
    engine::RecyclingList* list = scroller.get();
    if (!list || GetNumberOfCells() == 0 || roleIdOrThemeId.empty()) return;
    const int index = FindRoleOrThemeIndex(roleIdOrThemeId);
    if (index < 0) return;
    // Blocks PreviewCenteredSelection, so the pages passed on the way to the target are not
    // announced. CommitSelection lifts the block.
    hasPreviewedSelectionSinceCommit = true;
    // Raised before the running tween is stopped, so a late completion of the older request no
    // longer matches. If request A has version 4 and B then takes 5, A's callback sees 5 and
    // returns.
    const int version = ++selectionVersion;
    list->StopTween();
    engine::Debug::Log(fmt::format("[CharacterMainPageItemsView] 准备吸附到角色：{0}，索引：{1}，版本：{2}",
                                   roleIdOrThemeId, index, version));
    engine::Ref<CharacterMainPageItemsView> self(this);
    list->JumpToDataIndex(index, list->snapWatchOffset, list->snapCellCenterOffset, list->snapUseSpacing, 0,
                          {}, [self, index, version] {
                              CharacterMainPageItemsView* view = self.get();
                              if (!view || !view->isActiveAndEnabled() || view->selectionVersion != version)
                                  return;
                              view->SyncSnappedScrollPosition();
                              view->ResetDragBackgroundFollow();
                              view->CommitSelection(index, version);
                          });
}

void CharacterMainPageItemsView::OnScrollerSnapped(engine::RecyclingList&, int, int dataIndex,
                                                   engine::GameObject*) {
    engine::Debug::Log("[CharacterIllustrationItemsView] ✅ 吸附完成，当前索引：" + std::to_string(dataIndex));
    // A snap reported by the list takes a version of its own and thereby outdates any jump still
    // waiting to complete.
    const int version = ++selectionVersion;
    SyncSnappedScrollPosition();
    ResetDragBackgroundFollow();
    CommitSelection(dataIndex, version);
}

void CharacterMainPageItemsView::CommitSelection(int dataIndex, int requestVersion) {
    if (requestVersion != selectionVersion || dataIndex < 0 || dataIndex >= GetNumberOfCells()) return;
    std::shared_ptr<CharacterMainPageItemData> item = (*_data)[static_cast<size_t>(dataIndex)];
    const std::string id = item && item->RoleOrThemeModel ? item->RoleOrThemeModel->Id.value_or("") : "";
    if (id.empty()) return;
    // All state, including the cached selection, is set before the two events, so their listeners
    // already see the new role. Recording the index also keeps the next scroll notice from
    // previewing the page just committed.
    pendingRoleOrThemeId = id;
    previewedDataIndex = dataIndex;
    hasPreviewedSelectionSinceCommit = false;
    Cache::current_SelectedRoleOrThemeId = id;
    EventManager::SnapEvent(dataIndex);
    EventManager::ClickCharacterIllustration(item);
}

void CharacterMainPageItemsView::UpdateData(std::shared_ptr<CharacterMainPageItemData> item) {
    EventManager::ClickCharacterIllustration(std::move(item));
}

void CharacterMainPageItemsView::SyncSnappedScrollPosition() {
    if (engine::RecyclingList* list = scroller.get()) {
        snappedScrollPosition = list->position();
        hasSnappedScrollPosition = true;
    }
}

void CharacterMainPageItemsView::ResetDragBackgroundFollow() {
    // The zero offset is sent once and then held back until a real offset has gone out, so
    // scrolling at rest does not repeat the event.
    if (hasSentDragBackgroundReset) return;
    hasSentDragBackgroundReset = true;
    EventManager::ChangeCharacterListDragBackgroundOffsetX(0);
}

void CharacterMainPageItemsView::OnScrollerScrolled(engine::RecyclingList&, glm::vec2, float scrollPosition) {
    PreviewCenteredSelection(scrollPosition);
    if (enableDragBackgroundFollow) {
        // Before any snap the first reported position becomes the origin, which makes the first
        // delta 0.
        if (!hasSnappedScrollPosition) {
            snappedScrollPosition = scrollPosition;
            hasSnappedScrollPosition = true;
        }
        // With the default limits and a snap at 2000, position 2300 sends -300, while 3500 gives a
        // delta of 1500 and sends -1000. A delta of 0.1 or less counts as being at rest and falls
        // through to the reset.
        const float delta = scrollPosition - snappedScrollPosition;
        if (std::abs(delta) > dragBackgroundFollowMinDelta) {
            const float max = dragBackgroundFollowMaxSourceOffset;
            EventManager::ChangeCharacterListDragBackgroundOffsetX(-std::clamp(delta, -max, max));
            hasSentDragBackgroundReset = false;
            return;
        }
    }
    ResetDragBackgroundFollow();
}

void CharacterMainPageItemsView::PreviewCenteredSelection(float scrollPosition) {
    engine::RecyclingList* list = scroller.get();
    const int count = GetNumberOfCells();
    if (!isActiveAndEnabled() || !isDataReady || count == 0 || hasPreviewedSelectionSinceCommit || !list)
        return;
    // Half a viewport is added so that a page counts once it reaches the middle, not the edge:
    // with a viewport of 1000, position 600 looks up the cell at 1100.
    const int cell = list->GetCellIndexAtPosition(scrollPosition + list->viewportSize() / 2);
    const int dataIndex = WrapIndex(cell, count);
    // Staying on the same page does not use up the one preview allowed before the next commit.
    if (dataIndex == previewedDataIndex) return;
    previewedDataIndex = dataIndex;
    hasPreviewedSelectionSinceCommit = true;
    EventManager::ClickCharacterIllustration((*_data)[static_cast<size_t>(dataIndex)]);
}

void CharacterMainPageItemsView::OnEnable() {
    if (lifetimeCts) lifetimeCts->Cancel();
    lifetimeCts = std::make_shared<engine::CancellationTokenSource>();
    isDataReady = false;
    previewedDataIndex = -1;
    hasPreviewedSelectionSinceCommit = false;
    // Must precede LoadData, whose final step reads the pending id to choose the page to open on.
    pendingRoleOrThemeId = Cache::current_SelectedRoleOrThemeId;
    if (engine::RecyclingList* list = scroller.get(); list && !subscribedList_) {
        list->onSnapped.AddListener(engine::Bind<&CharacterMainPageItemsView::OnScrollerSnapped>(this));
        // Removing first keeps the scroll handler from being registered twice, which would send
        // each offset twice.
        list->onScrolled.RemoveListener(engine::Bind<&CharacterMainPageItemsView::OnScrollerScrolled>(this));
        list->onScrolled.AddListener(engine::Bind<&CharacterMainPageItemsView::OnScrollerScrolled>(this));
        subscribedList_ = true;
    }
    if (TopPanel* top = TopPanel::Instance()) top->Hide();
    EventManager::OnRoleMainPageClickToSnapEvent.Subscribe(
        engine::Bind<&CharacterMainPageItemsView::GoSnapWhenClick>(this));
    LoadData();
}

void CharacterMainPageItemsView::OnDisable() {
    if (lifetimeCts) lifetimeCts->Cancel();
    lifetimeCts.reset();
    isDataReady = false;
    previewedDataIndex = -1;
    // Outdates jumps that are still under way, so their completion cannot commit a selection after
    // the page was closed.
    ++selectionVersion;
    hasPreviewedSelectionSinceCommit = false;
    if (engine::RecyclingList* list = scroller.get()) {
        list->StopTween();
        if (subscribedList_) {
            list->onSnapped.RemoveListener(
                engine::Bind<&CharacterMainPageItemsView::OnScrollerSnapped>(this));
            list->onScrolled.RemoveListener(
                engine::Bind<&CharacterMainPageItemsView::OnScrollerScrolled>(this));
        }
    }
    subscribedList_ = false;
    // Returns the background to its resting place if the view is disabled in the middle of a drag.
    ResetDragBackgroundFollow();
    if (TopPanel* top = TopPanel::Instance()) top->Show();
    EventManager::OnRoleMainPageClickToSnapEvent.Unsubscribe(
        engine::Bind<&CharacterMainPageItemsView::GoSnapWhenClick>(this));
}

}  // namespace game
