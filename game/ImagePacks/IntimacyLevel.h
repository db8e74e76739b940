// The intimacy stage a role's heartbeat level stands for.
#pragma once

#include "engine/json/JsonRecord.h"

namespace game {

enum class IntimacyLevel : int {
    Stranger = 0,
    Acquainted = 1,
    Friendly = 2,
    Ambiguous = 3,
    Crush = 4,
    Passionate = 5,
    Sweet = 6,
    Beloved = 7,
    Eternal = 8,
    Destiny = 9
};
ENGINE_JSON_ENUM(IntimacyLevel, Stranger, Acquainted, Friendly, Ambiguous, Crush, Passionate, Sweet, Beloved,
                 Eternal, Destiny)

}  // namespace game
