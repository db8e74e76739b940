#include "game/Store/AdClientSupport.h"

#include "game/Store/QvbIds.h"
#include "game/Store/QvbPublisher.h"

#include "engine/json/Json.h"
#include "engine/log/Debug.h"

#include <thread>

namespace game {

namespace {
// Static initialisation runs on the thread that loads the program.
const std::thread::id kMainThread = std::this_thread::get_id();
}  // namespace

bool OnAdMainThread() {
    return std::this_thread::get_id() == kMainThread;
}

void PublishAdLog(AdType type, const std::string& adLog, std::optional<double> revenue, AdStatus status,
                  const std::string& logLead) {
    engine::json::Json map = engine::json::Json::object();
    map["ad_type"] = static_cast<int>(type);
    map["ad_log"] = adLog;
    map["revenue"] = revenue ? engine::json::Json(*revenue) : engine::json::Json(nullptr);
    map["ad_status"] = std::string(engine::json::EnumName(status));
    engine::Debug::Log(logLead + engine::json::Dump(map));
    QvbPublisher::PublishEvent(QvbIds::AdLog, map);
}

}  // namespace game
