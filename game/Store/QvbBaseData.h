// The base of every analytics event record: its fixed event id and its property map, built fresh from
// the record's fields at each call.
#pragma once

#include "game/Store/QvbIds.h"

#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>

namespace game {

class QvbBaseData {
  public:
    virtual ~QvbBaseData() = default;

    [[nodiscard]] virtual QvbIds GetEventName() const = 0;
    // Values are text, 32-bit integers, doubles, booleans or null; keys keep the order they are added.
    [[nodiscard]] virtual engine::json::Json ToDictionary() const { return engine::json::Json::object(); }

    // The player's id; none without a player record.
    [[nodiscard]] static std::optional<std::string> GetCustomerUserId();
};

}  // namespace game
