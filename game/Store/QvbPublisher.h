// The one way analytics events leave the game: records or ready-made maps are named after their event
// id, logged and routed (names beginning "AF" to the attribution service, the rest to the analytics
// service, flushed at once); and the super properties every event carries. Failures are logged and
// reported false, never thrown.
#pragma once

#include "game/Store/QvbBaseData.h"
#include "game/Store/QvbIds.h"
#include "game/Store/QvbLogInfoData.h"

#include "engine/json/JsonRecord.h"

#include <functional>
#include <optional>
#include <string>

namespace game {

class QvbPublisher {
  public:
    QvbPublisher() = delete;

    static void PublishEvent(const QvbBaseData& data, std::function<void(bool)> callback = {});
    // `data` may be none; enumeration values are given by their names.
    static void PublishEvent(QvbIds eventName, const std::optional<engine::json::Json>& data);
    // Rebuilds the super properties from the player's current records.
    static void SetupGlobalData();
    static void AndroidSendEvent(const std::string& eventName, const engine::json::Json& properties);
    static void AndroidSetSuperProperties(const engine::json::Json& superProperties);
};

}  // namespace game
