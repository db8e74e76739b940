// Analytics record of the event "LevelEnd", read from the level's play state when it is sent.
#pragma once

#include "game/Core/Cache.h"
#include "game/Store/QvbBaseData.h"

namespace game {

class QvbGameLevelEndEventData : public QvbBaseData {
  public:
    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::LevelEnd; }
    [[nodiscard]] engine::json::Json ToDictionary() const override {
        using C = Cache::Game_cache;
        engine::json::Json map = engine::json::Json::object();
        map["revive_prop_times"] = C::small_revive_prop_times_with_item +
                                   C::small_revive_prop_times_with_coin +
                                   C::small_revive_prop_times_with_ads + C::small_revive_prop_times_with_vip;
        map["level_pass"] = C::is_level_pass;
        map["exp"] = C::exp_in_current_level;
        // Integer division: 1 only when every card was cleared.
        map["complete_ratio"] = C::total_card_number > 0 ? C::clear_card_number / C::total_card_number : 0;
        map["complete_count"] = C::clear_card_number;
        return map;
    }
};

}  // namespace game
