/*
 * Turns presses and drags on puzzle pieces into saved placements and draws the board from the
 * saved record. Pieces and tiles raise shared events, which the panel hears while it is enabled: a
 * press sets the held piece, a drag moves a copy of it, and entering a tile sets the target. A
 * matching drop changes the record first and animates afterwards, and the tray is then brought in
 * line with the record. The buttons browse earlier pictures, open a finished one and show an
 * advert that pays fragments.
 */
#include "game/LiveFeatures/PuzzlePanel.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ImagePacks/PreviewImageLayer.h"
#include "game/LiveFeatures/PuzzleDataManager.h"
#include "game/LiveFeatures/PuzzleItem.h"
#include "game/LiveFeatures/PuzzleTipPanel.h"
#include "game/Locale/LocaleManager.h"
#include "game/Store/RewardedAdGrants.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/Templates.h"
#include "engine/log/Debug.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

const char* StatusName(AdStatus status) {
    switch (status) {
        case AdStatus::Loading:
            return "Loading";
        case AdStatus::Ready:
            return "Ready";
        case AdStatus::Showing:
            return "Showing";
        case AdStatus::Completed:
            return "Completed";
        case AdStatus::Skipped:
            return "Skipped";
        case AdStatus::LoadFailed:
            return "LoadFailed";
        case AdStatus::ShowFailed:
            return "ShowFailed";
        case AdStatus::NotReady:
            return "NotReady";
        case AdStatus::Clicked:
            return "Clicked";
        case AdStatus::RevenuePaid:
            return "RevenuePaid";
    }
    return "Unknown";
}

// Interactable or not, and dimmed when not.
void SetArrow(engine::Button* button, bool on) {
    if (!button) return;
    button->SetInteractable(on);
    if (auto* image = button->gameObject()->GetComponent<engine::Image>())
        image->SetColor(engine::Color::white().WithAlpha(on ? 1.0f : 0.4f));
}

// The pointer leads into data.levels, so it is good until the list next grows, as it does when a
// picture is completed. Null means the number has no entry.
const PuzzleData::LevelData* Entry(const PuzzleData& data, int n) {
    for (const PuzzleData::LevelData& level : data.levels)
        if (level.levelID == n) return &level;
    return nullptr;
}

}  // namespace

// ---- pieces -----------------------------------------------------------------------------------------

void PuzzleItem::OnEnable() {
    if (!isCanDrag) return;
    // The first child with an image supplies the sprite; an image on the piece itself is not
    // looked at. HandleBeginDrag picks the colour by the same rule, so the order of the children
    // matters to both.
    for (int i = 0; i < transform()->childCount(); ++i) {
        if (auto* image = transform()->GetChild(i)->gameObject()->GetComponent<engine::Image>()) {
            Sprite = image->spriteShared();
            return;
        }
    }
}

void PuzzleItem::OnPointerEnter(engine::PointerEventData&) {
    // Pieces raise this same event from OnPointerDown instead, and the panel tells the two cases
    // apart by isCanDrag.
    if (!isCanDrag) PuzzlePanel::OnItemPointerEnter.Raise(this);
}

void PuzzleItem::OnPointerExit(engine::PointerEventData&) {
    PuzzlePanel::OnItemPointerExit.Raise(this);
}

void PuzzleItem::OnPointerDown(engine::PointerEventData&) {
    if (isCanDrag) PuzzlePanel::OnItemPointerEnter.Raise(this);
}

void PuzzleItem::OnPointerUp(engine::PointerEventData&) {
    if (isCanDrag) PuzzlePanel::OnItemPointerUp.Raise(this);
}

void PuzzleItem::OnBeginDrag(engine::PointerEventData& e) {
    // The drag events carry the pointer data but not the piece, so the panel depends on the press
    // having set its held piece beforehand. The pointer is to the caller's event object and should
    // not be kept after the handlers return.
    if (isCanDrag) PuzzlePanel::OnItemBeginDrag.Raise(&e);
}

void PuzzleItem::OnDrag(engine::PointerEventData& e) {
    if (isCanDrag) PuzzlePanel::OnItemDrag.Raise(&e);
}

