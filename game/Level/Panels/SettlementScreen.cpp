#include "game/Level/Panels/SettlementScreen.h"

#include "game/Core/Cache.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Gifts/UserLevelUpUnlockContentView.h"
#include "game/Gifts/UserLevelUpView.h"

namespace game {

void SettlementScreen::OnEnable() {
    // The level recorded when the level began, so the counter can show the step to the level now.
    if (UserLevelUpView* counter = levelCounter.get())
        counter->SetData(std::get<0>(
            UserLevelController::GetCurrentLevelAndExp(Cache::Game_cache::current_UserExp, true)));
}

}  // namespace game
