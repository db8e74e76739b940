/*
 * Turns an image pack into chapter row records and shows them through two nested recycling lists,
 * one for the rows and one inside each row for its cells. LoadData builds the records and reloads
 * the outer list, which asks GetCellView for a row view; the row's SetData binds its strip once
 * and reloads it a frame later. Row views are reused, so whatever must outlast them, such as the
 * scroll position, lives in the shared MasterItemData. Waiting work remembers a version number and
 * drops its result when the view has since been refilled or disabled.
 */
#include "game/ImagePacks/CharResMainTabView.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/ImgPackageItem.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/Roles/RoleResPreviewView.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace game {

namespace {
// BindStrip registers the cell prototype under this key and GetCellView dequeues by it, so both
// must use the same one.
constexpr const char* kCellTemplate = "CharResCellItem";
}  // namespace

// ---- cell -------------------------------------------------------------------------------------------------

CharResCellItem::Fill CharResCellItem::FillOf(const DetailItemData& cell) {
    // The cover is tested first, so it is requested even for a locked chapter, which only adds the
    // lock on top.
    if (cell.index == 0) return {Shows::Cover, !cell.isUnlock};
    // A resource needs both flags: its chapter unlocked and the cell itself opened. Anything less
    // shows the default picture under a lock.
    if (cell.isUnlock && cell.isUnlocked) return {Shows::Resource, false};
    return {Shows::Default, true};
}

engine::Task<bool> CharResCellItem::SetData(DetailItemData cell) {
    data = cell;
    // Each fill takes a new number. An answer that returns to find another number belongs to an
    // earlier use of this cell and must not be drawn.
    const int version = ++version_;
    const Fill fill = FillOf(cell);
    if (engine::GameObject* lock = lockObj.get()) lock->SetActive(fill.lockShown);
    ImageFrame* frame = imageFrame.get();
    if (fill.shows == Shows::Default) {
        _imgPackageItem.reset();
        if (frame) frame->ResetTextureToDefault();
        co_return true;
    }
    // The component may be gone when the coroutine resumes, so after the wait it is reached only
    // through this reference.
    engine::Ref<CharResCellItem> self(this);
    try {
        // Bridges the callback to co_await. A failed request arrives as an empty optional,
        // whatever item came with it.
        engine::CompletionSource<std::optional<ImgPackageItem>> answer;
        auto done = [answer](bool ok, const std::optional<ImgPackageItem>& item) mutable {
            answer.TrySetResult(ok ? item : std::nullopt);
        };
        // Cell 0 is the cover, so resources are shifted by one: cell 3 asks for item 2.
        if (fill.shows == Shows::Cover)
            ImagePackGameController::GetChapterCover(cell.packageId, cell.chapterIndex, done);
        else
            ImagePackGameController::GetChapterItem(cell.packageId, cell.chapterIndex, cell.index - 1, done);
        auto wait = answer.Task();
        std::optional<ImgPackageItem> item = co_await wait;
        CharResCellItem* view = self.get();
        // A superseded or vanished cell still reports whether the request succeeded, so being
        // scrolled away does not count as a failed fill.
        if (!view || view->version_ != version || !item) co_return item.has_value();
        if (ImageFrame* f = view->imageFrame.get()) {
            const bool coverOnDisk = item->LocalFile && !item->LocalFile->Cover.empty() &&
                                     std::filesystem::exists(item->LocalFile->Cover);
            // Autoplay is only ever switched off here, and before the item is handed over; a cover
            // on disk leaves the frame's setting as it was.
            if (!coverOnDisk) f->SetAutoPlayVideo(false);
            f->SetImagePackItem(*item);
        }
        view->_imgPackageItem = std::make_shared<ImgPackageItem>(*item);
        co_return true;
    } catch (const std::exception& e) {
        // Exceptions end here as false, so a caller reading the task's result gets an answer
        // rather than a throw.
        engine::Debug::LogError(fmt::format("[ImagePackChapterResInGallaryView] SetData Exception: {0}", e.what()));
        co_return false;
    }
}

