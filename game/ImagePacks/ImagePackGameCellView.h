// The cell type of the home carousel's recycling list: a page keeps the data it was given.
#pragma once

#include "game/ImagePacks/ImagePackGameMasterItemData.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"

#include <optional>

namespace game {

class ImagePackGameCellView : public engine::ComponentBase<ImagePackGameCellView> {
  public:
    // Keeps the data; pages override it to draw it (the list does not wait for it).
    [[nodiscard]] virtual engine::Task<void> SetData(std::optional<ImagePackGameMasterItemData> data);
    [[nodiscard]] const std::optional<ImagePackGameMasterItemData>& Data() const { return _data; }

  protected:
    std::optional<ImagePackGameMasterItemData> _data;
};

}  // namespace game