void PuzzleItem::OnEndDrag(engine::PointerEventData& e) {
    if (isCanDrag) PuzzlePanel::OnItemEndDrag.Raise(&e);
}

void PuzzleDragItem::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    auto* image = gameObject()->GetComponent<engine::Image>();
    if (!image) return;
    image->SetSprite(std::move(sprite));
    // The copy lies right under the pointer, so if it caught raycasts it would hide the tiles from
    // their enter events and no target would be found.
    image->SetRaycastTarget(false);
    image->SetNativeSize();
}

// ---- the done panel ---------------------------------------------------------------------------------

void PuzzleTipPanel::Start() {
    // SetValue calls this before the panel is shown, and the engine's own Start may follow.
    // Without the flag one tap would run OnConfirm twice.
    if (wired_) return;
    wired_ = true;
    if (engine::Button* b = confirmBtn.get())
        b->onClick().AddListener(engine::Bind<&PuzzleTipPanel::OnConfirm>(this));
}

void PuzzleTipPanel::SetValue(std::shared_ptr<engine::Sprite> sprite, std::function<void()> action) {
    Start();
    if (engine::Image* i = image.get()) i->SetSprite(std::move(sprite));
    action_ = std::move(action);
    gameObject()->SetActive(true);
    // A hiding tween may still be running from the last confirmation; left alive, it would shrink
    // the panel again and switch it off when it ended.
    engine::Tweens::Kill(transform());
    transform()->SetLocalScale(glm::vec3(0.0f));
    (void)engine::DOScale(transform(), glm::vec3(1.0f), kShowSeconds)
        .SetEase(engine::Ease::OutBounce)
        .SetUpdate(true);
}

void PuzzleTipPanel::OnConfirm() {
    // The action is taken out before it runs, so a second tap during the shrink finds none and
    // cannot repeat it. A moved-from std::function has no specified content, hence the explicit
    // null.
    std::function<void()> action = std::move(action_);
    action_ = nullptr;
    if (action) action();
    engine::Tweens::Kill(transform());
    // The tween can outlast the object, so the callback holds a Ref and checks it rather than
    // keeping a plain pointer.
    engine::Ref<engine::GameObject> self = gameObject();
    (void)engine::DOScale(transform(), glm::vec3(0.0f), kHideSeconds)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .OnComplete([self] {
            if (engine::GameObject* go = self.get()) go->SetActive(false);
        });
}

// ---- the panel --------------------------------------------------------------------------------------

void PuzzlePanel::Start() {
    Wire();
}

void PuzzlePanel::Wire() {
    // Both Start and OnEnable come through here, whichever runs first, and the buttons must get
    // one listener apiece.
    if (wired_) return;
    wired_ = true;
    if (engine::Button* b = leftBtn.get())
        b->onClick().AddListener(engine::Bind<&PuzzlePanel::OnLeftClick>(this));
    if (engine::Button* b = rightBtn.get())
        b->onClick().AddListener(engine::Bind<&PuzzlePanel::OnRightClick>(this));
    if (engine::Button* b = viewBtn.get())
        b->onClick().AddListener(engine::Bind<&PuzzlePanel::OnViewClick>(this));
    if (engine::Button* b = adBtn.get())
        b->onClick().AddListener(engine::Bind<&PuzzlePanel::OnAdClick>(this));
    if (engine::Button* b = coinBtn.get())
        b->onClick().AddListener(engine::Bind<&PuzzlePanel::OnCoinClick>(this));
}

