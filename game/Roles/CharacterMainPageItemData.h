// One role or theme of the character main page's carousel: its main image pack with the lock that
// applies, the player's record of it and its configuration.
#pragma once

#include "game/ImagePacks/ImagePackGameConfig.h"
#include "game/ImagePacks/ImagePackGameDataUnlockInfo.h"
#include "game/ImagePacks/UserImagePackGameModels.h"

#include <optional>

namespace game {

struct CharacterMainPageItemData {
    int index = 0;
    bool IsSelected = false;
    game::ImagePackGameDataUnlockInfo ImagePackGameDataUnlockInfo;
    // None while the player does not own the role.
    std::optional<game::UserRoleOrThemeGameModel> UserRoleOrThemeGameModel;
    // None when the role is not configured.
    std::optional<game::RoleOrThemeModel> RoleOrThemeModel;
};

}  // namespace game
