// A tile or a piece of the jigsaw puzzle, carrying its number (0 to 8; a piece fits the tile with the
// same number). It hands its pointer notices to the puzzle panel. A piece is picked up when pressed
// (a touch enters it as it lands; a hovering mouse must not pick it up); a tile becomes the target
// when a dragged piece enters it.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventHandlers.h"

#include <memory>

namespace game {

class PuzzleItem : public engine::ComponentBase<PuzzleItem>,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
  public:
    int id = 0;
    // True on pieces, false on tiles.
    bool isCanDrag = false;
    // The piece's picture, taken from its child image when the piece is enabled.
    std::shared_ptr<engine::Sprite> Sprite;

    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

  protected:
    void OnEnable() override;
};

// The copy of a piece that follows the pointer: its sprite at native size; it never catches taps.
class PuzzleDragItem : public engine::ComponentBase<PuzzleDragItem> {
  public:
    void SetSprite(std::shared_ptr<engine::Sprite> sprite);
};

}  // namespace game
