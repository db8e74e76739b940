#include "game/Network/QvbMediaFetchService.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Network/AesTool.h"
#include "game/Network/DeviceUtils.h"
#include "game/Network/MediaUrlPolicy.h"
#include "game/Network/NetworkService.h"

#include "engine/async/Async.h"
#include "engine/json/DateTime.h"
#include "engine/json/Json.h"
#include "engine/log/Debug.h"
#include "engine/net/HttpClient.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <unordered_set>

namespace game {

namespace {

constexpr const char* kLog = "[ImageFetchService] ";

struct KindTexts {
    const char* name;       // "V2", "HID", "Event Report": the log lines' words
    const char* parseName;  // as the parse failure line spells it
};

// Each callback runs in its own guard: a throwing callback is logged and nothing else runs.
template <class F, class... A>
void Invoke(const char* what, const F& callback, A&&... args) {
    if (!callback) return;
    try {
        callback(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        engine::Debug::LogError(fmt::format("{}{} callback failed: {}", kLog, what, e.what()));
    } catch (...) {
        engine::Debug::LogError(fmt::format("{}{} callback failed", kLog, what));
    }
}

std::string JoinUrl(const std::string& domain, std::string_view path) {
    // A record without a service address leaves the game's own service base to decide.
    if (domain.empty()) return NetworkService::BuildFullUrl(path);
    std::string base = domain;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (!path.empty() && path.front() != '/') base += '/';
    return base + std::string(path);
}

std::string CountsPerTag(const QvbMediaFetchService::UrlsMap& urls) {
    std::string text;
    for (const auto& [tag, items] : urls) {
        if (!text.empty()) text += ", ";
        text += fmt::format("{}={}", tag, items.size());
    }
    return text.empty() ? "none" : text;
}

}  // namespace

namespace {
std::optional<ProductInfo>& ProductForTesting() {
    static std::optional<ProductInfo> product;
    return product;
}
}  // namespace

ProductInfo QvbMediaFetchService::CurrentProduct() {
    if (ProductForTesting()) return *ProductForTesting();
    return AppConfig::Manager().CurrentConfig().Product;
}

void QvbMediaFetchService::SetProductForTesting(std::optional<ProductInfo> product) {
    ProductForTesting() = std::move(product);
}

bool QvbMediaFetchService::ImageFetchItemV3Comparer::Equals(const MediaFetchItemV3* a,
                                                            const MediaFetchItemV3* b) {
    if (!a || !b) return !a && !b;
    return a->tg == b->tg && a->n == b->n && a->s == b->s && a->includeNew == b->includeNew;
}

std::size_t QvbMediaFetchService::ImageFetchItemV3Comparer::Hash(const MediaFetchItemV3* item) {
    if (!item) return 0;
    std::size_t h = std::hash<std::string>{}(item->tg);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<int>{}(item->n));
    mix(item->s ? std::hash<std::string>{}(*item->s) : 0x51u);
    mix(item->includeNew ? 1u : 2u);
    return h;
}

std::string QvbMediaFetchService::BuildMediaRequestJson(const std::string& version, const std::string& uid,
                                                        const std::vector<MediaFetchItemV3>& items) {
    MediaFetchRequestV3 request{version, uid, {}};
    std::unordered_set<MediaFetchItemV3, ImageFetchItemV3Comparer, ImageFetchItemV3Comparer> seen;
    for (const MediaFetchItemV3& item : items)
        if (seen.insert(item).second) request.items.push_back(item);
    return engine::json::ToJson(request);
}

void QvbMediaFetchService::FetchMediaV3(std::string uid, std::string apiPath,
                                        std::vector<MediaFetchItemV3> items,
                                        std::function<void(const UrlsMap&)> onSuccess,
                                        ErrorCallback onError) {
    const ProductInfo product = CurrentProduct();
    std::string json = BuildMediaRequestJson(product.Version, uid, items);
    engine::Task<void> task = Run(Kind::MediaList, std::move(apiPath), std::move(json), {},
                                  std::move(onSuccess), nullptr, nullptr, std::move(onError));
    task.BindTo(this).Forget();
}

void QvbMediaFetchService::FetchResourceByHid(std::string hid,
                                              std::function<void(const MediaSourceUrlItem&)> onSuccess,
                                              ErrorCallback onError) {
    const ProductInfo product = CurrentProduct();
    engine::json::Json body = engine::json::Json::object();
    body["version"] = product.Version;
    body["hid"] = hid;
    std::string json = engine::json::Dump(body);
    engine::Task<void> task = Run(Kind::Hid, std::string(HidEndpoint), std::move(json), std::move(hid),
                                  nullptr, std::move(onSuccess), nullptr, std::move(onError));
    task.BindTo(this).Forget();
}

void QvbMediaFetchService::ReportEvent(std::string eventName, engine::json::Json eventData,
                                       std::function<void(bool)> onSuccess, ErrorCallback onError) {
    const ProductInfo product = CurrentProduct();
    QvbMediaEventReportRequest report;
    report.version = product.Version;
    report.device_id = DeviceUtils::GetDeviceUniqueIdentifier();
    report.event_time = engine::DateTime::UtcNow().ToString("yyyy-MM-dd HH:mm:ss");
    report.event_name = std::move(eventName);
    if (eventData.is_object()) report.event_data = std::move(eventData);
    std::string json = engine::json::ToJson(report);
    engine::Task<void> task = Run(Kind::EventReport, std::string(ResourceAnalyticsEndpoint), std::move(json),
                                  {}, nullptr, nullptr, std::move(onSuccess), std::move(onError));
    task.BindTo(this).Forget();
}

void QvbMediaFetchService::FetchResourcesByHids(
    std::vector<std::string> hids,
    std::function<void(const std::vector<MediaSourceUrlItem>&, const std::vector<std::string>&)> onComplete) {
    engine::Task<void> task = RunHids(std::move(hids), std::move(onComplete));
    task.BindTo(this).Forget();
}

engine::Task<void> QvbMediaFetchService::RunHids(
    std::vector<std::string> hids,
    std::function<void(const std::vector<MediaSourceUrlItem>&, const std::vector<std::string>&)> onComplete) {
    std::vector<MediaSourceUrlItem> fetched;
    std::vector<std::string> failed;
    for (const std::string& entry : hids) {
        const char* blanks = " \t\r\n\f\v";
        std::size_t first = entry.find_first_not_of(blanks);
        if (first == std::string::npos) continue;
        std::string hid = entry.substr(first, entry.find_last_not_of(blanks) - first + 1);
        auto done = std::make_shared<bool>(false);
        FetchResourceByHid(
            hid,
            [&fetched, done](const MediaSourceUrlItem& item) {
                fetched.push_back(item);
                *done = true;
            },
            [&failed, done, hid](const std::string& error) {
                engine::Debug::LogError(fmt::format("{}Failed to fetch HID {}: {}", kLog, hid, error));
                failed.push_back(hid);
                *done = true;
            });
        auto waiting = engine::WaitUntil([done] { return *done; });
        co_await waiting;
    }
    Invoke("HID list", onComplete, fetched, failed);
}

engine::Task<void> QvbMediaFetchService::Run(Kind kind, std::string path, std::string plainJson,
                                             std::string hid, std::function<void(const UrlsMap&)> onList,
                                             std::function<void(const MediaSourceUrlItem&)> onItem,
                                             std::function<void(bool)> onReport, ErrorCallback onError) {
    static const KindTexts kTexts[] = {{"V2", "V2"}, {"HID", "HID"}, {"Event Report", "event report"}};
    const KindTexts& texts = kTexts[static_cast<int>(kind)];
    // The record of this request, read afresh: a later configuration never changes a request under way.
    const ProductInfo product = CurrentProduct();

    const std::string address = JoinUrl(product.Domain, path);
    std::string refusal;
    if (!MediaUrlPolicy::IsAllowedMediaUrl(address, &refusal)) {
        // As below, the address stays out of the log; the caller gets the reason.
        engine::Debug::LogError(
            fmt::format("{}{} request refused by the media address policy", kLog, texts.name));
        Invoke("error", onError, "Refused: " + refusal);
        co_return;
    }
    engine::Debug::Log(fmt::format("{}{} Request JSON: {} bytes", kLog, texts.name, plainJson.size()));
    std::string sealed = AesTool::AESEncodeStr(product.AccessKey, plainJson);
    if (sealed.empty()) {
        Invoke("error", onError, std::string("Failed to encrypt request data"));
        co_return;
    }

    engine::HttpRequest request = engine::HttpRequest::Post(address);
    // The envelope goes to the service's own address only, never on to wherever a redirect points.
    request.followRedirects = false;
    request.headers.Set("Content-Type", CONTENT_TYPE);
    request.headers.Set("Product", product.Name);
    request.body = std::move(sealed);
    request.timeoutSeconds = RequestTimeoutSeconds;
    // The path only: the address and the body stay out of the log.
    engine::Debug::Log(
        fmt::format("{}Sending {} request to {} ({} bytes)", kLog, texts.name, path, request.body.size()));

    engine::HttpResponse response;
    {
        engine::Task<engine::HttpResponse> sending = NetworkService::Transport().Send(std::move(request));
        response = co_await sending;
    }
    if (response.Succeeded() && response.statusCode >= 300 && response.statusCode < 400) {
        response.error = engine::HttpError::Protocol;
        response.errorMessage = fmt::format("HTTP {}: a redirect, not followed", response.statusCode);
    }
    if (!response.Succeeded()) {
        engine::Debug::LogError(
            fmt::format("{}{} Request failed: {}", kLog, texts.name, response.errorMessage));
        Invoke("error", onError, "Request failed: " + response.errorMessage);
        co_return;
    }

    std::string plain = AesTool::AESDecodeStr(product.AccessKey, response.Text());
    if (plain.empty()) {
        engine::Debug::LogError(
            fmt::format("{}{} response of {} bytes did not decrypt", kLog, texts.name, response.body.size()));
        Invoke("error", onError, std::string("Failed to decrypt response data"));
        co_return;
    }

    // Read first, call afterwards: a throwing success callback is its own fault, not the reply's.
    std::function<void()> answer;
    std::string summary = fmt::format("{}, {} bytes", response.statusCode, plain.size());
    try {
        switch (kind) {
            case Kind::MediaList: {
                auto base = engine::json::Parse<MediaFetchBaseResponse>(plain);
                if (!base) throw std::runtime_error("the reply is null");
                if (base->code != 1) {
                    answer = [onError, message = base->message] {
                        Invoke("error", onError, "API Error: " + message);
                    };
                    break;
                }
                auto full = engine::json::Parse<MediaFetchResponse>(plain);
                if (!full || !full->data) throw std::runtime_error("the reply has no data");
                summary += ", media per tag: " + CountsPerTag(full->data->urls);
                answer = [onList, urls = std::move(full->data->urls)] { Invoke("success", onList, urls); };
                break;
            }
            case Kind::Hid: {
                auto reply = engine::json::Parse<MediaHidFetchResponse>(plain);
                if (!reply) throw std::runtime_error("the reply is null");
                if (reply->code != 1) {
                    answer = [onError, message = reply->message] {
                        Invoke("error", onError, "API Error: " + message);
                    };
                    break;
                }
                if (!reply->data) throw std::runtime_error("the reply has no data");
                MediaSourceUrlItem item = std::move(*reply->data);
                item.hid = hid;
                answer = [onItem, item = std::move(item)] { Invoke("success", onItem, item); };
                break;
            }
            case Kind::EventReport: {
                auto reply = engine::json::Parse<QvbMediaEventReportResponse>(plain);
                if (!reply) throw std::runtime_error("the reply is null");
                if (reply->code == 1) {
                    answer = [onReport] { Invoke("success", onReport, true); };
                } else {
                    answer = [onError, message = reply->message] {
                        Invoke("error", onError, "API Error: " + message);
                    };
                }
                break;
            }
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(
            fmt::format("{}Failed to parse {} response: {}", kLog, texts.parseName, e.what()));
        Invoke("error", onError, fmt::format("Failed to parse response: {0}", e.what()));
        co_return;
    }
    engine::Debug::Log(fmt::format("{}{} Decrypted response: {}", kLog, texts.name, summary));
    answer();
}

}  // namespace game
