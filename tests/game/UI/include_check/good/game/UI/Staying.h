// A toolkit header of allowed includes only: the include check passes it.
#pragma once

#include "engine/ui/Button.h"
#include "game/Audio/Audio.h"
#include "game/Config/ConfigManager.h"
#include "game/Core/Cache.h"
#include "game/Locale/LocaleManager.h"
#include "game/UI/Layers/Pages.h"
#include "Local.h"

#include <vector>
