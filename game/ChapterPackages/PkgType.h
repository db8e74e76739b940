// Kind of an image package: a subject (theme) or a role.
#pragma once

#include "engine/json/JsonRecord.h"

namespace game {

enum class PkgType : int { Subject = 0, Role = 1 };
ENGINE_JSON_ENUM(PkgType, Subject, Role)

}  // namespace game
