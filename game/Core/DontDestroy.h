// Marks a root object whose whole hierarchy survives scene loads; managers nested under it are kept
// with it.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"

namespace game {

class DontDestroy : public MonoSingleton<DontDestroy>, public IDontDestroyOnLoad {};

}  // namespace game
