// The save keys of the game: the versioned records, and the features' lists in the save-game store.
#pragma once

#include <array>

namespace game {

struct LocalKeyData {
    static constexpr const char* UserData = "UserData";
    static constexpr const char* UserGameData = "UserGameData";
    static constexpr const char* AFLocalData = "AFLocalData";
};

// Every list key once, as (constant, text): the constants and the list `All` come from this one table,
// so a key added here is also in `All` (what the claim journals cover).
#define GAME_LOCAL_USER_SGF_KEYS(X)                                                      \
    X(LocalUserImagePackGameDatas_SGFkey, "LocalUserImagePackGameDatas")                 \
    X(LocalUserImagePackGameCharacterIllustrationDatas_SGFkey,                           \
      "LocalUserImagePackGameCharacterIllustrationDatas")                                \
    X(LocalUserElementData_SGFkey, "LocalUserElementData")                               \
    X(LocalUserLevelDatas_SGFkey, "LocalUserLevelDatas")                                 \
    X(LocalUserActivityDatas_SGFkey, "LocalUserActivityDatas")                           \
    X(LocalUserBizEventDatas_SGFkey, "LocalUserBizEventDatas")                           \
    X(LocalUserBizEventEnterDatas_SGFkey, "LocalUserBizEventEnterDatas")                 \
    X(LocalUserImagePackDatas_SGFkey, "LocalUserImagePackDatas")                         \
    X(LocalUserActionsDatas_SGFkey, "LocalUserActionsDatas")                             \
    X(LocalUserSignInDatas_SGFkey, "LocalUserSignInDatas")                               \
    X(LocalUserHeartbeatLevelDatas_SGFkey, "LocalUserHeartbeatLevelDatas")               \
    X(LocalUserAssetsRoleShardsDatas_SGFkey, "LocalUserAssetsRoleShardsDatas")           \
    X(LocalUserAssetsItemDatas_SGFkey, "LocalUserAssetsItemDatas")                       \
    X(LocalUserAssetsServiceDatas_SGFkey, "LocalUserAssetsServiceDatas")                 \
    X(LocalUserCurrencyDatas_SGFkey, "LocalUserAssetsCurrencyDatas")                     \
    X(LocalUserPrivilegeDatas_SGFkey, "LocalUserAssetsPrivilegeDatas")                   \
    X(LocalUserEnergyDatas_SGFkey, "LocalUserAssetsEnergyDatas")                         \
    X(LocalUserOpenBoxDatas_SGFkey, "LocalUserOpenBoxDatas")                             \
    X(LocalUserAssetsBoxDatas_SGFkey, "LocalUserAssetsBoxDatas")                         \
    X(LocalUserRoleOrThemeGameDatas_SGFkey, "LocalUserRoleOrThemeGameDatas")             \
    X(LocalUserFreeCheckDatas_SGFkey, "LocalUserFreeCheckDatas")                         \
    X(LocalUserCharacterIllustrationDatas_SGFkey, "LocalUserCharacterIllustrationDatas") \
    X(LocalUserCharacterPhotoDatas_SGFkey, "LocalUserCharacterPhotoDatas")               \
    X(LocalUserLevelPayDueDatas_SGFkey, "LocalUserLevelPayDueDatas")                     \
    X(LocalUserRewardedAdGrants_SGFkey, "LocalUserRewardedAdGrants")                     \
    X(LocalUserShopDeliveries_SGFkey, "LocalUserShopDeliveries")                         \
    X(PuzzleData_SGFkey, "PuzzleData")

// Three keys differ from their constants' names: the currency, privilege and energy lists.
struct LocalUserSGFKey {
#define GAME_SGF_KEY_CONSTANT(name, text) static constexpr const char* name = text;
    GAME_LOCAL_USER_SGF_KEYS(GAME_SGF_KEY_CONSTANT)
#undef GAME_SGF_KEY_CONSTANT

#define GAME_SGF_KEY_TEXT(name, text) text,
    // In the table's order.
    static constexpr std::array All{GAME_LOCAL_USER_SGF_KEYS(GAME_SGF_KEY_TEXT)};
#undef GAME_SGF_KEY_TEXT
};

}  // namespace game
