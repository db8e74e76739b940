// The tappable gift of the level scene, on the model that carries the collider: its kind, whether it
// may be picked now and the gift object it belongs to. The picker announces it; the dock and the
// black-hole mode start its flight once they accepted the tap.
#pragma once

#include "game/Level/Director/ItemType.h"

#include "engine/core/Component.h"

namespace game {

class ElementPrefab;

class Object : public engine::ComponentBase<Object> {
  public:
    // The gift's kind (the gift copies its own id here whenever a stage model is shown).
    int id = 0;
    bool canClick = true;
    ItemType itemType = ItemType::None;  // kept for the gift assets; nothing reads it
    int layer = 0;                       // the object's layer at start; nothing reads it

    // The gift this model belongs to: the ElementPrefab two levels up (gift -> "[ROOT]" -> model), or
    // null.
    [[nodiscard]] ElementPrefab* ElementParent() const;
    // Starts the gift's flight to its slot; a model without its gift is logged and left alone.
    void HandleObjectClickedGameScene();

  protected:
    // The outline starts off: white, width 2, around the whole model.
    void Awake() override;
    void Start() override;
};

}  // namespace game
