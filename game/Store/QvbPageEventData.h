// Analytics record of the event "PageAccess": the name of the screen that was opened.
#pragma once

#include "game/Store/QvbBaseData.h"

#include <string>
#include <utility>

namespace game {

class QvbPageEventData : public QvbBaseData {
  public:
    explicit QvbPageEventData(std::string pageName) : page_name(std::move(pageName)) {}
    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::PageAccess; }
    [[nodiscard]] engine::json::Json ToDictionary() const override {
        engine::json::Json map = engine::json::Json::object();
        map["page_name"] = page_name;
        return map;
    }
    std::string page_name;
};

}  // namespace game
