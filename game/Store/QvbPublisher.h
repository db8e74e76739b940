// Analytics publishing as the boot needs it: log records with a code, a text and a duration. The
// analytics subsystem grows it; failures are logged and reported false, never thrown.
#pragma once

#include <functional>
#include <string>

namespace game {

struct QvbLogInfoData {
    QvbLogInfoData(std::string code, std::string info, double duration)
        : code(std::move(code)), msg(std::move(info)), duration(duration) {}
    std::string code;
    std::string msg;
    double duration = 0.0;
};

class QvbPublisher {
  public:
    QvbPublisher() = delete;
    static void PublishEvent(const QvbLogInfoData& record, std::function<void(bool)> callback = {});
};

}  // namespace game
