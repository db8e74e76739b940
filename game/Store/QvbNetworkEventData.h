// Analytics records of a network request ("NRequest") and its response ("NResponse"). Nothing in the
// game sends them yet; they are kept with their maps for the services that read them.
#pragma once

#include "game/Store/QvbBaseData.h"

#include <optional>
#include <string>

namespace game {

class QvbNetworkReqEventData : public QvbBaseData {
  public:
    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::NRequest; }
    // "client_time" is the UTC time as "yyyy-MM-dd HH:mm:ss"; `Lang` and `Sim` are not sent ("lang" is
    // the device's language, "sim" always false).
    [[nodiscard]] engine::json::Json ToDictionary() const override;

    std::optional<std::string> Type;
    std::optional<std::string> Lang;
    std::optional<std::string> Sim;
};

class QvbNetworkResEventData : public QvbBaseData {
  public:
    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::NResponse; }
    // `Active` is not sent.
    [[nodiscard]] engine::json::Json ToDictionary() const override {
        engine::json::Json map = engine::json::Json::object();
        map["code"] = Code;
        return map;
    }

    int Code = 0;
    bool Active = false;
};

}  // namespace game
