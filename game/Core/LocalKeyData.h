// The save keys of the game: the versioned records, and the features' lists in the save-game store.
#pragma once

namespace game {

struct LocalKeyData {
    static constexpr const char* UserData = "UserData";
    static constexpr const char* UserGameData = "UserGameData";
    static constexpr const char* AFLocalData = "AFLocalData";
};

// Three keys differ from their constants' names: the currency, privilege and energy lists.
struct LocalUserSGFKey {
    static constexpr const char* LocalUserImagePackGameDatas_SGFkey = "LocalUserImagePackGameDatas";
    static constexpr const char* LocalUserImagePackGameCharacterIllustrationDatas_SGFkey =
        "LocalUserImagePackGameCharacterIllustrationDatas";
    static constexpr const char* LocalUserElementData_SGFkey = "LocalUserElementData";
    static constexpr const char* LocalUserLevelDatas_SGFkey = "LocalUserLevelDatas";
    static constexpr const char* LocalUserActivityDatas_SGFkey = "LocalUserActivityDatas";
    static constexpr const char* LocalUserBizEventDatas_SGFkey = "LocalUserBizEventDatas";
    static constexpr const char* LocalUserBizEventEnterDatas_SGFkey = "LocalUserBizEventEnterDatas";
    static constexpr const char* LocalUserImagePackDatas_SGFkey = "LocalUserImagePackDatas";
    static constexpr const char* LocalUserActionsDatas_SGFkey = "LocalUserActionsDatas";
    static constexpr const char* LocalUserSignInDatas_SGFkey = "LocalUserSignInDatas";
    static constexpr const char* LocalUserHeartbeatLevelDatas_SGFkey = "LocalUserHeartbeatLevelDatas";
    static constexpr const char* LocalUserAssetsRoleShardsDatas_SGFkey = "LocalUserAssetsRoleShardsDatas";
    static constexpr const char* LocalUserAssetsItemDatas_SGFkey = "LocalUserAssetsItemDatas";
    static constexpr const char* LocalUserAssetsServiceDatas_SGFkey = "LocalUserAssetsServiceDatas";
    static constexpr const char* LocalUserCurrencyDatas_SGFkey = "LocalUserAssetsCurrencyDatas";
    static constexpr const char* LocalUserPrivilegeDatas_SGFkey = "LocalUserAssetsPrivilegeDatas";
    static constexpr const char* LocalUserEnergyDatas_SGFkey = "LocalUserAssetsEnergyDatas";
    static constexpr const char* LocalUserOpenBoxDatas_SGFkey = "LocalUserOpenBoxDatas";
    static constexpr const char* LocalUserAssetsBoxDatas_SGFkey = "LocalUserAssetsBoxDatas";
    static constexpr const char* LocalUserRoleOrThemeGameDatas_SGFkey = "LocalUserRoleOrThemeGameDatas";
    static constexpr const char* LocalUserFreeCheckDatas_SGFkey = "LocalUserFreeCheckDatas";
    static constexpr const char* LocalUserCharacterIllustrationDatas_SGFkey =
        "LocalUserCharacterIllustrationDatas";
    static constexpr const char* LocalUserCharacterPhotoDatas_SGFkey = "LocalUserCharacterPhotoDatas";
};

}  // namespace game
