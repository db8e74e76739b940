// The client of the game's media service: media lists by tag ("/m/v3/ul"), one medium by hidden id
// ("/m/gf") and an event report, each in the enciphered envelope under the product record's access
// key. Every request ends in exactly one callback, on the main thread; the bodies are never logged.
#pragma once

#include "game/Network/MediaSourceUrlItem.h"
#include "game/Config/AppConfiguration.h"
#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"

#include "engine/async/Task.h"
#include "engine/json/JsonRecord.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class QvbMediaFetchService : public MonoSingleton<QvbMediaFetchService>, public IDontDestroyOnLoad {
  public:
    static constexpr const char* CONTENT_TYPE = "application/json";
    static constexpr std::string_view HidEndpoint = "/m/gf";
    // The path of the offered event report: the media service's analytics endpoint.
    static constexpr std::string_view ResourceAnalyticsEndpoint = "/event/report";
    // How long one request may take before it fails; a silent service must not hold its waiters.
    static inline double RequestTimeoutSeconds = 15.0;

    struct MediaFetchItemV3 {
        std::string tg;
        int n = 0;
        std::optional<std::string> s;  // written as null when absent
        bool includeNew = false;       // "in" on the wire

        template <class Record_>
        requires(std::is_same_v<Record_, MediaFetchItemV3>) friend engine::json::RecordInfo<
            Record_> JsonMembers(engine::json::Tag<Record_>) {
            using namespace engine::json;
            using M = Record_;
            return Members<M>("MediaFetchItemV3", Field("tg", &M::tg), Field("n", &M::n), Field("s", &M::s),
                              Field("in", &M::includeNew));
        }
    };

    struct ImageFetchItemV3Comparer {
        // Two absent items are equal, an absent and a present one are not.
        static bool Equals(const MediaFetchItemV3* a, const MediaFetchItemV3* b);
        static std::size_t Hash(const MediaFetchItemV3* item);
        bool operator()(const MediaFetchItemV3& a, const MediaFetchItemV3& b) const { return Equals(&a, &b); }
        std::size_t operator()(const MediaFetchItemV3& item) const { return Hash(&item); }
    };

    struct MediaFetchRequestV3 {
        std::string version;
        std::string uid;
        std::vector<MediaFetchItemV3> items;
        ENGINE_JSON_MEMBERS(MediaFetchRequestV3, version, uid, items)
    };

    struct MediaFetchBaseResponse {
        int code = 0;
        std::string message;
        ENGINE_JSON_MEMBERS(MediaFetchBaseResponse, code, message)
    };

    struct MediaFetchData {
        std::map<std::string, std::vector<MediaSourceUrlItem>> urls;
        ENGINE_JSON_MEMBERS(MediaFetchData, urls)
    };

    struct MediaFetchResponse {
        int code = 0;
        std::string message;
        std::optional<MediaFetchData> data;
        ENGINE_JSON_MEMBERS(MediaFetchResponse, code, message, data)
    };

    struct MediaHidFetchResponse {
        int code = 0;
        std::string message;
        std::optional<MediaSourceUrlItem> data;
        ENGINE_JSON_MEMBERS(MediaHidFetchResponse, code, message, data)
    };

    struct QvbMediaEventReportRequest {
        std::string version;
        std::string platform = "ios";
        std::string device_id;
        std::string event_time;  // UTC "yyyy-MM-dd HH:mm:ss"
        std::string event_name;
        engine::json::Json event_data = engine::json::Json::object();
        ENGINE_JSON_MEMBERS(QvbMediaEventReportRequest, version, platform, device_id, event_time, event_name,
                            event_data)
    };

    struct QvbMediaEventReportResponse {
        int code = 0;
        std::string message;
        engine::json::JsonValue data;
        ENGINE_JSON_MEMBERS(QvbMediaEventReportResponse, code, message, data)
    };

    using UrlsMap = std::map<std::string, std::vector<MediaSourceUrlItem>>;
    using ErrorCallback = std::function<void(const std::string&)>;

    // Media lists for the items, duplicates sent once; apiPath is appended to the service address.
    void FetchMediaV3(std::string uid, std::string apiPath, std::vector<MediaFetchItemV3> items,
                      std::function<void(const UrlsMap&)> onSuccess, ErrorCallback onError);
    // One medium; the item handed over carries the asked hid whatever the service wrote.
    void FetchResourceByHid(std::string hid, std::function<void(const MediaSourceUrlItem&)> onSuccess,
                            ErrorCallback onError);
    // The hids one after another (trimmed, blanks skipped); then the fetched items and the failed hids.
    void FetchResourcesByHids(
        std::vector<std::string> hids,
        std::function<void(const std::vector<MediaSourceUrlItem>&, const std::vector<std::string>&)>
            onComplete);
    // One event to the service; a refused report calls onError alone.
    void ReportEvent(std::string eventName, engine::json::Json eventData, std::function<void(bool)> onSuccess,
                     ErrorCallback onError);

    // The product record every request reads: the application configuration's, unless a test stands
    // one in (none gives the configuration's back).
    [[nodiscard]] static ProductInfo CurrentProduct();
    static void SetProductForTesting(std::optional<ProductInfo> product);

    // The media-list body as it goes out, before the envelope.
    [[nodiscard]] static std::string BuildMediaRequestJson(const std::string& version, const std::string& uid,
                                                           const std::vector<MediaFetchItemV3>& items);

  private:
    enum class Kind { MediaList, Hid, EventReport };

    // Seals and sends one body; none (after the error callback) when it failed before a reply was read.
    engine::Task<void> Run(Kind kind, std::string path, std::string plainJson, std::string hid,
                           std::function<void(const UrlsMap&)> onList,
                           std::function<void(const MediaSourceUrlItem&)> onItem,
                           std::function<void(bool)> onReport, ErrorCallback onError);
    engine::Task<void> RunHids(
        std::vector<std::string> hids,
        std::function<void(const std::vector<MediaSourceUrlItem>&, const std::vector<std::string>&)>
            onComplete);
};

}  // namespace game