void CharResCellItem::OnClick() {
    if (!data.isUnlocked) return;
    HongdianManager::Instance().DecreaseHongdian(
        HongdianKeyController::GetImagePackKey(data.packageId).value_or(""), 1);
    Pages* pages = Pages::Instance();
    if (!pages) return;
    // The callback holds its own copy, because the cell may be refilled with other data before it
    // runs.
    const DetailItemData cell = data;
    // The preview takes a chapter number from 1 but the cell index unchanged: chapterIndex 2 with
    // cell 3 opens chapter 3, entry 3.
    pages->Open(LAYERS::PreviewPanel, true, false, {}, [cell](engine::Transform* screen) {
        if (auto* view =
                screen ? screen->gameObject()->GetComponentInChildren<RoleResPreviewView>(true) : nullptr)
            view->SetImagePackId(cell.packageId, cell.chapterIndex + 1, cell.index);
    });
}

void CharResCellItem::Start() {
    if (wired_) return;
    wired_ = true;
    if (engine::Button* b = button.get()) b->onClick().AddListener(engine::Bind<&CharResCellItem::OnClick>(this));
}

void CharResCellItem::OnDisable() {
    // Raising the number makes a pending answer stale; otherwise it would put a picture back into
    // the frame just cleared.
    ++version_;
    if (ImageFrame* frame = imageFrame.get()) frame->ClearTexture();
}

// ---- rows -------------------------------------------------------------------------------------------------

int CharResChapterRow::GetNumberOfCells() const {
    return data ? static_cast<int>(data->childData.size()) : 0;
}

engine::GameObject* CharResChapterRow::GetCellView(engine::RecyclingList& list, int dataIndex, int) {
    engine::GameObject* cell = list.DequeueCell(kCellTemplate);
    // With no record or an index out of range, the dequeued cell goes back unfilled.
    if (!cell || !data || dataIndex < 0 || dataIndex >= GetNumberOfCells()) return cell;
    cell->SetName("N" + std::to_string(dataIndex));
    if (auto* item = cell->GetComponent<CharResCellItem>()) {
        engine::Task<bool> fill = item->SetData(data->childData[static_cast<size_t>(dataIndex)]);
        if (LogsFailedFill()) {
            // The name is copied now, since a reused cell may carry another one by the time the
            // fill ends.
            const std::string name = cell->name();
            fill.OnCompleted([fill, name] {
                if (!fill.Result()) engine::Debug::LogError("[CharResCellMissionChapter] cell fill failed: " + name);
            });
        }
    }
    return cell;
}

void CharResChapterRow::OnStripScrolled(engine::RecyclingList& list, glm::vec2, float position) {
    if (!data) return;
    // The scrollable distance is what does not fit in the viewport. With length 1020, spacing 10
    // and viewport 600 it is 410, so position 205 is stored as 0.5. A strip that fits entirely
    // stores 0 and avoids dividing by zero.
    const float span = std::max(0.0f, list.totalLength() - list.spacing - list.viewportSize());
    data->normalizedScrollPosition = span > 0 ? std::clamp(position / span, 0.0f, 1.0f) : 0.0f;
}

void CharResChapterRow::BindStrip() {
    engine::RecyclingList* strip = detailScroller.get();
    // Row views are refilled many times, and binding again would add a second scroll listener.
    // Without a strip the flag stays unset, so a later SetData tries again.
    if (!strip || stripBound_) return;
    stripBound_ = true;
    engine::Ref<CharResChapterRow> self(this);
    strip->SetDataSource({[self] { return self.get() ? self->GetNumberOfCells() : 0; },
                          [self](int i) { return self.get() ? self->GetCellViewSize(i) : 0.0f; },
                          [self](engine::RecyclingList& l, int d, int c) -> engine::GameObject* {
                              return self.get() ? self->GetCellView(l, d, c) : nullptr;
                          }});
    if (engine::GameObject* prototype = cellTemplate.get()) strip->AddTemplate(kCellTemplate, prototype);
    strip->onScrolled.AddListener(engine::Bind<&CharResChapterRow::OnStripScrolled>(this));
}

