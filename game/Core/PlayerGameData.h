// The player's settings and progress that are not assets, saved under "UserGameData": the image pack
// being played, the tutorial's progress, the music switch, the photos on discount and the lucky star's
// free uses.
#pragma once

#include "game/Core/DataStorageModelBase.h"
#include "game/Onboarding/OnboardingProgress.h"
#include "game/ChapterPackages/ImgPackageData.h"

#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct DiscountPhotoKey {
    std::optional<std::string> RoleId;
    std::optional<std::string> CharacterPhotoId;
};
ENGINE_JSON_RECORD(DiscountPhotoKey, RoleId, CharacterPhotoId)

class PlayerGameData : public DataStorageModelBase<PlayerGameData> {
  public:
    std::shared_ptr<ImgPackageData> imgPackData;
    OnboardingProgress onboarding;
    bool isAudioOn = true;
    std::vector<DiscountPhotoKey> groupedDiscountPhotoKeys;
    // Local midnight of the day the discounted photos were last chosen.
    engine::DateTime discountRefreshTime;
    // UTC date of the last counted free use of the lucky star, and the uses counted on it.
    engine::DateTime luckyStarFreeUseDate;
    int luckyStarFreeUses = 0;
};
ENGINE_JSON_RECORD_DERIVED(PlayerGameData, DataStorageModelBase<PlayerGameData>, imgPackData, onboarding,
                           isAudioOn, groupedDiscountPhotoKeys, discountRefreshTime, luckyStarFreeUseDate,
                           luckyStarFreeUses)

}  // namespace game