void PuzzlePanel::Listen(bool on) {
    // Repeating the present state does nothing, so a handler is not subscribed twice and a drop is
    // not handled twice.
    if (on == listening_) return;
    listening_ = on;
    // The handlers are bound anew on both calls, so unsubscribing relies on two bindings of the
    // same method and object comparing equal. The events are shared by the whole class, so a
    // handler left behind would still be called after this panel was disabled.
    auto enter = engine::Bind<&PuzzlePanel::HandlePointerEnter>(this);
    auto exit = engine::Bind<&PuzzlePanel::HandlePointerExit>(this);
    auto up = engine::Bind<&PuzzlePanel::HandlePointerUp>(this);
    auto begin = engine::Bind<&PuzzlePanel::HandleBeginDrag>(this);
    auto drag = engine::Bind<&PuzzlePanel::HandleDrag>(this);
    auto end = engine::Bind<&PuzzlePanel::HandleEndDrag>(this);
    if (on) {
        OnItemPointerEnter.Subscribe(enter);
        OnItemPointerExit.Subscribe(exit);
        OnItemPointerUp.Subscribe(up);
        OnItemBeginDrag.Subscribe(begin);
        OnItemDrag.Subscribe(drag);
        OnItemEndDrag.Subscribe(end);
    } else {
        OnItemPointerEnter.Unsubscribe(enter);
        OnItemPointerExit.Unsubscribe(exit);
        OnItemPointerUp.Unsubscribe(up);
        OnItemBeginDrag.Unsubscribe(begin);
        OnItemDrag.Unsubscribe(drag);
        OnItemEndDrag.Unsubscribe(end);
    }
}

void PuzzlePanel::OnEnable() {
    BaseLayer::OnEnable();
    Wire();
    PuzzleDataManager::Init();
    // The atlas is loaded on the first enabling that finds none and kept for later ones.
    if (!spriteAtlas && loadSpriteAtlas) spriteAtlas = loadSpriteAtlas();
    const PuzzleData& data = PuzzleDataManager::puzzleData();
    held_ = nullptr;
    target_ = nullptr;
    dragging_ = false;
    if (PuzzleTipPanel* done = donePanel.get()) done->gameObject()->SetActive(false);
    shownLevel_ = data.currentLevel;
    ShowLevel(shownLevel_);
    // Listening starts last, when the drag state is cleared and the board already matches the
    // record.
    Listen(true);
}

void PuzzlePanel::OnDisable() {
    Listen(false);
    // A panel closed in mid-drag gets no end-of-drag notice any more, so the copy has to be
    // removed here.
    if (engine::GameObject* copy = dragCopy_.get()) engine::Object::Destroy(copy);
    dragCopy_ = nullptr;
    DestroyTray();
    held_ = nullptr;
    target_ = nullptr;
    dragging_ = false;
    BaseLayer::OnDisable();
}

void PuzzlePanel::UpdateTexts() {
    const PuzzleData& data = PuzzleDataManager::puzzleData();
    if (engine::Text* t = levelText.get()) t->SetText("gif " + std::to_string(shownLevel_) + "/100");
    if (engine::Text* t = fragmentText.get()) t->SetText(std::to_string(std::max(0, data.currentPuzzleNum)));
}

void PuzzlePanel::ShowPicture(int n) {
    engine::Image* image = picture.get();
    if (!image) return;
    const PuzzleData::LevelData* entry = Entry(PuzzleDataManager::puzzleData(), n);
    std::shared_ptr<engine::Sprite> sprite;
    // The sprite is looked up by the entry's imageID as text, so imageID 7 asks the atlas for "7".
    // No entry or no atlas leaves the sprite null.
    if (entry && spriteAtlas) sprite = spriteAtlas->GetSpriteShared(std::to_string(entry->imageID));
    image->SetSprite(sprite);  // a number without a picture shows none
}

void PuzzlePanel::ShowLevel(int n) {
    const PuzzleData& data = PuzzleDataManager::puzzleData();
    shownLevel_ = n;
    // The arrows stop at the two ends of the reached pictures. With entries 1 to 4 and
    // currentLevel 4, picture 1 has just the right arrow lit, picture 4 just the left, and
    // pictures 2 and 3 both.
    const int first = data.levels.empty() ? 1 : data.levels.front().levelID;
    SetArrow(leftBtn.get(), first < n);
    SetArrow(rightBtn.get(), n < data.currentLevel);
    const PuzzleData::LevelData* entry = Entry(data, n);
    const bool finished = entry && entry->IsDone;
    if (engine::GameObject* panel = notDonePanel.get()) panel->SetActive(!finished);
    if (engine::Button* b = viewBtn.get()) b->gameObject()->SetActive(finished);
    // The last entry is the picture in play and the one that gets a board. Earlier pictures are
    // shown bare, with no tiles and no tray.
    const bool playing = !data.levels.empty() && data.levels.back().levelID == n;
    if (playing) {
        BuildBoard();
    } else {
        DestroyTray();
        for (const auto& tile : tiles)
            if (PuzzleItem* t = tile.get()) t->gameObject()->SetActive(false);
    }
    ShowPicture(n);
    UpdateTexts();
}

