// The gift card shown wherever one gift is drawn: the gift's picture at its level stage, its rarity
// frame, its level and, when asked, its lock. Pictures are built-in sprites, so a card is filled in
// the frame it is set.
#pragma once

#include "game/Gifts/ElementLevelOptionsData.h"
#include "game/Gifts/ElementModelInPanel.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <optional>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class ElementView3 : public engine::ComponentBase<ElementView3> {
  public:
    engine::Ref<engine::Image> elementIcon;
    engine::Ref<engine::Image> rarityIcon;
    engine::Ref<engine::Image> levelStageIcon;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> lockObj;

    // Shows the record (none clears the card); completes when the picture is in place.
    engine::Task<void> SetElementData(std::optional<ElementModelInPanel> elementData, bool isShowUnlock,
                                      std::optional<ElementLevelOptionsData> elementLevelOptionsData = {});

    [[nodiscard]] bool IsUnlock() const { return elementData_ && elementData_->IsUnlock; }
    [[nodiscard]] const std::optional<ElementModelInPanel>& elementData() const { return elementData_; }

  private:
    std::optional<ElementModelInPanel> elementData_;
    std::optional<ElementLevelOptionsData> elementLevelOptionsData_;
};

}  // namespace game
