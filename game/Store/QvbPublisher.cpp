/*
 * Turns records and ready-made maps into calls on one of two services, chosen by the event's name,
 * and builds the player properties set on the analytics service. Both PublishEvent overloads take
 * the same path: name the event, log a redacted copy of its map, then send the full map, as it is
 * to analytics or flattened to text for attribution. Exceptions thrown while building or sending
 * are caught and logged here, so a caller needs no guard of its own.
 */
#include "game/Store/QvbPublisher.h"

#include "game/Config/ConfigurationManager.h"
#include "game/Core/UserGameDataController.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsServiceUtils.h"
#include "game/Gifts/UserLevelController.h"

#include "engine/log/Debug.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/attribution/AttributionService.h"

#include <fmt/format.h>

#include <tuple>

namespace game {

namespace {

constexpr const char* kTag = "[QvbPublisher]#####################";

// A value's own text, as the attribution service takes it: invariant whatever the locale (fmt never
// reads it), booleans as "True" and "False".
std::string TextOf(const engine::json::Json& value) {
    // Strings are taken out first because dump would wrap them in quotes. The number 0.25 becomes
    // "0.25"; arrays and objects fall through to their JSON text.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    if (value.is_number_float()) return fmt::format("{}", value.get<double>());
    return value.dump();
}

// Null entries are left out and a value that is no object gives an empty map, so {"a": 1, "b":
// null} comes out as just "a" with the text "1".
platform::AttributionService::Values TextMap(const engine::json::Json& map) {
    platform::AttributionService::Values values;
    if (!map.is_object()) return values;
    for (const auto& [key, value] : map.items()) {
        if (!value.is_null()) values[key] = TextOf(value);
    }
    return values;
}

// Case counts: AFAdRevenue and AFNewPurchase match, AdFreeLog does not. A new id whose name starts
// with these two capitals goes to attribution with no other change.
bool IsAttribution(const std::string& name) {
    return name.starts_with("AF");
}

// The JSON text of a map for a log line: the player's ids read "<redacted>" (the services get them
// with the event; the log is read by people who need not know them).
std::string LogText(const engine::json::Json& map) {
    if (!map.is_object()) return map.dump();
    engine::json::Json copy = map;
    for (const char* key : {"user_id", "customer_user_id"}) {
        auto it = copy.find(key);
        if (it != copy.end() && !it->is_null()) *it = "<redacted>";
    }
    return copy.dump();
}

}  // namespace

// None both when there is no player record and when the record has no id.
std::optional<std::string> QvbBaseData::GetCustomerUserId() {
    std::shared_ptr<PlayerData> player = UserGameDataController::GetUserData();
    return player ? player->Id : std::nullopt;
}

// The callback runs before this returns, whether sending worked or threw. True means that nothing
// threw, not that the event has arrived.
void QvbPublisher::PublishEvent(const QvbBaseData& data, std::function<void(bool)> callback) {
    const std::string name = QvbEventName(data.GetEventName());
    bool ok = true;
    try {
        // ToDictionary runs once for the log and again for the send, so a record must be able to
        // build its map repeatedly.
        engine::Debug::Log(std::string(kTag) + "Publish event: " + name +
                           ", Data: " + LogText(data.ToDictionary()));
        if (IsAttribution(name)) {
            platform::AttributionService::LogEvent(name, TextMap(data.ToDictionary()));
        } else {
            AndroidSendEvent(name, data.ToDictionary());
        }
    } catch (...) {
        ok = false;
        engine::Debug::LogError(fmt::format("{}Error publish event: {}, Error: {}", kTag, name,
                                            engine::DescribeException(std::current_exception())));
    }
    if (!callback) return;
    // Analytics never stops play, nor does a caller's answer to it.
    try {
        callback(ok);
    } catch (...) {
        engine::Debug::LogError(fmt::format("{}Error in the callback of event: {}, Error: {}", kTag, name,
                                            engine::DescribeException(std::current_exception())));
    }
}

void QvbPublisher::PublishEvent(QvbIds eventName, const std::optional<engine::json::Json>& data) {
    const std::string name = QvbEventName(eventName);
    try {
        engine::Debug::Log("[QvbPublisher] event: " + name + ", Data: " + (data ? LogText(*data) : "null"));
        if (IsAttribution(name)) {
            platform::AttributionService::LogEvent(
                name, data ? TextMap(*data) : platform::AttributionService::Values{});
        } else {
            // With no data the analytics service gets an empty object, though the log line reads
            // "null".
            AndroidSendEvent(name, data ? *data : engine::json::Json::object());
        }
    } catch (...) {
        engine::Debug::LogError(fmt::format("{}Error publish event: {}, Error: {}", kTag, name,
                                            engine::DescribeException(std::current_exception())));
    }
}

void QvbPublisher::SetupGlobalData() {
    try {
        // The values are read before anything is set, so a read that throws leaves the earlier
        // super properties in place. The map is a snapshot: a change of level, coins or VIP shows
        // only after another call.
        std::shared_ptr<PlayerData> player = UserGameDataController::GetUserData();
        const int level = std::get<0>(UserLevelController::GetCurrentLevelAndExp(0, false));
        const int coins = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN);
        const int gems = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM);
        const int energy = UserAssetsController::GetUserAssetsEnergyDatas();
        const auto vip = static_cast<VipLevel>(UserAssetsServiceUtils::GetVipLevel(
            UserAssetsController::GetUserAssetsServiceDatas(ServiceType::VIP)));
        std::string_view vipName = engine::json::EnumName(vip);

        engine::json::Json map = engine::json::Json::object();
        map["user_id"] = player && player->Id ? engine::json::Json(*player->Id) : engine::json::Json(nullptr);
        map["coins"] = coins;
        map["user_level"] = level;
        map["gems"] = gems;
        map["user_hp"] = energy;
        // A level without a name in the enumeration is sent as its number in text, so the property
        // is a string either way.
        map["user_vip"] = vipName.empty() ? std::to_string(static_cast<int>(vip)) : std::string(vipName);
        map["user_type"] = ConfigurationManager::Instance()->GetISB() ? "B" : "O";
        map["channel"] = "gp";
        AndroidSetSuperProperties(map);
        engine::Debug::Log("Base data set: " + LogText(map));
    } catch (...) {
        engine::Debug::LogError(fmt::format("{}Error setup global data: {}", kTag,
                                            engine::DescribeException(std::current_exception())));
    }
}

void QvbPublisher::AndroidSendEvent(const std::string& eventName, const engine::json::Json& properties) {
    platform::AnalyticsService::Track(eventName, properties, "");
    platform::AnalyticsService::Flush("");
}

void QvbPublisher::AndroidSetSuperProperties(const engine::json::Json& superProperties) {
    platform::AnalyticsService::SetSuperProperties(superProperties, "");
}

}  // namespace game
