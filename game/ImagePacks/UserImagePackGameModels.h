// The player's saved image-pack state, one list per record type under its own save key; the member
// names are the save format.
#pragma once

#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// Progress in one image pack. CurrentSubLevel is 1-based and one past the last chapter once the pack
// is complete; CurrentResIndex is the last unlocked resource of that chapter, -1 for none.
struct UserImagePackGameModel {
    std::optional<std::string> Id;
    bool IsUnlocked = false;
    bool IsFirstUnlock = false;
    engine::DateTime UnlockTime;
    int GamePlays = 0;
    int CurrentSubLevel = 1;
    int CurrentResIndex = -1;
};
ENGINE_JSON_RECORD(UserImagePackGameModel, Id, IsUnlocked, IsFirstUnlock, UnlockTime, GamePlays,
                   CurrentSubLevel, CurrentResIndex)

// One owned role or theme.
struct UserRoleOrThemeGameModel {
    std::optional<std::string> Id;
    engine::DateTime UnlockTime;
    std::string CharacterIllustrationId;
};
ENGINE_JSON_RECORD(UserRoleOrThemeGameModel, Id, UnlockTime, CharacterIllustrationId)

struct UserCharacterIllustrationModel {
    std::optional<std::string> Id;
    std::optional<std::string> RoleId;
    int LikeCount = 0;
    engine::DateTime UnlockTime;
};
ENGINE_JSON_RECORD(UserCharacterIllustrationModel, Id, RoleId, LikeCount, UnlockTime)

// The like count of one resource of one chapter; RoleId holds the image-pack id.
struct UserImagePackGameCharacterIllustrationModel {
    std::optional<std::string> RoleId;
    int SubLevel = 1;
    int CharIndex = 0;
    int LikeCount = 0;
    engine::DateTime UnlockTime;
};
ENGINE_JSON_RECORD(UserImagePackGameCharacterIllustrationModel, RoleId, SubLevel, CharIndex, LikeCount,
                   UnlockTime)

struct UserCharacterPhotoChildModel {
    std::optional<std::string> Id;
    int LikeCount = 0;
    bool IsDownloaded = false;
};
ENGINE_JSON_RECORD(UserCharacterPhotoChildModel, Id, LikeCount, IsDownloaded)

struct UserCharacterPhotoModel {
    std::optional<std::string> Id;
    std::optional<std::string> RoleId;
    int LikeCount = 0;
    engine::DateTime UnlockTime;
    std::optional<std::vector<std::optional<UserCharacterPhotoChildModel>>> CharacterPhotoChildren =
        std::vector<std::optional<UserCharacterPhotoChildModel>>{};
};
ENGINE_JSON_RECORD(UserCharacterPhotoModel, Id, RoleId, LikeCount, UnlockTime, CharacterPhotoChildren)

}  // namespace game
