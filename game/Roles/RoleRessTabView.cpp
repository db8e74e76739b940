/*
 * Feeds a recycling list with one viewport-sized cell per unlocked resource and jumps to the
 * requested one. The setters store what to show and, once Start has run, call UpdateData, which
 * rebuilds the id list, finds the target's index, reloads the list and schedules the jump. The
 * list then pulls count, size and cells through the data source callbacks, which read the state
 * kept in _data. Ids are plain strings, so a target must be built in exactly the same format as
 * the entries it is searched among.
 */
#include "game/Roles/RoleRessTabView.h"

#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Roles/RoleAddressableManager.h"
#include "game/Roles/RoleResCellView.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RecyclingList.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr const char* kImagePackCell = "RoleResView";
constexpr const char* kPhotoCell = "RolePhotoResView";
constexpr const char* kIllustrationCell = "RoleIllustrationResView";
}  // namespace

// Runs from both Awake and Start. Templates are registered once, and the loop setting is read once
// before UpdateData overwrites it; reading it again later would take a value already reduced for a
// short list as the configured one.
void RoleRessTabView::SetUpScroller() {
    engine::RecyclingList* list = scroller.get();
    if (!list) return;
    if (!_scrollerInitialized) {
        _loopEnabledByInspector = list->loop;
        _scrollerInitialized = true;
        if (auto* t = cellTemplate.get()) list->AddTemplate(kImagePackCell, t->gameObject());
        if (auto* t = cellTemplatePhoto.get()) list->AddTemplate(kPhotoCell, t->gameObject());
        if (auto* t = cellTemplateIllustration.get()) list->AddTemplate(kIllustrationCell, t->gameObject());
    }
    // The callbacks hold a reference instead of this, so a list that outlives the view gets no
    // cells, size 0 or null rather than a call on a destroyed object.
    engine::Ref<RoleRessTabView> self(this);
    list->SetDataSource({[self] { return self.get() ? self->GetNumberOfCells() : 0; },
                         [self](int i) { return self.get() ? self->GetCellViewSize(i) : 0.0f; },
                         [self](engine::RecyclingList& l, int data, int cell) -> engine::GameObject* {
                             return self.get() ? self->GetCellView(l, data, cell) : nullptr;
                         }});
    list->lookAhead = 100;
}

void RoleRessTabView::Awake() {
    SetUpScroller();
}

void RoleRessTabView::Start() {
    SetUpScroller();
    // Until this is set, the setters only store their values, and the load below picks up whatever
    // they stored last.
    _started = true;
    engine::Debug::Log("[RoleRessTabView] 📌 加载数据中...");
    if (scroller.get()) UpdateData();
}

void RoleRessTabView::OnEnable() {
    if (engine::RecyclingList* list = scroller.get(); list && !subscribed_) {
        list->onSnapped.AddListener(engine::Bind<&RoleRessTabView::OnSnapped>(this));
        subscribed_ = true;
    }
}

void RoleRessTabView::OnDisable() {
    if (engine::RecyclingList* list = scroller.get(); list && subscribed_)
        list->onSnapped.RemoveListener(engine::Bind<&RoleRessTabView::OnSnapped>(this));
    // Cleared even if the list is gone, so that the next enable can subscribe again.
    subscribed_ = false;
}

void RoleRessTabView::OnSnapped(engine::RecyclingList&, int, int dataIndex, engine::GameObject*) {
    engine::Debug::Log("[ImagePackGamesTabView] ✅ 吸附完成，当前索引：" + std::to_string(dataIndex));
}

void RoleRessTabView::SetData(const std::string& imagePackGameId, const std::string& roleId, int subLevel,
                              int resIndex) {
    _previewType = RoleResPreviewType::ImagePack;
    _data.ImagePackGameId = imagePackGameId;
    _data.RoleId = roleId;
    _subLevel = subLevel;
    _resIndex = resIndex;
    if (_started) UpdateData();
}

void RoleRessTabView::SetPhotoOrIllusionResId(const std::string& resId, const std::string& roleId,
                                              RoleResPreviewType previewType, const std::string& childId) {
    _previewType = previewType;
    _data.RoleId = roleId;
    _resId = resId;
    // Joined the same way as the photo entries in UpdateData: set "12" and child "3" give "12-3".
    // Only the photo branch reads it.
    _resChildId = resId + "-" + childId;
    if (_started) UpdateData();
}