engine::Task<void> CharResChapterRow::ReloadStripNextFrame(int version) {
    engine::Ref<CharResChapterRow> self(this);
    auto frame = engine::NextFrame();
    co_await frame;
    CharResChapterRow* row = self.get();
    // If SetData ran again during the wait, only the latest call passes this test, so the strip
    // reloads once and for the current row.
    if (!row || row->rowVersion_ != version || !row->data) co_return;
    if (engine::RecyclingList* strip = row->detailScroller.get()) {
        const float at = row->data->normalizedScrollPosition;
        strip->Reload(at);
        row->data->normalizedScrollPosition = at;  // the reload's own scroll notices must not move it
    }
}

void CharResCellNormalChapter::SetData(std::shared_ptr<MasterItemData> row) {
    data = std::move(row);
    const int version = ++rowVersion_;
    if (engine::GameObject* overlay = unlockObj.get()) overlay->transform()->SetAsLastSibling();
    BindStrip();
    // A null row leaves the old texts in place, but the raised version has already cancelled any
    // pending reload.
    if (!data) return;
    if (engine::Text* name = chapterNameText.get()) name->SetText(data->ChapterName());
    // A missing unlock detail counts as locked; that is how a chapter still to come appears.
    const bool locked = !data->unlockDetail || !data->unlockDetail->IsUnlock;
    if (engine::GameObject* overlay = unlockObj.get()) overlay->SetActive(locked);
    if (engine::RecyclingList* strip = detailScroller.get()) strip->gameObject()->SetActive(!locked);
    // An unlocked row keeps its old description, which stays hidden with the overlay.
    if (data->unlockDetail) {
        if (engine::Text* desc = unlockDescText.get(); desc && locked)
            desc->SetText(data->unlockDetail->UnlockDesc.value_or(""));
    } else if (engine::Text* desc = unlockDescText.get()) {
        desc->SetText(kComingText);
    }
    // A missing skin sprite leaves the current background instead of blanking it.
    if (engine::Image* bg = imageBG.get())
        if (std::shared_ptr<engine::Sprite> skin = UpdateSkin(data->rarity, locked)) bg->SetSprite(skin);
    ReloadStripNextFrame(version).BindTo(this).Forget();
}

std::shared_ptr<engine::Sprite> CharResCellNormalChapter::UpdateSkin(game::Rarity rarity, bool isLock) const {
    switch (rarity) {
        case game::Rarity::SSR:
            return isLock ? imageLockBGSSR : imageUnlockBGSSR;
        case game::Rarity::SR:
            return isLock ? imageLockBGSR : imageUnlockBGSR;
        default:
            return isLock ? imageLockBGR : imageUnlockBGR;
    }
}

void CharResCellMissionChapter::SetData(std::shared_ptr<MasterItemData> row) {
    data = std::move(row);
    const int version = ++rowVersion_;
    BindStrip();
    if (!data) return;
    if (engine::Text* name = chapterNameText.get()) name->SetText(data->ChapterName());
    const bool locked = !data->unlockDetail || !data->unlockDetail->IsUnlock;
    if (engine::GameObject* overlay = unlockObj.get()) overlay->SetActive(locked);
    // A row without detail is locked by the test above, so it always gets the coming text here.
    if (engine::Text* desc = unlockDescText.get(); desc && locked)
        desc->SetText(data->unlockDetail ? data->unlockDetail->UnlockDesc.value_or("")
                                         : CharResCellNormalChapter::kComingText);
    ReloadStripNextFrame(version).BindTo(this).Forget();
}

// ---- list -------------------------------------------------------------------------------------------------

