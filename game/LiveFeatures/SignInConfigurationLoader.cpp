#include "game/LiveFeatures/SignInConfigurationLoader.h"

#include "game/LiveFeatures/SignInController.h"

namespace game {

engine::Task<void> SignInConfigurationLoader::PostProcessConfiguration() {
    (void)SignInController::CheckAndResetForNewRound();
    co_return;
}

}  // namespace game