void PuzzlePanel::DestroyTray() {
    for (const auto& piece : tray_) {
        if (PuzzleItem* p = piece.get()) {
            // Switching the piece off first takes it out of sight and out of touch at once,
            // whenever the engine carries out the destruction.
            p->gameObject()->SetActive(false);
            engine::Object::Destroy(p->gameObject());
        }
    }
    tray_.clear();
}

void PuzzlePanel::BuildBoard() {
    const PuzzleData& data = PuzzleDataManager::puzzleData();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (PuzzleItem* t = tiles[i].get()) {
            // A tile may still be growing from a placement; its tween has to stop first, or it
            // would overwrite the scale set below.
            engine::Tweens::Kill(t->transform());
            t->transform()->SetLocalScale(glm::vec3(1.0f));
            // A tile's place in the list is taken as its number here, while drops compare its id,
            // so tiles[i] must carry id i.
            t->gameObject()->SetActive(Contains(data.upIndex, static_cast<int>(i)));
        }
    }
    DestroyTray();
    SyncTray(kTrayMoveSeconds);
}

void PuzzlePanel::SyncTray(float moveSeconds) {
    // Pieces already lying in the tray are reused and the rest destroyed or created. With pieces
    // 2, 5, 7 on screen and 2, 7, 4 saved, piece 5 goes, piece 4 is made, and the order becomes 2,
    // 7, 4.
    const std::vector<int>& wanted = PuzzleDataManager::puzzleData().buttomIndex;
    std::vector<engine::Ref<PuzzleItem>> kept;
    for (const auto& piece : tray_) {
        PuzzleItem* p = piece.get();
        if (!p) continue;
        if (Contains(wanted, p->id)) {
            kept.push_back(piece);
        } else {
            p->gameObject()->SetActive(false);
            engine::Object::Destroy(p->gameObject());
        }
    }
    tray_ = std::move(kept);
    engine::Transform* parent = trayParent.get();
    // The first three positions are the slots; the fourth is where a new piece appears before it
    // moves to its slot. Without a fourth, the piece starts where its template put it.
    engine::RectTransform* appear = trayPositions.size() > 3 ? trayPositions[3].get() : nullptr;
    for (int number : wanted) {
        const bool there =
            std::any_of(tray_.begin(), tray_.end(),
                        [number](const engine::Ref<PuzzleItem>& p) { return p.get() && p->id == number; });
        // A number without a template is passed over, which leaves the tray one piece short.
        // Templates must carry their own index as id, since the check above and the sort below go
        // by id.
        if (there || number < 0 || number >= static_cast<int>(pieceTemplates.size()) || !parent) continue;
        PuzzleItem* templ = pieceTemplates[static_cast<std::size_t>(number)].get();
        if (!templ) continue;
        PuzzleItem* piece = engine::Instantiate(templ, parent);
        piece->gameObject()->SetActive(true);
        if (appear) piece->transform()->SetLocalPosition(appear->localPosition());
        tray_.push_back(piece);
    }
    // Slot order follows the saved tray.
    std::sort(tray_.begin(), tray_.end(),
              [&wanted](const engine::Ref<PuzzleItem>& a, const engine::Ref<PuzzleItem>& b) {
                  // A piece's rank is its index in the saved tray. Both pieces can be
                  // dereferenced, because dead references were dropped above and new ones were
                  // just made.
                  auto at = [&wanted](int id) {
                      return std::find(wanted.begin(), wanted.end(), id) - wanted.begin();
                  };
                  return at(a->id) < at(b->id);
              });
    MoveTrayToSlots(moveSeconds);
}

