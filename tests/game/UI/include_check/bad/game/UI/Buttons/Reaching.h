// A toolkit header that reaches a subsystem: the include check must refuse it.
#pragma once

#include "game/Core/Cache.h"
#include "game/Store/StoreTabViewGroup.h"
