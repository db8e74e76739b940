#include "game/Store/LoadingView.h"

#include "game/UI/Pages.h"

namespace game {

void LoadingView::Close() {
    if (cancelPendingShow && cancelPendingShow()) return;
    Pages* pages = Pages::Instance();
    if (pages && pages->IsLayerActive(LAYERS::LoadingView)) pages->Hide(LAYERS::LoadingView, true);
}

}  // namespace game
