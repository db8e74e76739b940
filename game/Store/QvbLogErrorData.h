// Analytics record of the event "LogError": an error code and its text.
#pragma once

#include "game/Store/QvbBaseData.h"

#include <string>
#include <utility>

namespace game {

class QvbLogErrorData : public QvbBaseData {
  public:
    QvbLogErrorData(std::string errorCode, std::string errorInfo)
        : ErrorCode(std::move(errorCode)), ErrorInfo(std::move(errorInfo)) {}

    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::LogError; }
    [[nodiscard]] engine::json::Json ToDictionary() const override {
        engine::json::Json map = engine::json::Json::object();
        map["code"] = ErrorCode;
        map["error"] = ErrorInfo;
        return map;
    }

    std::string ErrorCode;
    std::string ErrorInfo;
};

}  // namespace game
