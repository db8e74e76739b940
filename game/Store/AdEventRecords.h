// The analytics records the advert managers send: requests, loaded inventory, displays, impressions
// and clicks, the two attribution events of advert revenue, and the impression sent to the second
// analytics service.
#pragma once

#include "game/Store/AdType.h"
#include "game/Store/QvbBaseData.h"

#include "platform/ads/AdSdkTypes.h"

#include <optional>
#include <string>

namespace game {

// Describes an advert request, made before any advert is known, so it has no placement or network.
// AdStage is written under the key ad_scene.
class QvbADRequestEventData : public QvbBaseData {
  public:
    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::AdRequest; }
    [[nodiscard]] engine::json::Json ToDictionary() const override;
    // The type is written with its namespace because the member has the same name, which hides the
    // type inside the class. Rewarded is what goes out if the sender sets nothing.
    game::AdType AdType = game::AdType::Rewarded;
    std::optional<std::string> AdStage;
};

class QvbADInventoryEventData : public QvbBaseData {
  public:
    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::AdInventory; }
    [[nodiscard]] engine::json::Json ToDictionary() const override;
    game::AdType AdType = game::AdType::Rewarded;
    std::optional<std::string> PlacemEntId;
    std::optional<std::string> NetworkFirmId;
};

// Also the base of the display record, so a field or key added here appears in both events.
class QvbADImpEventData : public QvbBaseData {
  public:
    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::AdImp; }
    [[nodiscard]] engine::json::Json ToDictionary() const override;
    game::AdType AdType = game::AdType::Rewarded;
    std::optional<std::string> PlacemEntId;
    std::optional<std::string> NetworkFirmId;
    // Amount in US dollars for one impression; ecpm is worked out from it when the map is built.
    double Revenue = 0;
    std::optional<std::string> AdScene;
};

class QvbADDisplayEventData : public QvbADImpEventData {
  public:
    // The event name is the only difference from an impression; fields and map are inherited.
    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::AdDisplayed; }
};

class QvbADClickEventData : public QvbBaseData {
  public:
    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::AdClick; }
    [[nodiscard]] engine::json::Json ToDictionary() const override;
    game::AdType AdType = game::AdType::Rewarded;
    std::optional<std::string> PlacemEntId;
    std::optional<std::string> NetworkFirmId;
};

class QvbAFAdRevenueEventData : public QvbBaseData {
  public:
    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::AFAdRevenue; }
    [[nodiscard]] engine::json::Json ToDictionary() const override;
    // The revenue of one impression, not the running sum.
    double Revenue = 0;
};

class QvbAFNewPurchaseEventData : public QvbBaseData {
  public:
    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::AFNewPurchase; }
    [[nodiscard]] engine::json::Json ToDictionary() const override;
    // AFManager puts the configured threshold here, not the sum reached: threshold 0.5 and sum
    // 0.62 send 0.5.
    double Revenue = 0;
};

// Sent straight to the second analytics service ("ad_impression"), not through the publisher.
class QVB_FB_AdImpEventData : public QvbBaseData {
  public:
    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::ad_impression; }
    void DoFireEvent() const;
    // Held by value, so the record keeps its own copy of the details. It must be filled before
    // DoFireEvent, which reads network, unit, format and revenue from it.
    platform::AdCallbackInfo impressionData;
};

}  // namespace game
