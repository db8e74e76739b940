/*
 * Instantiates the loader template for SignInData and, after a load, checks whether the saved
 * sign-in round is still the current one.
 */
#include "game/LiveFeatures/SignInConfigurationLoader.h"

#include "game/Config/Loaders/ConfigDataLoaderMembers.h"

#include "game/LiveFeatures/SignInController.h"

namespace game {

template class ConfigurationSystem::Loaders::ConfigDataLoader<SignInData>;

engine::Task<void> SignInConfigurationLoader::PostProcessConfiguration() {
    (void)SignInController::CheckAndResetForNewRound();
    co_return;
}

}  // namespace game