void PuzzlePanel::MoveTrayToSlots(float seconds) {
    for (std::size_t i = 0; i < tray_.size() && i < 3 && i < trayPositions.size(); ++i) {
        PuzzleItem* p = tray_[i].get();
        engine::RectTransform* slot = trayPositions[i].get();
        if (!p || !slot) continue;
        // An earlier move may still be under way, and two tweens would pull the piece to different
        // slots.
        engine::Tweens::Kill(p->transform());
        (void)engine::DOLocalMove(p->transform(), slot->localPosition(), seconds)
            .SetEase(engine::Ease::OutBounce)
            .SetUpdate(true);
    }
}

std::vector<PuzzleItem*> PuzzlePanel::TrayPieces() const {
    std::vector<PuzzleItem*> out;
    for (const auto& p : tray_)
        if (p.get()) out.push_back(p.get());
    return out;
}

// ---- picking up, dragging, dropping -----------------------------------------------------------------

void PuzzlePanel::HandlePointerEnter(PuzzleItem* item) {
    if (!item) return;
    if (item->isCanDrag) {
        // One piece is held at a time, so pressing a second one with another finger does not
        // replace the first.
        if (dragging_) return;
        // The refusal comes at the press, so no copy is made and no drag starts without a fragment
        // to spend.
        if (PuzzleDataManager::puzzleData().currentPuzzleNum <= 0) {
            ToastsManager::ShowError(LocaleManager::Text(kNoFragmentsKey));
            return;
        }
        held_ = item;
        dragging_ = true;
        return;
    }
    if (dragging_) target_ = item;
}

void PuzzlePanel::HandlePointerExit(PuzzleItem* item) {
    // Entering a new tile may be reported before leaving the old one. With 5 already the target, a
    // late exit from 4 must not clear it.
    if (item && !item->isCanDrag && target_.get() == item) target_ = nullptr;
}

// Once a copy exists, the flag is left to HandleEndDrag, since the drop is still to be settled
// there.
void PuzzlePanel::HandlePointerUp(PuzzleItem*) {
    // A press that never became a drag lets go of the piece's pick-up.
    if (!dragCopy_.get()) dragging_ = false;
}

// The copy's parent and the space its position is computed in both come from here, so the two
// agree. The result is null when there is neither a set parent nor a rect transform on the panel.
engine::RectTransform* PuzzlePanel::DragCopyParent() const {
    if (engine::RectTransform* p = dragParent.get()) return p;
    return dynamic_cast<engine::RectTransform*>(transform());
}

void PuzzlePanel::HandleBeginDrag(engine::PointerEventData* e) {
    // A drag needs an accepted press behind it, and a copy already out blocks a second one from
    // another pointer.
    if (!dragging_ || !held_.get() || dragCopy_.get()) return;
    PuzzleDragItem* templ = dragTemplate.get();
    engine::RectTransform* parent = DragCopyParent();
    if (!templ || !parent) return;
    PuzzleDragItem* copy = engine::Instantiate(templ, parent);
    copy->gameObject()->SetActive(true);
    copy->SetSprite(held_->Sprite);
    // The copy wears the piece's colour, like the piece it stands for.
    for (int i = 0; i < held_->transform()->childCount(); ++i) {
        if (auto* art = held_->transform()->GetChild(i)->gameObject()->GetComponent<engine::Image>()) {
            if (auto* image = copy->gameObject()->GetComponent<engine::Image>())
                image->SetColor(art->color());
            break;
        }
    }
    dragCopy_ = copy->gameObject();
    // Placing the copy now puts it under the pointer from the start rather than at its template's
    // position until the next drag notice.
    HandleDrag(e);
}

void PuzzlePanel::HandleDrag(engine::PointerEventData* e) {
    engine::GameObject* copy = dragCopy_.get();
    engine::RectTransform* parent = DragCopyParent();
    // Nothing moves without a copy, so drag notices after a refused press have no effect.
    if (!copy || !parent || !e) return;
    glm::vec2 local{0, 0};
    if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, e->position,
                                                                         e->pressEventCamera(), local))
        copy->transform()->SetLocalPosition({local.x, local.y, 0});
}

