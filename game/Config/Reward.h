// The prize record: what a configuration file, a box or a task grants. Its member names are the JSON
// keys of every configured prize.
#pragma once

#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>

namespace game {

enum class PrizeType : int {
    None = 0,
    CURRENCY = 1,
    PROP = 2,
    ROLESHARDS = 3,
    ROLE = 4,
    ELEMENT = 5,
    SERVICE = 6,
    REWARDPOOL = 7,
    ENERGY = 8,
    EXPBONUS = 9,
    HEARTBEAT = 10,
    BOX = 11,
    IMAGEPACK = 12,
    PUZZLE = 13,
    GIFT = 14,
    PHOTO = 15,
    ILLUSTRATION = 16,
};
ENGINE_JSON_ENUM(PrizeType, None, CURRENCY, PROP, ROLESHARDS, ROLE, ELEMENT, SERVICE, REWARDPOOL, ENERGY,
                 EXPBONUS, HEARTBEAT, BOX, IMAGEPACK, PUZZLE, GIFT, PHOTO, ILLUSTRATION)

struct Reward {
    PrizeType Type = PrizeType::None;
    std::string Value = "0";  // the amount as decimal text
    std::string Key;
    // The resolved picture is a view's business and is not part of the record's JSON; a configured
    // sprite name is carried as text so that it survives the configuration cache.
    std::optional<std::string> Sprite;
    std::string RewardNumberDesc;
    std::string RewardDesc;
    std::string ImageType = "PrizeSprite";
    std::optional<std::string> ImageKey;
    int RewardLevel = 0;
};
ENGINE_JSON_RECORD(Reward, Type, Value, Key, Sprite, RewardNumberDesc, RewardDesc, ImageType, ImageKey,
                   RewardLevel)

}  // namespace game
