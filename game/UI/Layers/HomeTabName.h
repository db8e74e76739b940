// The tabs of the home screen; a value's name is also the key of its tab badge.
#pragma once

#include "engine/json/JsonRecord.h"

#include <cstdint>

namespace game {

enum class HomeTabName : std::int32_t {
    MainPanel = 0,
    GiftPanel = 1,
    ShopPanel = 2,
    Gallery = 3,
    VIPPanel = 4,
    Roles = 5
};
ENGINE_JSON_ENUM(HomeTabName, MainPanel, GiftPanel, ShopPanel, Gallery, VIPPanel, Roles)

}  // namespace game
