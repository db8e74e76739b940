// One image pack the player owns and how it was obtained; the member names are the save format of
// "LocalUserImagePackDatas".
#pragma once

#include "game/Gifts/UnlockType.h"

#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>

namespace game {

struct UserImagePackModel {
    std::optional<std::string> Id;
    engine::DateTime OwnedDate;
    // The kind of the pack's unlock rule, or Coin / Gem when it was bought.
    game::UnlockType UnlockType = game::UnlockType::None;
    bool IsInvalid = false;
    engine::DateTime InvalidDate;  // the minimum date until the pack is withdrawn
    int CurrencyTypeOnBuy = -1;    // a CURRENCY value; -1 when not bought
    int CurrencyAmountOnBuy = 0;
    int CurrencyTypeOnInvalid = -1;
    int CurrencyAmountOnInvalid = 0;
    int OpenTimes = 0;
    int ImagePackRating = 0;
};
ENGINE_JSON_RECORD(UserImagePackModel, Id, OwnedDate, UnlockType, IsInvalid, InvalidDate, CurrencyTypeOnBuy,
                   CurrencyAmountOnBuy, CurrencyTypeOnInvalid, CurrencyAmountOnInvalid, OpenTimes,
                   ImagePackRating)

}  // namespace game
