/*
 * Builds the map of the network request event afresh at each call: "client_time" is read from the
 * clock then, so two maps of one record can differ.
 */
#include "game/Store/QvbNetworkEventData.h"

#include "game/Network/DeviceUtils.h"

#include "engine/core/DeviceClock.h"

namespace game {

engine::json::Json QvbNetworkReqEventData::ToDictionary() const {
    engine::json::Json map = engine::json::Json::object();
    map["client_time"] = engine::DeviceClock::UtcNow().ToString("yyyy-MM-dd HH:mm:ss");
    map["type"] = Type ? engine::json::Json(*Type) : engine::json::Json(nullptr);
    map["lang"] = DeviceUtils::GetSystemLanguage();
    map["sim"] = false;
    return map;
}

}  // namespace game
