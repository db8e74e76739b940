// The content record of a festival activity, as far as the rest of the game reads it: its id and the
// detail with its title.
#pragma once

#include "engine/json/JsonRecord.h"

#include <string>

namespace game {

struct ActivityDetail {
    std::string eventTitle;
};
ENGINE_JSON_RECORD(ActivityDetail, eventTitle)

struct ActivitySO {
    std::string id;
    ActivityDetail eventDetail;
};
ENGINE_JSON_RECORD(ActivitySO, id, eventDetail)

}  // namespace game
