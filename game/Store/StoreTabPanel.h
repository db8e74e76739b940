// One tab panel of the store screen, named by its tab; the store's tab group shows one at a time.
#pragma once

#include "game/Core/Cache.h"

#include "engine/core/Component.h"

namespace game {

class StoreTabPanel : public engine::ComponentBase<StoreTabPanel> {
  public:
    StoreTabName Name = StoreTabName::HOME;
};

}  // namespace game
