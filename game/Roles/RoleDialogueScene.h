// The moments a role dialogue is opened for, and what a role resource preview shows.
#pragma once

#include "engine/meta/EnumNames.h"

namespace game {

enum class RoleDialogueScene : int {
    SignIn = 1,
    BizEventStart = 2,
    BizEventComplete = 3,
    GameFail = 4,
    GameSuccess = 5,
    BizEventDayComplete = 6,
};
ENGINE_ENUM(RoleDialogueScene, SignIn, BizEventStart, BizEventComplete, GameFail, GameSuccess,
            BizEventDayComplete)

enum class RoleResPreviewType : int { ImagePack = 0, Photo = 1, Illusion = 2 };

}  // namespace game
