/*
 * Shared helpers that turn SDK advert events into analytics records. The Publish functions copy
 * type, placement, network and, where it applies, revenue and stage into a record and pass it to
 * QvbPublisher. The readers of event details accept a null event or one without callback details,
 * so the publishers need no checks of their own.
 */
#include "game/Store/AdClientSupport.h"

#include "game/Store/AdEventRecords.h"
#include "game/Store/QvbIds.h"
#include "game/Store/QvbPublisher.h"

#include "engine/json/Json.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <exception>
#include <thread>

namespace game {

namespace {
// Static initialisation runs on the thread that loads the program.
const std::thread::id kMainThread = std::this_thread::get_id();
}  // namespace

bool OnAdMainThread() {
    return std::this_thread::get_id() == kMainThread;
}

// Nullopt means that the revenue is unknown, which callers can tell apart from a reported revenue
// of 0.
std::optional<double> AdRevenueOf(const platform::AdEventPtr& e) {
    if (!e) return std::nullopt;
    auto info = e->callbackInfo();
    if (!info) return std::nullopt;
    return info->publisher_revenue;
}

std::optional<std::string> AdNetworkOf(const platform::AdEventPtr& e) {
    if (!e) return std::nullopt;
    auto info = e->callbackInfo();
    if (!info) return std::nullopt;
    return info->network_name;
}

namespace {
std::optional<std::string> PlacementOf(const platform::AdEventPtr& e) {
    return e ? std::optional<std::string>(e->placementId) : std::nullopt;
}
}  // namespace

// The placement comes from the caller rather than the event, so it is still recorded when the
// event is null.
void PublishAdInventory(AdType type, std::optional<std::string> placementId, const platform::AdEventPtr& e) {
    QvbADInventoryEventData inventory;
    inventory.AdType = type;
    inventory.PlacemEntId = std::move(placementId);
    inventory.NetworkFirmId = AdNetworkOf(e);
    QvbPublisher::PublishEvent(inventory);
}

void PublishAdDisplay(AdType type, const platform::AdEventPtr& e, AdStage stage) {
    QvbADDisplayEventData display;
    display.AdType = type;
    // An unknown revenue is recorded as 0 here, since the record's field is a plain number.
    display.Revenue = AdRevenueOf(e).value_or(0);
    display.AdScene = std::string(engine::json::EnumName(stage));
    display.PlacemEntId = PlacementOf(e);
    display.NetworkFirmId = AdNetworkOf(e);
    QvbPublisher::PublishEvent(display);
}

// Revenue is the caller's figure and is not read again from the event; only placement and network
// come from there.
void PublishAdImpression(AdType type, double revenue, const platform::AdEventPtr& e, AdStage stage) {
    QvbADImpEventData impression;
    impression.Revenue = revenue;
    impression.AdType = type;
    impression.AdScene = std::string(engine::json::EnumName(stage));
    impression.PlacemEntId = PlacementOf(e);
    impression.NetworkFirmId = AdNetworkOf(e);
    QvbPublisher::PublishEvent(impression);
}

void PublishAdClick(AdType type, const platform::AdEventPtr& e) {
    QvbADClickEventData click;
    click.AdType = type;
    click.PlacemEntId = PlacementOf(e);
    click.NetworkFirmId = AdNetworkOf(e);
    QvbPublisher::PublishEvent(click);
}

void CallAdCallbackGuarded(const std::function<void(AdStatus, const std::string&, double)>& callback,
                           AdStatus status, const std::string& message, double amount,
                           const std::string& errorLead) {
    // Calling an empty std::function would throw bad_function_call, which the catch below would
    // log as if the caller's code had failed.
    if (!callback) return;
    try {
        callback(status, message, amount);
    } catch (...) {
        engine::Debug::LogError(errorLead + engine::DescribeException(std::current_exception()));
    }
}

void PublishAdLog(AdType type, const std::string& adLog, std::optional<double> revenue, AdStatus status,
                  const std::string& logLead) {
    engine::json::Json map = engine::json::Json::object();
    // The type goes out as its number here, while the record classes write the enum's name; the
    // status below is written by name.
    map["ad_type"] = static_cast<int>(type);
    map["ad_log"] = adLog;
    // The key is present even without a revenue: null stands for unknown, 0 for a known zero.
    map["revenue"] = revenue ? engine::json::Json(*revenue) : engine::json::Json(nullptr);
    map["ad_status"] = std::string(engine::json::EnumName(status));
    engine::Debug::Log(logLead + engine::json::Dump(map));
    QvbPublisher::PublishEvent(QvbIds::AdLog, map);
}

}  // namespace game
