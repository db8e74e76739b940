#include "game/Store/QvbPublisher.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

void QvbPublisher::PublishEvent(const QvbLogInfoData& record, std::function<void(bool)> callback) {
    bool ok = true;
    try {
        engine::Debug::Log(fmt::format("[QvbPublisher] LogInfo code={} msg={} duration={:.0f}", record.code,
                                       record.msg, record.duration));
    } catch (const std::exception& e) {
        ok = false;
        engine::Debug::LogError(std::string("[QvbPublisher] Publishing failed: ") + e.what());
    }
    if (callback) callback(ok);
}

}  // namespace game
