// Where in the game an advert is asked for; analytics and the advert rules read it.
#pragma once

#include "engine/json/JsonRecord.h"

namespace game {

enum class AdStage : int {
    Default = 0,
    GameWinAutoAd = 1,
    GameFaild = 2,
    GameFailedRevive = 3,
    LockImage = 4,
    ClaimItemFromGame = 5,
    AppStart = 6,
    ClaimHeartEnergy = 7,
    DownloadImage = 8,
    ClaimSignInDoubleReward = 9,
    GameWinDoubleReward = 10,
    GameWinDownLoadImage = 11,
    ChallengeFail = 12,
    ChallengeTicketGet = 13,
    SelectImageRefresh = 14,
    AdCountDown = 15,
};
ENGINE_JSON_ENUM(AdStage, Default, GameWinAutoAd, GameFaild, GameFailedRevive, LockImage, ClaimItemFromGame,
                 AppStart, ClaimHeartEnergy, DownloadImage, ClaimSignInDoubleReward, GameWinDoubleReward,
                 GameWinDownLoadImage, ChallengeFail, ChallengeTicketGet, SelectImageRefresh, AdCountDown)

}  // namespace game
