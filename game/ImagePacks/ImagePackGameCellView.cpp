/*
 * Stores the data it is given and completes without waiting.
 */
#include "game/ImagePacks/ImagePackGameCellView.h"

namespace game {

engine::Task<void> ImagePackGameCellView::SetData(std::optional<ImagePackGameMasterItemData> data) {
    _data = std::move(data);
    co_return;
}

}  // namespace game
