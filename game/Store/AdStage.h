// Where in the game an advert is asked for; analytics and the advert rules read it.
#pragma once

#include "engine/json/JsonRecord.h"

namespace game {

enum class AdStage : int {
    Default = 0,
    GameWinAutoAd = 1,
    GameFaild = 2,
    DownloadImage = 8,
    GameWinDownLoadImage = 11,
    ChallengeTicketGet = 13,
    AdCountDown = 15,
};
ENGINE_JSON_ENUM(AdStage, Default, GameWinAutoAd, GameFaild, DownloadImage, GameWinDownLoadImage,
                 ChallengeTicketGet, AdCountDown)

}  // namespace game
