/*
 * Calls the top bar's Show on each enable, which returns early if the bar is already out.
 */
#include "game/UI/Layers/TabView.h"

#include "game/UI/Layers/TopPanel.h"

namespace game {

void TabView::OnEnable() {
    TopPanel::Instance()->Show();
}

}  // namespace game
