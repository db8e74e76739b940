/*
 * Turns the advert records into the JSON maps that are published. Each ToDictionary writes a fixed
 * set of keys, with null for an optional value that is unset, so a record keeps its shape whatever
 * the SDK supplied. The key spellings are what the receiving side sees, so renaming a C++ field
 * must not change them. DoFireEvent stands apart: it builds its own parameters and logs them
 * directly.
 */
#include "game/Store/AdEventRecords.h"

#include "platform/analytics/ImpressionService.h"

#include <fmt/format.h>

namespace game {

namespace {

// Keeps unset and empty apart: nullopt becomes JSON null, an empty string stays "".
engine::json::Json Text(const std::optional<std::string>& value) {
    return value ? engine::json::Json(*value) : engine::json::Json(nullptr);
}

std::string Name(game::AdType type) {
    return std::string(engine::json::EnumName(type));
}

}  // namespace

engine::json::Json QvbADRequestEventData::ToDictionary() const {
    engine::json::Json map = engine::json::Json::object();
    map["ad_type"] = Name(AdType);
    map["ad_scene"] = Text(AdStage);
    return map;
}

engine::json::Json QvbADInventoryEventData::ToDictionary() const {
    engine::json::Json map = engine::json::Json::object();
    map["ad_type"] = Name(AdType);
    map["placem_entId"] = Text(PlacemEntId);
    map["network_firmId"] = Text(NetworkFirmId);
    return map;
}

engine::json::Json QvbADImpEventData::ToDictionary() const {
    engine::json::Json map = engine::json::Json::object();
    map["ad_type"] = Name(AdType);
    map["placem_entId"] = Text(PlacemEntId);
    map["network_firmId"] = Text(NetworkFirmId);
    // Revenue is for a single impression and ecpm is per thousand: 0.0125 gives 12.5. Display
    // records inherit this map and so carry both values too.
    map["ecpm"] = Revenue * 1000;
    map["revenue"] = Revenue;
    map["currency"] = "USD";
    map["ad_scene"] = Text(AdScene);
    return map;
}

engine::json::Json QvbADClickEventData::ToDictionary() const {
    engine::json::Json map = engine::json::Json::object();
    map["ad_type"] = Name(AdType);
    map["placem_entId"] = Text(PlacemEntId);
    map["network_firmId"] = Text(NetworkFirmId);
    return map;
}

engine::json::Json QvbAFAdRevenueEventData::ToDictionary() const {
    engine::json::Json map = engine::json::Json::object();
    // Invariant text: fmt never uses the locale's decimal separator.
    map["af_revenue"] = fmt::format("{}", Revenue);
    map["af_currency"] = "USD";
    map["customer_user_id"] = Text(GetCustomerUserId());
    return map;
}

engine::json::Json QvbAFNewPurchaseEventData::ToDictionary() const {
    engine::json::Json map = engine::json::Json::object();
    // Sent as a JSON number, whereas the advert revenue event above sends the same key as text:
    // 0.25 here, "0.25" there.
    map["af_revenue"] = Revenue;
    map["af_currency"] = "USD";
    map["customer_user_id"] = Text(GetCustomerUserId());
    return map;
}

void QVB_FB_AdImpEventData::DoFireEvent() const {
    platform::ImpressionService::Parameters params = platform::ImpressionService::Parameters::object();
    params["ad_platform"] = "AppLovin";
    params["ad_source"] = impressionData.network_name;
    params["ad_unit_name"] = impressionData.adunit_id;
    params["ad_format"] = impressionData.adunit_format;
    // The raw amount for this one impression, neither summed nor scaled to a thousand.
    params["value"] = impressionData.publisher_revenue;
    params["currency"] = "USD";
    // The second service, past the publisher: its own event name and parameters.
    platform::ImpressionService::LogEvent("ad_impression", params);
}

}  // namespace game