void RoleRessTabView::UpdateData() {
    engine::RecyclingList* list = scroller.get();
    _data.ReslockedResIds.clear();
    std::vector<std::string>& ids = _data.ReslockedResIds;
    std::string target;
    switch (_previewType) {
        case RoleResPreviewType::Illusion:
            for (const UserCharacterIllustrationModel& record :
                 ImagePackGameController::GetUserCharacterIllustrationByRoleId(_data.RoleId))
                ids.push_back(record.Id.value_or(""));
            target = _resId;
            break;
        case RoleResPreviewType::Photo: {
            RoleAddressableManager* catalogue = RoleAddressableManager::Instance();
            for (const UserCharacterPhotoModel& record :
                 ImagePackGameController::GetUserCharacterPhotoByRoleId(_data.RoleId)) {
                const std::string setId = record.Id.value_or("");
                std::shared_ptr<CharacterPhotoItem> set =
                    catalogue ? catalogue->FindPhoto(_data.RoleId, setId) : nullptr;
                // An owned set the catalogue cannot find adds no entries; a found one adds an
                // entry for each of its pictures, not one for the set.
                if (!set) continue;
                for (const CharacterPhotoItemChild& child : set->CharacterPhotoChildren)
                    ids.push_back(setId + "-" + child.CharacterPhotoChildId);
            }
            target = _resChildId;
            break;
        }
        case RoleResPreviewType::ImagePack:
            ids = ImagePackGameController::GetUnlockedResId(_data.ImagePackGameId);
            // Packs join with an underscore, unlike photos: sub level 2 and index 0 look for "2_0"
            // among the unlocked ids.
            target = fmt::format("{0}_{1}", _subLevel, _resIndex);
            break;
    }
    // Has to be set before the reload, since GetCellView picks its template by this copy.
    _data.PreviewType = _previewType;
    // A single entry never loops, even if the list was set up to, as it would only follow itself.
    if (list) list->loop = _loopEnabledByInspector && ids.size() >= 2;
    const auto hit = std::find(ids.begin(), ids.end(), target);
    // A target that is not in the list leaves the former index in place, so the jump checks the
    // index against the new size.
    if (hit != ids.end()) _currentSnapIndex = static_cast<int>(hit - ids.begin());
    if (list) list->Reload(0);
    AutoJumpToAfterLoad();
}

void RoleRessTabView::AutoJumpToAfterLoad() {
    if (!scroller.get() || _data.ReslockedResIds.empty()) return;
    // The jump waits until the end of the frame, and everything may have changed by then, so the
    // view, its list and the index are all read again after the wait. Two loads in one frame
    // therefore both jump to the index of the later one.
    [](engine::Ref<RoleRessTabView> self) -> engine::Task<void> {
        auto end = engine::EndOfFrame();
        co_await end;
        RoleRessTabView* view = self.get();
        engine::RecyclingList* list = view ? view->scroller.get() : nullptr;
        if (!list || view->_currentSnapIndex >= static_cast<int>(view->_data.ReslockedResIds.size()))
            co_return;
        // Brings the layout up to date first, because the jump depends on the list's current
        // sizes.
        engine::Canvas::ForceUpdateCanvases();
        list->JumpToDataIndex(view->_currentSnapIndex, 0, 0, true, 0);
    }(engine::Ref<RoleRessTabView>(this))
                                                 .BindTo(this)
                                                 .Forget();
}

int RoleRessTabView::GetNumberOfCells() const {
    const int count = static_cast<int>(_data.ReslockedResIds.size());
    engine::Debug::Log("[RoleRessTabView] 📌 获取单元格数量：" + std::to_string(count));
    return count;
}

float RoleRessTabView::GetCellViewSize(int dataIndex) const {
    engine::RecyclingList* list = scroller.get();
    const float size = list ? list->viewportSize() : 0.0f;
    // Rounds down to whole units, so a viewport of 1079.6 gives cells of 1079; without a list the
    // size is 0.
    const float whole = std::floor(size);
    engine::Debug::Log(
        fmt::format("[RoleRessTabView] 📌 获取单元格高度：{0} -> {1}，索引：{2}", size, whole, dataIndex));
    return whole;
}

engine::GameObject* RoleRessTabView::GetCellView(engine::RecyclingList& list, int dataIndex, int) {
    // These names must match the ones registered in SetUpScroller, or the list has no template to
    // build the cell from.
    const char* templateName = _data.PreviewType == RoleResPreviewType::Illusion ? kIllustrationCell
                               : _data.PreviewType == RoleResPreviewType::Photo  ? kPhotoCell
                                                                                 : kImagePackCell;
    engine::GameObject* cell = list.DequeueCell(templateName);
    // An index outside the id list still returns the cell, only without a name or data set.
    if (!cell || dataIndex < 0 || dataIndex >= static_cast<int>(_data.ReslockedResIds.size())) return cell;
    const std::string& id = _data.ReslockedResIds[static_cast<size_t>(dataIndex)];
    cell->SetName(_data.RoleId + "_" + id);
    if (auto* view = cell->GetComponent<RoleResCellView>()) {
        // The second argument depends on the kind: pack pictures are looked up by their pack,
        // photos and illustrations by their role.
        const std::string second =
            _data.PreviewType == RoleResPreviewType::ImagePack ? _data.ImagePackGameId : _data.RoleId;
        // The list needs its cell back at once, so the cell's own loading is not awaited.
        view->SetData(id, second).Forget();
    }
    engine::Debug::Log(
        fmt::format("[RoleRessTabView] 📌 获取单元格视图，索引：{0}，资源ID：{1}", dataIndex, id));
    return cell;
}

}  // namespace game
