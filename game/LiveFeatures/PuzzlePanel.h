// The jigsaw puzzle screen (layer PuzzlePanel): a picture under nine numbered tiles, three loose pieces
// in a tray, and fragments earned by adverts (five each). Dragging a piece onto the tile of its number
// spends a fragment and uncovers that part; the ninth piece finishes the picture and starts the next.
// Finished pictures can be paged back to and viewed. Only the numbers' match at release counts.
#pragma once

#include "game/UI/Layers/BaseLayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "engine/object/Ref.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>
#include <vector>

namespace game {

class PuzzleDragItem;
class PuzzleItem;
class PuzzleTipPanel;

class PuzzlePanel : public engine::ComponentBase<PuzzlePanel, BaseLayer> {
  public:
    // The toast when a piece is touched without fragments (a locale key).
    static constexpr const char* kNoFragmentsKey = "Puzzle_NotEnoughFragments";
    static constexpr int kFragmentsPerAdvert = 5;
    static constexpr float kTrayMoveSeconds = 0.3f;
    static constexpr float kSettleMoveSeconds = 0.6f;
    static constexpr float kTileGrowSeconds = 0.23f;

    // The pieces' and tiles' pointer notices.
    static inline engine::Event<PuzzleItem*> OnItemPointerEnter;
    static inline engine::Event<PuzzleItem*> OnItemPointerExit;
    static inline engine::Event<PuzzleItem*> OnItemPointerUp;
    static inline engine::Event<engine::PointerEventData*> OnItemBeginDrag;
    static inline engine::Event<engine::PointerEventData*> OnItemDrag;
    static inline engine::Event<engine::PointerEventData*> OnItemEndDrag;

    engine::Ref<engine::RectTransform> dragParent;
    engine::Ref<PuzzleDragItem> dragTemplate;
    engine::Ref<engine::Transform> trayParent;
    std::vector<engine::Ref<PuzzleItem>> tiles;           // in number order
    std::vector<engine::Ref<PuzzleItem>> pieceTemplates;  // in number order
    // The three tray slots, then the point where new pieces appear.
    std::vector<engine::Ref<engine::RectTransform>> trayPositions;
    engine::Ref<engine::Image> picture;
    std::shared_ptr<engine::SpriteAtlas> spriteAtlas;
    // Fills spriteAtlas when the panel first shows without one.
    std::function<std::shared_ptr<engine::SpriteAtlas>()> loadSpriteAtlas;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> fragmentText;
    engine::Ref<engine::Button> adBtn;
    engine::Ref<engine::Button> coinBtn;  // no behaviour
    engine::Ref<engine::Button> leftBtn;
    engine::Ref<engine::Button> rightBtn;
    engine::Ref<engine::Button> viewBtn;
    engine::Ref<PuzzleTipPanel> donePanel;
    engine::Ref<engine::GameObject> notDonePanel;
    int costCointNum = 100;  // carried, unused

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::PuzzlePanel; }

    void OnLeftClick();
    void OnRightClick();
    void OnViewClick();
    void OnAdClick();
    void OnCoinClick() {}
    // Shows picture n: its board when it is the one being played, the whole picture when finished.
    void ShowLevel(int n);

    [[nodiscard]] int ShownLevel() const { return shownLevel_; }
    // The tray's pieces, in slot order.
    [[nodiscard]] std::vector<PuzzleItem*> TrayPieces() const;
    [[nodiscard]] PuzzleItem* HeldPiece() const { return held_.get(); }
    [[nodiscard]] bool IsDragging() const { return dragging_; }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Wire();
    void Listen(bool on);
    void HandlePointerEnter(PuzzleItem* item);
    void HandlePointerExit(PuzzleItem* item);
    void HandlePointerUp(PuzzleItem* item);
    void HandleBeginDrag(engine::PointerEventData* e);
    void HandleDrag(engine::PointerEventData* e);
    void HandleEndDrag(engine::PointerEventData* e);

    void BuildBoard();
    void DestroyTray();
    // Brings the tray's pieces in line with the saved tray: gone numbers removed, new ones made at the
    // appearance point, all moved to their slots.
    void SyncTray(float moveSeconds);
    void MoveTrayToSlots(float seconds);
    void ShowPicture(int n);
    void UpdateTexts();
    void FinishPlacement(engine::Ref<PuzzleItem> tile, bool completed);
    engine::RectTransform* DragCopyParent() const;

    int shownLevel_ = 1;
    engine::Ref<PuzzleItem> held_;
    engine::Ref<PuzzleItem> target_;
    engine::Ref<engine::GameObject> dragCopy_;
    bool dragging_ = false;
    bool wired_ = false;
    bool listening_ = false;
    std::vector<engine::Ref<PuzzleItem>> tray_;
};

}  // namespace game
