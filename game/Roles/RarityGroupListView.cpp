/*
 * Fills each rarity group under the scroll content concurrently with the others. A refresh runs
 * from BeginRefresh, which cancels the old one and empties _data, through the list's own filling
 * of _data, to StartRefresh, which hands a copy of it to RefreshGroups. That coroutine collects
 * one SetGroupData task per valid group, waits for them together and rebuilds the layout once at
 * the end. FillGroup is the shared worker that adds the entries and gives way for a frame after
 * each one.
 */
#include "game/Roles/RarityGroupListView.h"

#include "game/Roles/CharacterIllustrationView.h"
#include "game/Roles/CharacterPhotoView.h"
#include "game/Roles/RarityGroupView.h"
#include "game/Roles/RoleAddressableManager.h"
#include "game/UI/Scroll/GridHeightAuto.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/log/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

template <class Item, class Cell>
RarityGroupListView<Item, Cell>::RarityGroupListView(const RarityGroupListView& other) = default;

// Leaves _refreshVersion alone, so a caller that must also outdate the old refresh raises it
// itself, as BeginRefresh and StopRefresh do.
template <class Item, class Cell>
void RarityGroupListView<Item, Cell>::CancelRefresh() {
    if (_refreshCts) _refreshCts->Cancel();
    _refreshCts.reset();
}

// Clearing _data cannot disturb a refresh still unwinding, because that one works on its own
// snapshot.
template <class Item, class Cell>
std::shared_ptr<RoleSO> RarityGroupListView<Item, Cell>::BeginRefresh(const std::string& roleId) {
    CancelRefresh();
    _roleId = roleId;
    ++_refreshVersion;
    _data.clear();
    RoleAddressableManager* catalogue = RoleAddressableManager::Instance();
    return catalogue ? catalogue->FindSO(roleId) : nullptr;
}

// Call BeginRefresh first: this replaces _refreshCts without cancelling it, so a source still held
// here would leave its refresh running.
template <class Item, class Cell>
void RarityGroupListView<Item, Cell>::StartRefresh() {
    _refreshCts = std::make_shared<engine::CancellationTokenSource>();
    RefreshGroups(_data, _refreshVersion, _refreshCts->Token()).BindTo(this).Forget();
}

// _data and _roleId stay as they are; only the running work ends.
template <class Item, class Cell>
void RarityGroupListView<Item, Cell>::StopRefresh() {
    CancelRefresh();
    ++_refreshVersion;
}

template <class Item, class Cell>
void RarityGroupListView<Item, Cell>::OnDestroy() {
    CancelRefresh();
}

// A refresh started at version 3 fails this test once BeginRefresh or StopRefresh has moved the
// counter to 4, even if its own token were never cancelled.
template <class Item, class Cell>
bool RarityGroupListView<Item, Cell>::IsCurrentRefresh(int refreshVersion,
                                                       const engine::CancellationToken& token) const {
    return !IsDestroyed() && isActiveAndEnabled() && refreshVersion == _refreshVersion &&
           !token.IsCancellationRequested();
}

// The parameters are taken by value because the coroutine outlives the call that starts it, while
// _data may be cleared between its frames.
template <class Item, class Cell>
engine::Task<void> RarityGroupListView<Item, Cell>::RefreshGroups(Items snapshot, int version,
                                                                  engine::CancellationToken token) {
    const std::string tag = std::string("[") + listName_ + "] ";
    engine::ScrollRect* scroll = scrollRect.get();
    if (!scroll || !scroll->content()) {
        engine::Debug::LogError(tag + "the scroll view or its content is missing", this);
        co_return;
    }
    if (!EntryTemplate()) {
        engine::Debug::LogError(tag + "the entry template is missing", this);
        co_return;
    }
    engine::RectTransform* content = scroll->content();
    std::vector<engine::Task<void>> fills;
    for (int i = 0; i < content->childCount(); ++i) {
        engine::Transform* child = content->GetChild(i);
        // A child without a usable group costs only itself; the other groups still fill.
        auto* group = child->gameObject()->GetComponent<RarityGroupView>();
        if (!group || !group->content.get()) {
            engine::Debug::LogWarning(std::string(listName_) + " contains an invalid rarity group.",
                                      child->gameObject());
            continue;
        }
        fills.push_back(SetGroupData(group->rarity, group->content, snapshot, version, token));
    }
    // FillGroup reports cancellation by throwing, so a cancelled refresh ends here quietly and
    // skips the layout work.
    try {
        auto all = engine::WhenAll(std::move(fills));
        co_await all;
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    // A newer refresh may have begun during the wait, and only the current one may lay out the
    // content.
    if (!IsCurrentRefresh(version, token)) co_return;
    engine::Canvas::ForceUpdateCanvases();
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
}

template <class Item, class Cell>
engine::Task<void> RarityGroupListView<Item, Cell>::FillGroup(engine::Ref<engine::Transform> groupRef,
                                                              Items entries,
                                                              engine::CancellationToken token) {
    // The view and the group can be destroyed while this is suspended, so both are held as
    // references and resolved again after each frame.
    engine::Ref<RarityGroupListView> self(this);
    for (const auto& item : entries) {
        if (token.IsCancellationRequested()) throw engine::OperationCanceledException();
        RarityGroupListView* view = self.get();
        engine::Transform* target = groupRef.get();
        if (!view || !target || !view->EntryTemplate()) co_return;
        engine::GameObject* entry = engine::Instantiate(view->EntryTemplate(), target);
        view->OnEntryPlaced();
        entry->SetName("IPGHV_" + view->EntryId(*item));
        entry->SetActive(true);
        if (auto* cell = entry->GetComponent<Cell>())
            cell->SetData(item);
        else
            engine::Debug::LogWarning(
                std::string("[") + view->listName_ + "] the entry has no " + view->cellName_, entry);
        auto frame = engine::NextFrame(token);
        co_await frame;
    }
    // An empty entries list comes straight here, so its block is still sized.
    engine::Transform* group = groupRef.get();
    if (!group) co_return;
    auto* rect = dynamic_cast<engine::RectTransform*>(group);
    auto* parentRect = dynamic_cast<engine::RectTransform*>(group->parent());
    if (rect && parentRect) {
        // The grid must refresh its height before sizeDelta is read: a group then 640 high gives
        // its parent 740, with the parent's width kept.
        if (auto* grid = group->gameObject()->GetComponent<GridHeightAuto>()) grid->RefreshHeight(false);
        parentRect->SetSizeDelta({parentRect->sizeDelta().x, rect->sizeDelta().y + 100});
    }
    auto frame = engine::NextFrame(token);
    co_await frame;
}

// The member bodies live in this source file, so each new pair of item and cell needs its own
// instantiation here or it will not link.
template class RarityGroupListView<CharacterIllustrationItemData, CharacterIllustrationView>;
template class RarityGroupListView<CharacterPhoto, CharacterPhotoView>;

}  // namespace game