void PuzzlePanel::HandleEndDrag(engine::PointerEventData*) {
    // The copy and the flag are cleared before any of the returns below, so a missed or refused
    // drop still ends the drag.
    if (engine::GameObject* copy = dragCopy_.get()) engine::Object::Destroy(copy);
    dragCopy_ = nullptr;
    dragging_ = false;
    PuzzleItem* piece = held_.get();
    PuzzleItem* tile = target_.get();
    if (!piece || !tile) return;  // the piece stays remembered
    held_ = nullptr;
    target_ = nullptr;
    // Equal ids are not enough: a tile that is already switched off has been placed before and
    // takes no second piece.
    if (piece->id != tile->id || !tile->gameObject()->activeSelf()) return;

    // The placement is settled now, in one save, so a second drop meanwhile sees what is left.
    const PuzzleData& data = PuzzleDataManager::puzzleData();
    const int number = piece->id;
    // This must be decided before the record changes, because CompletePicture fills upIndex with
    // all nine tiles again and data refers to that same record.
    const bool last = data.upIndex.size() == 1 && data.upIndex.front() == number;
    bool placed = false;
    if (last) {
        placed = PuzzleDataManager::CompletePicture(number);
    } else {
        // The used piece is replaced by a random one whose tile still covers the picture and which
        // is not in the tray. With tiles 1, 4, 6, 8 and tray 1, 4, 6, placing 4 leaves 1, 6 and
        // adds 8. With tiles 1, 6 and tray 1, 6, placing 1 leaves just 6, so the tray shrinks near
        // the end.
        std::vector<int> tray = data.buttomIndex;
        std::erase(tray, number);
        std::vector<int> free;
        for (int up : data.upIndex)
            if (up != number && !Contains(tray, up)) free.push_back(up);
        if (!free.empty())
            tray.push_back(
                free[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(free.size())))]);
        placed = PuzzleDataManager::PlacePiece(number, std::move(tray));
    }
    // The record is as it was after a refusal, so the board needs no redraw. The message is for a
    // lack of fragments; a failed write is logged by the manager.
    if (!placed) {
        if (PuzzleDataManager::puzzleData().currentPuzzleNum <= 0)
            ToastsManager::ShowError(LocaleManager::Text(kNoFragmentsKey));
        return;
    }
    // The spent fragment shows at once, while the level text keeps the old number, because
    // shownLevel_ moves on in FinishPlacement.
    UpdateTexts();
    // The player may close the panel or the tile may be destroyed before the tween ends, so the
    // callback checks both references. The placement is already saved by then.
    engine::Ref<PuzzleItem> tileRef = tile;
    engine::Ref<PuzzlePanel> self = this;
    engine::Tweens::Kill(tile->transform());
    (void)engine::DOScale(tile->transform(), glm::vec3(1.25f), kTileGrowSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(true)
        .OnComplete([self, tileRef, last] {
            if (PuzzlePanel* panel = self.get()) panel->FinishPlacement(tileRef, last);
        });
}

void PuzzlePanel::FinishPlacement(engine::Ref<PuzzleItem> tileRef, bool completed) {
    // The record is read now and not at the drop, since another piece may have been placed while
    // this tile was growing. If that one finished the picture, all nine tiles belong to the next
    // board and this tile has to stay on. When this placement finished it, the tile goes off until
    // ShowLevel below rebuilds the board.
    const PuzzleData& data = PuzzleDataManager::puzzleData();
    if (PuzzleItem* tile = tileRef.get()) {
        tile->transform()->SetLocalScale(glm::vec3(1.0f));
        // A tile covering the next picture's board stays.
        if (!Contains(data.upIndex, tile->id) || completed) tile->gameObject()->SetActive(false);
    }
    if (!completed) {
        // If the player has browsed to an earlier picture meanwhile, the tray stays empty;
        // BuildBoard makes it from the record on the way back.
        if (shownLevel_ == data.currentLevel) SyncTray(kSettleMoveSeconds);
        return;
    }
    SetArrow(leftBtn.get(), true);
    // The finished picture must be taken before ShowLevel puts the next one into the same image.
    std::shared_ptr<engine::Sprite> finished = picture.get() ? picture->spriteShared() : nullptr;
    if (PuzzleTipPanel* done = donePanel.get()) done->SetValue(finished, {});
    shownLevel_ = data.currentLevel;
    ShowLevel(shownLevel_);
}

