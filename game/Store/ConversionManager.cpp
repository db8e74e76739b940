/*
 * Decides whether an install counts as organic from a URL check held in memory, a saved verdict,
 * the attribution SDK's status and the store referrer. GetAttributionStatus recomputes the answer
 * from these on each call, and the Android sync, the analytics report and the waiting loop all go
 * through it. The preferences outlive the process, while the URL result, media source and campaign
 * live only in this object. Whatever writes a preference here also calls Save at once.
 */
#include "game/Store/ConversionManager.h"

#include "game/Config/AppInfo.h"
#include "game/Store/QvbPublisher.h"

#include "engine/async/Async.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Storage.h"
#include "platform/android/AndroidBridge.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace game {

namespace {

using Status = ConversionManager::AttributionStatus;

engine::Preferences& Prefs() {
    return engine::Storage::Prefs();
}

std::string Lower(std::string text) {
    // The cast to unsigned char matters: std::tolower is undefined for negative char values, which
    // bytes outside ASCII can be. std::isspace below has the same rule.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Blank(const std::string& text) {
    // An empty string is blank too, because all_of is true for an empty range.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

std::string NameOf(Status status) {
    return std::string(engine::json::EnumName(status));
}

// Keeps a key that was never written apart from a stored empty string: the first gives nullopt,
// the second an empty value. The af_has_result and gp_has_result fields of the report depend on
// this.
std::optional<std::string> Stored(const char* key) {
    if (!Prefs().HasKey(key)) return std::nullopt;
    return Prefs().GetString(key);
}

}  // namespace

bool ConversionManager::IsNonOrganic() const {
    return GetAttributionStatus() == Status::NonOrganic;
}

Status ConversionManager::GetAttributionStatus() const {
    // These two can only say non-organic. A missing or false URL result, or a saved value other
    // than 1, settles nothing and the stored sources are examined.
    if (_cachedUrlCheckResult.value_or(false) ||
        (HasCachedAttribution() && Prefs().GetInt(PREFS_KEY_ATTRIBUTION) == 1))
        return Status::NonOrganic;
    // Counts the sources that say organic. For example, an SDK status of "Organic" with no
    // referrer stored leaves it at 1, and the answer is Unknown.
    int organic = 0;
    if (std::optional<std::string> af = Stored(PREFS_KEY_AF_RESULT)) {
        Status parsed = ParseAfResult(af);
        if (parsed == Status::NonOrganic) return Status::NonOrganic;
        if (parsed == Status::Organic) organic = 1;
    }
    if (std::optional<std::string> referrer = Stored(PREFS_KEY_GP_REFERRER)) {
        Status parsed = ParseGpReferrer(referrer);
        if (parsed == Status::NonOrganic) return Status::NonOrganic;
        if (parsed == Status::Organic) organic += 1;
    }
    return organic == 2 ? Status::Organic : Status::Unknown;
}

Status ConversionManager::ParseAfResult(const std::optional<std::string>& status) {
    if (!status) return Status::Unknown;
    // Case is ignored, so "Non-organic" matches; surrounding spaces are not trimmed and would give
    // Unknown.
    const std::string lower = Lower(*status);
    if (lower == "non-organic") return Status::NonOrganic;
    if (lower == "organic") return Status::Organic;
    return Status::Unknown;
}

Status ConversionManager::ParseGpReferrer(const std::optional<std::string>& referrerUrl) {
    if (!referrerUrl || Blank(*referrerUrl)) return Status::Unknown;
    // The two parameters must stand next to each other in this order, anywhere in the text and in
    // any case. Any other text that isn't blank counts as non-organic, for example
    // "utm_source=news&utm_medium=cpc".
    if (Lower(*referrerUrl).find("utm_source=google-play&utm_medium=organic") != std::string::npos)
        return Status::Organic;
    return Status::NonOrganic;
}

void ConversionManager::SetAFStatus(const std::string& status) {
    Prefs().SetString(PREFS_KEY_AF_RESULT, status);
    Prefs().Save();
}

void ConversionManager::SetAfConversionData(const std::optional<std::string>& mediaSource,
                                            const std::optional<std::string>& campaign) {
    // A missing value becomes an empty string and replaces what an earlier call had set.
    _afMediaSource = mediaSource.value_or("");
    _afCampaign = campaign.value_or("");
}

void ConversionManager::CleanAFStatus() {
    // Removes only the SDK status. A verdict saved under PREFS_KEY_ATTRIBUTION stays and can still
    // make the result non-organic.
    Prefs().DeleteKey(PREFS_KEY_AF_RESULT);
    Prefs().Save();
}

bool ConversionManager::HasCachedAttribution() const {
    return Prefs().HasKey(PREFS_KEY_ATTRIBUTION);
}
bool ConversionManager::HasAfResult() const {
    return Prefs().HasKey(PREFS_KEY_AF_RESULT);
}
bool ConversionManager::HasGpReferrer() const {
    return Prefs().HasKey(PREFS_KEY_GP_REFERRER);
}

void ConversionManager::SaveAttribution(Status status, const std::string& source) {
    // The enum's number is what gets stored, and GetAttributionStatus compares it with 1, so
    // renumbering the enum would change the meaning of saved values.
    Prefs().SetInt(PREFS_KEY_ATTRIBUTION, static_cast<int>(status));
    Prefs().Save();
    engine::Debug::Log(fmt::format("[AppConfigs] Attribution saved by {0}: {1}", source, NameOf(status)));
}

void ConversionManager::SyncAttributionToAndroid() {
    try {
        const Status status = GetAttributionStatus();
        // Android receives the bare number: 0 unknown, 1 non-organic, 2 organic.
        platform::AndroidBridge::CallMainActivityStatic("syncAttributionToAndroid", static_cast<int>(status));
        engine::Debug::Log(fmt::format("[AppConfigs] Attribution sent to Android: {} ({})",
                                       static_cast<int>(status), NameOf(status)));
    } catch (...) {
        engine::Debug::LogError("[AppConfigs] ===-=== SyncAttributionToAndroid Error: " +
                                engine::DescribeException(std::current_exception()));
    }
}

void ConversionManager::ReportAttributionData() {
    try {
        // All values are read once up front, so the three events below describe the same state.
        const int unified = static_cast<int>(GetAttributionStatus());
        const std::optional<std::string> af = Stored(PREFS_KEY_AF_RESULT);
        const std::optional<std::string> referrer = Stored(PREFS_KEY_GP_REFERRER);
        const int afParsed = static_cast<int>(ParseAfResult(af));
        const int gpParsed = static_cast<int>(ParseGpReferrer(referrer));

        engine::json::Json conversion = engine::json::Json::object();
        conversion["af_status"] = af.value_or("");
        conversion["media_source"] = _afMediaSource;
        conversion["campaign"] = _afCampaign;
        conversion["af_attr_status"] = afParsed;
        conversion["u_attr_status"] = unified;
        QvbPublisher::AndroidSendEvent("af_conversion_data", conversion);
        engine::Debug::Log("[AppConfigs] AF 转化数据已上报");

        engine::json::Json install = engine::json::Json::object();
        install["gp_referrer"] = referrer.value_or("");
        install["gp_status"] = gpParsed;
        install["gp_attr_status"] = gpParsed;
        install["u_attr_status"] = unified;
        QvbPublisher::AndroidSendEvent("gp_install_referrer", install);
        engine::Debug::Log("[AppConfigs] GP Referrer 数据已上报");

        engine::json::Json summary = engine::json::Json::object();
        summary["af_has_result"] = af.has_value();
        summary["gp_has_result"] = referrer.has_value();
        summary["af_attribution_status"] = afParsed;
        summary["gp_attribution_status"] = gpParsed;
        summary["u_attr_status"] = unified;
        QvbPublisher::AndroidSendEvent("attr_summary", summary);
        engine::Debug::Log("[AppConfigs] 归因汇总数据已上报");
    } catch (...) {
        engine::Debug::LogError("[AppConfigs] ReportAttributionData error: " +
                                engine::DescribeException(std::current_exception()));
    }
}

engine::Task<void> ConversionManager::PreloadUrlCheckResult(float timeoutSeconds) {
    // A result is fetched once and then kept. Failures are kept as false too, so there is no retry
    // until ResetForTests clears the value.
    if (_cachedUrlCheckResult) co_return;
    try {
        const std::string& format = AppInfo::ACUrl();
        if (Blank(format)) {
            _cachedUrlCheckResult = false;
            co_return;
        }
        // The pattern is known only at run time, hence fmt::runtime. A malformed one throws, and
        // the catch below turns that into false.
        const std::string url = fmt::format(fmt::runtime(format), AppInfo::Version());
        engine::HttpRequest request = engine::HttpRequest::Get(url);
        // Rounded up to whole seconds, at least 1: 2.2 becomes 3 and 0.2 becomes 1.
        request.timeoutSeconds = std::max(1.0, std::ceil(static_cast<double>(timeoutSeconds)));
        engine::HttpResponse response = co_await engine::HttpClient::Shared().Send(std::move(request));
        bool enabled = false;
        if (response.Succeeded() && response.statusCode == 200) {
            // A captive portal answers 200 with its own page: only a JSON object counts.
            nlohmann::json body = nlohmann::json::parse(response.Text(), nullptr, false);
            enabled = !body.is_discarded() && body.is_object();
        }
        _cachedUrlCheckResult = enabled;
        engine::Debug::Log(fmt::format("[AppConfigs] URL 开关检查完成: url={0}, code={1}, enabled={2}", url,
                                       response.statusCode, enabled ? "True" : "False"));
    } catch (...) {
        _cachedUrlCheckResult = false;
    }
}

engine::Task<void> ConversionManager::WaitForAttribution(float timeoutSeconds) {
    co_await PreloadUrlCheckResult(3);
    // The clock starts after the URL check, so the time spent there comes on top of
    // timeoutSeconds.
    const double start = engine::Time::realtimeSinceStartup();
    for (;;) {
        // The status is read before the time is checked, so even a timeout of 0 gets one full
        // look.
        const Status status = GetAttributionStatus();
        if (status == Status::NonOrganic) {
            SaveAttribution(Status::NonOrganic, "WaitForAttribution");
            engine::Debug::Log("[AppConfigs] 归因成功，非自然量");
            co_return;
        }
        // Neither this end nor the timeout saves anything; only a non-organic verdict is stored
        // for later runs.
        if (status == Status::Organic) {
            engine::Debug::Log("[AppConfigs] 归因完成，失败，自然量");
            co_return;
        }
        if (engine::Time::realtimeSinceStartup() - start > timeoutSeconds) {
            engine::Debug::Log("[AppConfigs] 归因超时，默认自然量");
            co_return;
        }
        // Real time keeps the polling going while the game's time scale is 0.
        co_await engine::Delay(0.1, engine::Clock::Realtime);
    }
}

void ConversionManager::ResetForTests() {
    // The preferences are not touched, so a saved verdict or stored source still counts
    // afterwards.
    _cachedUrlCheckResult.reset();
    _afMediaSource.clear();
    _afCampaign.clear();
}

}  // namespace game
