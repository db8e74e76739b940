// The player's advert revenue as the attribution route counts it: the sum so far, and whether the
// one-time event of reaching the configured value has been sent (then the sum reads -1).
#pragma once

#include "game/Core/DataStorageModelBase.h"

namespace game {

class AFLocalData : public DataStorageModelBase<AFLocalData> {
  public:
    bool Reported = false;
    double ReportOnceValue = 0;
};
ENGINE_JSON_RECORD_DERIVED(AFLocalData, DataStorageModelBase<AFLocalData>, Reported, ReportOnceValue)

}  // namespace game
