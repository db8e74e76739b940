/*
 * Shows the shared top panel whenever this view is enabled.
 */
#include "game/UI/TabView.h"

#include "game/UI/TopPanel.h"

namespace game {

void TabView::OnEnable() {
    TopPanel::Instance()->Show();
}

}  // namespace game