// ---- buttons ----------------------------------------------------------------------------------------

void PuzzlePanel::OnLeftClick() {
    const PuzzleData& data = PuzzleDataManager::puzzleData();
    // The lower end is the first entry's number, the same limit ShowLevel uses for dimming the
    // arrow. Browsing changes shownLevel_ and leaves the record alone.
    const int first = data.levels.empty() ? 1 : data.levels.front().levelID;
    if (shownLevel_ > first) ShowLevel(shownLevel_ - 1);
}

void PuzzlePanel::OnRightClick() {
    if (shownLevel_ < PuzzleDataManager::puzzleData().currentLevel) ShowLevel(shownLevel_ + 1);
}

void PuzzlePanel::OnViewClick() {
    Pages* pages = Pages::Instance();
    if (!pages) return;
    // The finished picture fills the preview when it has a texture of its own.
    std::shared_ptr<engine::Sprite> shown = picture.get() ? picture->spriteShared() : nullptr;
    pages->Open(LAYERS::PREVIEW_IMAGE, true, false, {}, [shown](engine::Transform* layer) {
        auto* preview = layer->gameObject()->GetComponent<PreviewImageLayer>();
        if (!preview) return;
        // The default background is set first, so the returns below leave the preview with
        // something to show.
        preview->SetDefaultBg();
        ImageFrame* frame = preview->imageFrame.get();
        if (!frame || !shown || !shown->texture()) return;
        const engine::Rect& r = shown->rect();
        // A sprite cut from a larger sheet would bring the whole sheet along with its texture. A
        // 256 by 256 sprite on a 1024 by 1024 texture is therefore left out and the default
        // background remains.
        if (static_cast<int>(r.width) != shown->texture()->width() ||
            static_cast<int>(r.height) != shown->texture()->height())
            return;
        // The frame may not have woken yet: it is handed its picture surface first.
        auto* raw = frame->gameObject()->GetComponent<engine::RawImage>();
        if (!raw) return;
        frame->SetRawImage(raw);
        frame->SetTexture(shown->textureShared());
        raw->SetColor(engine::Color::white());
    });
}

void PuzzlePanel::OnAdClick() {
    engine::Ref<PuzzlePanel> self = this;
    // The fragments are saved by the advert's grant when the reward is earned, whatever the screen does.
    PuzzleDataManager::RegisterAdvertGrant();  // registered at start-up too, for a grant left by a stop
    // The amount travels as text, which the handler registered by RegisterAdvertGrant reads back
    // into a number.
    RewardedAdGrant grant{PuzzleDataManager::kAdvertGrantKind, std::to_string(kFragmentsPerAdvert)};
    // The outcome is copied out because the grant itself is moved into the call below, and the
    // callback still has to read the result.
    auto outcome = grant.outcome;
    RewardedAdManager::ShowRewardedAd(
        [self, outcome](AdStatus status, const std::string& message, double rewardAmount) {
            engine::Debug::Log(fmt::format("调用广告回调状态: {0}, 信息: {1}, 奖励金额: {2}",
                                           StatusName(status), message, rewardAmount));
            // The callback may also bring other states, such as Loading or Clicked; none of them
            // touches the fragments or the screen.
            if (status != AdStatus::Completed) return;
            if (!outcome->granted) {
                if (self.get()) ToastsManager::ShowError(LocaleManager::Text("Claim_failed"));
                return;
            }
            if (!outcome->TakePresentation()) return;
            // Just the text is refreshed here, as the grant adds the fragments. If the panel is
            // gone, its next opening reads the new count from the record.
            if (PuzzlePanel* panel = self.get()) panel->UpdateTexts();
        },
        AdStage::Default, "", std::move(grant));
}

}  // namespace game
