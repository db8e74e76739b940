// The content record of a business event, as far as the rest of the game reads it: its id, version
// and title.
#pragma once

#include "engine/json/JsonRecord.h"

#include <string>

namespace game {

struct BizEventSO {
    std::string id;
    std::string version;
    std::string eventTitle;
};
ENGINE_JSON_RECORD(BizEventSO, id, version, eventTitle)

}  // namespace game
