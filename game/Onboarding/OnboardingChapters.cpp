/*
 * Tells from the player's record of a package whether its first level is won.
 */
#include "game/Onboarding/OnboardingChapters.h"

#include "game/ImagePacks/ImagePackGameController.h"

namespace game {

bool OnboardingChapters::FirstLevelCleared(const std::string& package) {
    const UserImagePackGameModel* record = ImagePackGameController::GetUserImagePackGameConfig(package);
    if (!record) return false;
    // A record still at sub-level 1 counts as cleared if the pack reads as complete.
    return record->CurrentSubLevel > 1 ||
           ImagePackGameController::GetValidSubLevelAndResIndex(package).isComplete;
}

}  // namespace game
