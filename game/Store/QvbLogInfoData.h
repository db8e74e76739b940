// Analytics record of the event "LogInfo": a code, a text and a duration.
#pragma once

#include "game/Store/QvbBaseData.h"

#include <string>
#include <utility>

namespace game {

// ToDictionary sends the text under the key "msg". Both constructors fill the same three fields,
// so a record made without a duration still sends "duration" as 0.0 instead of leaving the key
// out.
class QvbLogInfoData : public QvbBaseData {
  public:
    QvbLogInfoData(std::string code, std::string info)
        : QvbLogInfoData(std::move(code), std::move(info), 0.0) {}
    QvbLogInfoData(std::string code, std::string info, double duration)
        : code(std::move(code)), msg(std::move(info)), duration(duration) {}

    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::LogInfo; }
    [[nodiscard]] engine::json::Json ToDictionary() const override {
        engine::json::Json map = engine::json::Json::object();
        map["code"] = code;
        map["msg"] = msg;
        map["duration"] = duration;
        return map;
    }

    std::string code;
    std::string msg;
    double duration = 0.0;
};

}  // namespace game
