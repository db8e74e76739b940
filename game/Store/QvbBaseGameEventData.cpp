/*
 * Keeps the two session ids shared by the records of a game run and builds the maps of the prop
 * and level-end events. An empty id means not made yet, so a getter creates it on demand and an
 * update replaces it. The maps read the ids and the play state in Cache at the moment of the call,
 * so they must be built before that state is reset for another level.
 */
#include "game/Store/QvbBaseGameEventData.h"

#include "game/Store/QvbGameLevelEndEventData.h"

#include "game/Core/Cache.h"
#include "game/Core/Utils.h"

#include "engine/core/DeviceClock.h"

namespace game {

namespace {

std::string g_gameSessionId;
std::string g_levelSessionId;

// Gives 17 digits down to the millisecond, so ids sort by time as text. Two made within the same
// millisecond are equal.
std::string IdNow() {
    return engine::DeviceClock::UtcNow().ToString("yyyyMMddHHmmssfff");
}

// A missing text becomes JSON null, so its key still appears in the map.
engine::json::Json Text(const std::optional<std::string>& value) {
    return value ? engine::json::Json(*value) : engine::json::Json(nullptr);
}

}  // namespace

// The reference is to the shared string itself: a later update or reset changes what it reads.
// Copy it to keep the old id.
const std::string& QvbBaseGameEventData::GetGameSessionId() {
    if (g_gameSessionId.empty()) UpdateGameSessionId();
    return g_gameSessionId;
}

const std::string& QvbBaseGameEventData::GetLevelSessionId() {
    if (g_levelSessionId.empty()) UpdateLevelSessionId();
    return g_levelSessionId;
}

void QvbBaseGameEventData::UpdateGameSessionId() {
    g_gameSessionId = IdNow();
}

void QvbBaseGameEventData::UpdateLevelSessionId() {
    g_levelSessionId = IdNow();
}

void QvbBaseGameEventData::ResetIds() {
    g_gameSessionId.clear();
    g_levelSessionId.clear();
}

engine::json::Json QvbGamePropUsedEventData::ToDictionary() const {
    engine::json::Json map = engine::json::Json::object();
    map["game_id"] = GetGameSessionId();
    map["level_id"] = GetLevelSessionId();
    map["prop_type"] = Text(PropType);
    map["prop_from"] = Text(PropFrom);
    return map;
}

// With 10 of 40 cards cleared, complete_ratio is 0.25 and complete_count 10; a level without cards
// gives 0.0 rather than a division by zero.
engine::json::Json QvbGameLevelEndEventData::ToDictionary() const {
    using C = Cache::Game_cache;
    engine::json::Json map = engine::json::Json::object();
    map["game_id"] = GetGameSessionId();
    map["level_id"] = GetLevelSessionId();
    // Revives are counted separately by how they were paid for, and sent as one sum: 1 with an
    // item and 2 with ads give 3.
    map["revive_prop_times"] = C::small_revive_prop_times_with_item + C::small_revive_prop_times_with_coin +
                               C::small_revive_prop_times_with_ads + C::small_revive_prop_times_with_vip;
    map["level_pass"] = C::is_level_pass;
    map["exp"] = C::exp_in_current_level;
    // The share of the level's cards cleared, 0 to 1 (an integer division read 0 until the last card).
    map["complete_ratio"] = C::total_card_number > 0 ? static_cast<double>(C::clear_card_number) /
                                                           static_cast<double>(C::total_card_number)
                                                     : 0.0;
    map["complete_count"] = C::clear_card_number;
    // Stays 0 unless a start time is present and the end time is present and not empty, so a level
    // without a recorded end still sends a number.
    int levelTime = 0;
    if (C::level_end_time && !C::level_end_time->empty() && C::level_start_time)
        levelTime = Utils::GetTimeDifference3(*C::level_start_time, *C::level_end_time);
    map["level_time"] = levelTime;
    return map;
}

}  // namespace game
