// Analytics record of the event "ImagePackageEvent": an image pack and what happened to it.
#pragma once

#include "game/Store/QvbBaseData.h"

#include <string>
#include <utility>

namespace game {

class QvbImagePackageEventData : public QvbBaseData {
  public:
    QvbImagePackageEventData(std::string packageId, std::string packageAction)
        : PackageId(std::move(packageId)), PackageAction(std::move(packageAction)) {}

    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::ImagePackageEvent; }
    [[nodiscard]] engine::json::Json ToDictionary() const override {
        engine::json::Json map = engine::json::Json::object();
        map["package_id"] = PackageId;
        map["package_action"] = PackageAction;
        return map;
    }

    std::string PackageId;
    std::string PackageAction;
};

}  // namespace game