std::vector<std::shared_ptr<MasterItemData>> CharResMainTabView::MakeRows(const ImagePackGameModel& pack,
                                                                         game::Rarity rarity) {
    std::vector<std::shared_ptr<MasterItemData>> rows;
    const std::string id = pack.Id.value_or("");
    const int n = pack.SubLevelRes ? static_cast<int>(pack.SubLevelRes->size()) : 0;
    // Two rows follow the real ones: with 3 sub-levels, indices 0 to 2 are chapters and 3 and 4
    // are still to come.
    for (int index = 0; index < n + 2; ++index) {
        auto row = std::make_shared<MasterItemData>();
        row->rarity = rarity;
        row->index = index;
        row->unlockDetail = ImagePackGameController::GetChapterUnlockDetail(id, index);
        const bool unlocked = row->unlockDetail && row->unlockDetail->IsUnlock;
        if (index < n) {
            // Sub-level data is numbered from 1, while the unlock detail above takes the 0-based
            // index.
            const ImagePackGameController::SubLevelData level =
                ImagePackGameController::GetSubLevelData(id, index + 1);
            row->totalResCount = level.resCount;
            row->resIndex = level.lastUnlockedIndex;
            row->isComplete = level.isChapterComplete;
            // A negative count is treated as none, and one cell is added for the cover: 4
            // resources make 5 cells.
            const int cells = std::max(0, (*pack.SubLevelRes)[static_cast<size_t>(index)]) + 1;
            // With lastUnlockedIndex 1, cells 0 to 2 may be opened; with -1 only the cover may.
            // The braces fill DetailItemData in field order, where the second value is the cell's
            // flag and the last the chapter's.
            for (int i = 0; i < cells; ++i)
                row->childData.push_back({i, i == 0 || i <= row->resIndex + 1, id, index, unlocked});
        } else {
            // No childData is added, so the strip of such a row reports zero cells.
            row->totalResCount = 4;
            row->resIndex = 0;
            row->isComplete = false;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void CharResMainTabView::BindList() {
    engine::RecyclingList* list = scroller.get();
    if (!list || listBound_) return;
    listBound_ = true;
    engine::Ref<CharResMainTabView> self(this);
    list->SetDataSource({[self] { return self.get() ? self->GetNumberOfCells() : 0; },
                         [self](int i) { return self.get() ? self->GetCellViewSize(i) : 0.0f; },
                         [self](engine::RecyclingList& l, int d, int c) -> engine::GameObject* {
                             return self.get() ? self->GetCellView(l, d, c) : nullptr;
                         }});
    if (CharResCellNormalChapter* prototype = normalChapterTemplate.get())
        list->AddTemplate(kNormalTemplate, prototype->gameObject());
}

void CharResMainTabView::LoadData(const ImagePackGameModel& pack, game::Rarity rarity) {
    engine::RecyclingList* list = scroller.get();
    // Without a list nothing is changed: the old pack id and rows stay.
    if (!list) return;
    BindList();
    packId_ = pack.Id.value_or("");
    // Fresh records replace the old ones, so every strip starts at its beginning again. The swap
    // comes before Reload, which reads the new count.
    _data = MakeRows(pack, rarity);
    list->Reload(0);
}

int CharResMainTabView::GetNumberOfCells() const {
    const int n = static_cast<int>(_data.size());
    engine::Debug::Log(fmt::format("[CharResMainTabView] GetNumberOfCells {0}", n));
    return n;
}

engine::GameObject* CharResMainTabView::GetCellView(engine::RecyclingList& list, int dataIndex, int) {
    engine::Debug::Log(fmt::format("[CharResMainTabView] Normal Cell {0}", dataIndex));
    engine::GameObject* cell = list.DequeueCell(kNormalTemplate);
    if (!cell || dataIndex < 0 || dataIndex >= static_cast<int>(_data.size())) return cell;
    const std::shared_ptr<MasterItemData>& row = _data[static_cast<size_t>(dataIndex)];
    cell->SetName(row->ChapterName());
    // The view shares this very record, so the scroll position it writes is still there when
    // another view shows the row.
    if (auto* view = cell->GetComponent<CharResCellNormalChapter>()) view->SetData(row);
    return cell;
}

}  // namespace game
