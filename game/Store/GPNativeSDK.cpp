/*
 * Turns text notices about a business run into log lines and, for a start or an error, analytics
 * events. It keeps no state between calls.
 */
#include "game/Store/GPNativeSDK.h"

#include "game/Store/QvbPublisher.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <charconv>

namespace game {

void GPNativeSDK::OnBusinessStarted(const std::string&) {
    engine::Debug::Log("收到业务启动通知");
    QvbPublisher::AndroidSendEvent("start5_success", engine::json::Json::object());
}

void GPNativeSDK::OnBusinessCompleted(const std::string&) {
    engine::Debug::Log("收到业务完成通知");
}

void GPNativeSDK::OnBusinessError(const std::string& errorData) {
    std::string error = errorData;
    int code = -1;
    // Splitting at the last bar lets the text contain bars: "a|b|12" gives "a|b" and 12.
    const std::size_t bar = errorData.rfind('|');
    if (bar != std::string::npos) {
        const std::string codeText = errorData.substr(bar + 1);
        int value = 0;
        auto [end, ec] = std::from_chars(codeText.data(), codeText.data() + codeText.size(), value);
        // The end check rejects a partly numeric code such as "4x", which from_chars would
        // otherwise read as 4.
        if (ec == std::errc() && end == codeText.data() + codeText.size() && !codeText.empty()) {
            error = errorData.substr(0, bar);
            code = value;
        }
    }
    engine::Debug::LogError(fmt::format("业务错误: {0}, 错误码: {1}", error, code));
    engine::json::Json properties = engine::json::Json::object();
    properties["error"] = error;
    properties["error_code"] = code;
    QvbPublisher::AndroidSendEvent("start5_failed", properties);
    if (code == 4) engine::Debug::LogError("业务错误: 应用未安装");
}

}  // namespace game
