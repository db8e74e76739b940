/*
 * Sends the game's JSON requests and fetches its media through one shared HTTP client, and saves,
 * reads and loads local files. A JSON request goes from SendSerialized to ProcessTextResponse,
 * which may also set the server clock from the answer's Date header. A media file goes from
 * DownloadMediaFile, which joins calls for the same save path and waits for a queue slot, to
 * StreamMediaFile, which resumes, retries, follows redirects by hand, checks the content and only
 * then renames the partial file. State that outlives a call is held in the transport slot, the map
 * of running downloads and, on disk, the partial files with their JSON records. File work in these
 * downloads is mostly handed to workers, while the coroutines poll transfers once per frame.
 */
#include "game/Network/NetworkService.h"

#include "game/Network/MediaContentCheck.h"
#include "game/Network/MediaUrlPolicy.h"
#include "game/Network/QvbMediaFetchService.h"

#include "engine/async/Async.h"
#include "engine/async/Cancellation.h"
#include "engine/core/Time.h"
#include "engine/crypto/Guid.h"
#include "engine/log/Debug.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpDate.h"
#include "engine/net/Url.h"
#include "engine/render/Texture2D.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace game {

namespace {

// The client sits behind a function-local static, so it is built on first use and not during
// static initialisation. Transport() fills the slot and ResetTransport() empties it.
std::unique_ptr<engine::HttpClient>& TransportSlot() {
    static std::unique_ptr<engine::HttpClient> client;
    return client;
}

// Writes the whole file and makes it durable; the error text, empty on success. Runs on a worker.
std::string WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& data) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return fmt::format("cannot open {}: {}", path, std::strerror(errno));
    // An empty vector may hand out a null data(), so fwrite is skipped for it; the result is then
    // a valid file of zero bytes.
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // The call stands left of `&& ok` here and below so that it runs even after an earlier step
    // failed. Swapped round, a short write would skip fclose and leak the handle.
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    // Taken before fclose, which may overwrite errno.
    int savedErrno = errno;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) return fmt::format("cannot write {}: {}", path, std::strerror(savedErrno));
    return {};
}

// Throws std::runtime_error when the folder cannot be made, so callers need a try block or must
// run inside a task that carries the exception. A bare file name such as "a.png" has no parent and
// needs nothing.
void CreateParentFolder(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) return;
    std::error_code ec;
    if (!fs::exists(parent, ec)) fs::create_directories(parent, ec);
    if (ec) throw std::runtime_error(fmt::format("cannot create {}: {}", parent.string(), ec.message()));
}

}  // namespace

// The caller gets a plain C string, so EnumName has to yield null-terminated text that outlives
// the call. A value without a name is sent as GET.
const char* RequestMethodName(RequestMethod method) {
    std::string_view name = engine::EnumName(method);
    return name.empty() ? "GET" : name.data();
}

// Creates the client on demand, so a call after ResetTransport() gets a fresh one. Use the
// reference at once instead of storing it, because a reset destroys the object behind it.
engine::HttpClient& NetworkService::Transport() {
    auto& slot = TransportSlot();
    if (!slot) slot = std::make_unique<engine::HttpClient>();
    return *slot;
}

void NetworkService::ResetTransport() {
    TransportSlot().reset();
}

namespace {

// "https://h/x", "HTTP://h": a scheme is a letter, then letters, digits, '+', '-' or '.', then "://".
bool HasScheme(std::string_view url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    return std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

}  // namespace

// The one rule for requests and every media download, cover and avatar: a URL with a scheme is kept,
// anything else ("/media/a.png", "httpx/y") is a path on the services' address.
std::string NetworkService::BuildFullUrl(std::string_view endpoint) {
    if (HasScheme(endpoint)) return std::string(endpoint);
    std::size_t first = endpoint.find_first_not_of('/');
    std::string_view rest = first == std::string_view::npos ? std::string_view() : endpoint.substr(first);
    return Config::ServerBaseUrl + "/" + std::string(rest);
}

namespace {

using engine::Url;

// Scheme, host and port of a URL, lower case; the port is the scheme's own when the URL names none.
struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
};

Origin OriginOf(std::string_view url) {
    Origin origin;
    std::tie(origin.scheme, origin.host) = Url::SchemeAndHost(url);
    if (origin.host.empty()) return origin;
    std::string_view rest = url.substr(url.find("://") + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // User info goes first, since it can hold a colon of its own: "u:p@h:8443" is cut to "h:8443"
    // before the port is looked for.
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    const std::size_t close = rest.find(']');
    // In an IPv6 host the colons inside the brackets are no port separator, so the search starts
    // at ']'. For "[::1]:8080" that finds the colon at index 5 and gives "8080"; a search from 0
    // would stop inside the address.
    const std::size_t colon = rest.find(':', close == std::string_view::npos ? 0 : close);
    if (colon != std::string_view::npos) origin.port = std::string(rest.substr(colon + 1));
    if (origin.port.empty())
        origin.port = origin.scheme == "https" ? "443" : origin.scheme == "http" ? "80" : "";
    return origin;
}

// The result of SplitUrl. The other fields mean something only when `ok` is true, so test it
// before comparing: two failed splits have equal, empty fields.
struct UrlParts {
    bool ok = false;
    std::string scheme;
    std::string host;
    int port = 0;
    std::string rest;  // path, query and fragment, "/" at least
};

// "scheme://[user@]host[:port][/rest]" with the scheme's default port filled in.
UrlParts SplitUrl(std::string_view url) {
    UrlParts parts;
    if (!HasScheme(url)) return parts;
    const auto [scheme, host] = Url::SchemeAndHost(url);
    if (host.empty()) return parts;
    std::string_view after = url.substr(url.find("://") + 3);
    const std::size_t authorityEnd = after.find_first_of("/?#");
    std::string_view authority = after.substr(0, authorityEnd);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    const std::size_t close = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    int port = scheme == "https" ? 443 : scheme == "http" ? 80 : 0;
    // A colon counts as the port's only when it comes after any ']': in "[::1]" the last colon is
    // at 2 and the bracket at 4, so the default port stays.
    if (colon != std::string_view::npos && (close == std::string_view::npos || colon > close)) {
        std::string digits(authority.substr(colon + 1));
        // At most five digits keeps stoi within the range of int. "h:" keeps the default port,
        // while "h:80a" returns with `ok` still false.
        if (!digits.empty() &&
            std::all_of(digits.begin(), digits.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
            digits.size() <= 5)
            port = std::stoi(digits);
        else if (!digits.empty())
            return parts;
    }
    parts.ok = true;
    parts.scheme = scheme;
    parts.host = host;
    parts.port = port;
    parts.rest =
        authorityEnd == std::string_view::npos ? std::string("/") : std::string(after.substr(authorityEnd));
    if (!parts.rest.starts_with('/')) parts.rest = "/" + parts.rest;
    return parts;
}

}  // namespace

std::string MediaUrlPolicy::ToStoredUrl(std::string_view url) {
    const UrlParts parts = SplitUrl(url);
    const UrlParts base = SplitUrl(NetworkService::Config::ServerBaseUrl);
    if (parts.ok && base.ok && parts.scheme == base.scheme && parts.host == base.host &&
        parts.port == base.port)
        return parts.rest;
    return std::string(url);
}

std::string MediaUrlPolicy::RebaseStoredUrl(std::string_view url) {
    const UrlParts parts = SplitUrl(url);
    if (parts.ok && (parts.scheme == "http" || parts.scheme == "https") && Url::IsLoopbackHost(parts.host))
        return parts.rest;
    return std::string(url);
}

// Expects a full URL, so endpoints go through BuildFullUrl first. Https is accepted for any host;
// plain http only for a loopback host, the services' host or the current product's domain, without
// regard to the port. `why` may be null and is written only on refusal.
bool MediaUrlPolicy::IsAllowedMediaUrl(std::string_view fullUrl, std::string* why) {
    auto refuse = [why](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    const auto [scheme, host] = Url::SchemeAndHost(fullUrl);
    // This has to come before the host comparisons: a base or domain that yields no host would
    // otherwise equal an empty one and be accepted.
    if (host.empty()) return refuse("no host");
    if (scheme == "https") return true;
    if (scheme != "http")
        return refuse("the scheme " + (scheme.empty() ? std::string("(none)") : scheme) + " is not fetched");
    if (Url::IsLoopbackHost(host)) return true;
    if (host == Url::SchemeAndHost(NetworkService::Config::ServerBaseUrl).second) return true;
    const std::string domain = QvbMediaFetchService::CurrentProduct().Domain;
    // Only the host part of Domain is compared, so the scheme written there plays no role.
    if (!domain.empty() && host == Url::SchemeAndHost(domain).second) return true;
    return refuse("plain http from " + host + ", which is not one of the game's services");
}

// Zero or a negative timeout selects the configured default; CreateWebRequest passes 0 for exactly
// that.
void NetworkService::ConfigureDefaultRequest(engine::HttpRequest& request, int timeout) {
    request.timeoutSeconds = timeout <= 0 ? Config::DefaultTimeout : timeout;
}

engine::HttpRequest NetworkService::CreateWebRequest(const std::string& url, RequestMethod method,
                                                     const std::optional<std::vector<std::string>>& headers) {
    engine::HttpRequest request;
    request.url = url;
    request.method = RequestMethodName(method);
    ConfigureDefaultRequest(request, 0);
    request.headers.Set("Content-Type", "application/json");
    // Headers arrive as a flat list of name, value, name, value: {"A","1","B","2"} sets A to 1 and
    // B to 2. A list of odd length cannot be paired, and none of it is used. They are set after
    // Content-Type, so a caller can supply its own.
    if (headers && !headers->empty() && headers->size() % 2 == 0) {
        for (std::size_t i = 0; i + 1 < headers->size(); i += 2)
            request.headers.Set((*headers)[i], (*headers)[i + 1]);
    }
    return request;
}

// Tells whether an answer's Date header may move the game's clock. It must come from the same
// scheme, host and port as ServerBaseUrl, and over https unless the host is loopback, so a
// redirect to some other server leaves the clock alone.
bool NetworkService::IsServerClockSource(std::string_view fullUrl) {
    const Origin answer = OriginOf(fullUrl);
    const Origin service = OriginOf(Config::ServerBaseUrl);
    if (answer.host.empty() || answer.scheme != service.scheme || answer.host != service.host ||
        answer.port != service.port)
        return false;
    return answer.scheme == "https" || (answer.scheme == "http" && Url::IsLoopbackHost(answer.host));
}

// Returns the reason for refusing a date, or empty text when it is acceptable. The range includes
// the first instant of 2020 and excludes that of 2100; a skew of exactly MaxServerClockSkewHours,
// either way, still passes.
std::string NetworkService::ServerDateProblem(engine::DateTime utc) {
    using engine::DateTime;
    using engine::DateTimeKind;
    if (utc < DateTime(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc) ||
        utc >= DateTime(2100, 1, 1, 0, 0, 0, DateTimeKind::Utc))
        return "it is outside 2020 to 2099";
    const double hours = (utc - DateTime::UtcNow()).TotalHours();
    if (hours > MaxServerClockSkewHours || hours < -MaxServerClockSkewHours)
        return fmt::format("it is {:.0f} hours from the device clock, beyond {:.0f}", hours,
                           MaxServerClockSkewHours);
    return {};
}

// Turns a transport answer into the result callers see and, as a side effect, updates the server
// clock. A date that is missing, unreadable or refused is only logged: the response still succeeds
// and the previous clock value stays.
NetworkResponse<std::string> NetworkService::ProcessTextResponse(const engine::HttpResponse& response,
                                                                 std::string_view url) {
    if (!response.Succeeded()) {
        return NetworkResponse<std::string>::CreateError(
            fmt::format("HTTP {}: {}", response.statusCode, response.errorMessage), response.statusCode);
    }
    // After redirects the effective URL names the server that really answered, and its Date header
    // is the one being judged. The requested URL stands in only when the transport reports none.
    const std::string_view answeredBy = !response.effectiveUrl.empty() ? response.effectiveUrl : url;
    if (IsServerClockSource(answeredBy)) {
        std::optional<std::string> date = response.Header("Date");
        if (date && !date->empty()) engine::Debug::Log("[WebRequest] Response Date Header: " + *date);
        auto instant = engine::HttpDate::Parse(date.value_or(""));
        std::optional<engine::DateTime> utc;
        try {
            if (instant) utc = engine::DateTime::FromUnixTimeSeconds(instant->time_since_epoch().count());
        } catch (...) {
            // Beyond what a date can hold: refused below as unparsable.
        }
        if (!utc) {
            engine::Debug::LogWarning("[WebRequest] Failed to parse server date: " + date.value_or(""));
        } else if (std::string problem = ServerDateProblem(*utc); !problem.empty()) {
            engine::Debug::LogWarning(
                fmt::format("[WebRequest] Server date {} refused ({}); the clock stays at {}", *date, problem,
                            Utils::ServerDateTime().ToIsoString()));
        } else {
            Utils::SetServerDateTime(*utc);
            engine::Debug::Log("[WebRequest] Server time updated to: " +
                               Utils::ServerDateTime().ToIsoString());
        }
    }
    NetworkResponse<std::string> result;
    result.Success = true;
    result.Data = response.Text();
    result.StatusCode = response.statusCode;
    return result;
}

engine::Task<NetworkResponse<std::string>> NetworkService::SendSerialized(
    std::string endpoint, std::optional<std::string> body, RequestMethod method,
    std::optional<std::vector<std::string>> customHeaders) {
    std::string url = BuildFullUrl(endpoint);
    engine::HttpRequest request = CreateWebRequest(url, method, customHeaders);
    // A body given with any other method is silently left out of the request.
    if (body && (method == RequestMethod::POST || method == RequestMethod::PUT))
        request.body = std::move(*body);
    engine::HttpResponse response;
    try {
        // Arguments and tasks are named: GCC 12 mishandles non-trivial temporaries of a co_await.
        engine::Task<engine::HttpResponse> sending = Transport().Send(std::move(request));
        response = co_await sending;
    } catch (const std::exception& e) {
        // Status 0 tells callers that no HTTP answer exists. Exceptions from the transport end
        // here as an error result and do not reach the awaiting code.
        co_return NetworkResponse<std::string>::CreateError(std::string("Request failed: ") + e.what(), 0);
    }
    // A URL or header the transport refuses never left the machine: that is a failure to send.
    if (response.error == engine::HttpError::InvalidRequest) {
        engine::Debug::LogError(
            fmt::format("[WebRequest] Error url={} error={}, code={}", url, response.errorMessage, 0));
        co_return NetworkResponse<std::string>::CreateError("Request failed: " + response.errorMessage, 0);
    }
    // Logging only: the failed response still goes to ProcessTextResponse, which builds the error
    // result and keeps the status code.
    if (!response.Succeeded()) {
        engine::Debug::LogError(fmt::format("[WebRequest] Error url={} error={}, code={}", url,
                                            response.errorMessage, response.statusCode));
    }
    co_return ProcessTextResponse(response, url);
}

engine::Task<NetworkResponse<std::string>> NetworkService::SendJsonGetRequest(
    std::string endpoint, std::optional<std::vector<std::string>> customHeaders) {
    return SendJsonRequest<std::nullptr_t>(std::move(endpoint), nullptr, RequestMethod::GET,
                                           std::move(customHeaders));
}

// Goes by the Content-Type header alone and not by the bytes; StreamMediaFile relies on
// MediaContentCheck instead. Lowering the case first lets "Image/PNG" match "image/".
QvbResourceType NetworkService::DetectContentType(const engine::HttpResponse& response) {
    std::optional<std::string> type = response.Header("Content-Type");
    if (!type) return QvbResourceType::Unknown;
    std::string lower = *type;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("image/") != std::string::npos) return QvbResourceType::Image;
    if (lower.find("video/") != std::string::npos) return QvbResourceType::Video;
    return QvbResourceType::Unknown;
}

// Loads the whole body into memory, for callers that want bytes and not a file. Each attempt
// starts again from the first byte. Failures come back with status code 0, even a client error,
// whose code appears only in the message.
engine::Task<NetworkResponse<std::vector<std::uint8_t>>> NetworkService::DownloadBinaryData(
    std::string url, DownloadProgressSink progress, int timeoutSeconds) {
    using Result = NetworkResponse<std::vector<std::uint8_t>>;
    if (url.empty()) co_return Result::CreateError("URL cannot be empty", 0);
    int delayMs = 1000;
    for (int attempt = 0; attempt < Config::MaxRetryAttempts; ++attempt) {
        try {
            engine::HttpRequest request = engine::HttpRequest::Get(BuildFullUrl(url));
            ConfigureDefaultRequest(request, timeoutSeconds);
            request.maxBodyBytes = Config::MaxDownloadBytes;
            // Shared with the callback, which may outlive this attempt's locals. The callback only
            // stores the newest figures; the loop below reports them to the sink once per frame.
            auto latest = std::make_shared<engine::HttpProgress>();
            engine::Task<engine::HttpResponse> pending = Transport().Download(
                std::move(request), [latest](const engine::HttpProgress& p) { *latest = p; });
            while (!pending.IsCompleted()) {
                if (progress)
                    progress({latest->Fraction(), latest->bytesReceived, DownloadStatus::Downloading, 0});
                auto frame = engine::NextFrame();
                co_await frame;
            }
            engine::HttpResponse response = co_await pending;
            if (response.Succeeded()) {
                if (progress) progress({1.0f, response.body.size(), DownloadStatus::Completed, 0});
                Result result;
                result.Success = true;
                // Read before the body is moved out, as is the size reported to `progress` above.
                result.MediaType = DetectContentType(response);
                result.StatusCode = response.statusCode;
                result.Data = std::move(response.body);
                co_return result;
            }
            // A client error would come back the same on a repeat, so it ends the download at
            // once; other failed answers fall through to the wait and the next attempt.
            if (IsClientError(response.statusCode))
                co_return Result::CreateError(fmt::format("Client error: {}", response.statusCode), 0);
            // Another attempt would fetch the same oversized body again.
            if (response.error == engine::HttpError::TooLarge)
                co_return Result::CreateError(
                    fmt::format("Download larger than {} bytes: {}", Config::MaxDownloadBytes, url), 0);
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(fmt::format("Download attempt {} failed: {}", attempt + 1, e.what()));
        }
        // The wait doubles from one second, and none follows the last attempt: with three attempts
        // the pauses are 1 s and 2 s. It stands outside the catch block because co_await is not
        // allowed in a handler.
        if (attempt + 1 < Config::MaxRetryAttempts) {
            auto wait = engine::Delay(delayMs / 1000.0);
            co_await wait;
            delayMs *= 2;
        }
    }
    co_return Result::CreateError("All download attempts failed", 0);
}

// Judges by the bytes, and the second argument is not used. For content that is neither image nor
// video, Extension keeps its default. Extensions are given without a dot.
MediaInfo NetworkService::AnalyzeMediaContent(const std::vector<std::uint8_t>& data, std::string_view) {
    MediaInfo info;
    info.FileType = MediaContentCheck::Sniff(data);
    // JPEGs are kept under ".png" as well: the media views find pictures by that extension.
    if (info.FileType == QvbResourceType::Image) info.Extension = "png";
    if (info.FileType == QvbResourceType::Video) info.Extension = "mp4";
    info.FileSize = data.size();
    return info;
}

// Replaces the last extension or adds one: "a/b.jpg" and "a/b" both become "a/b.png" for an image.
// Only the part after the last dot goes, so "cover.v2" turns into "cover.png". For other types the
// path is returned untouched.
std::string NetworkService::AdjustFileExtension(const std::string& path, QvbResourceType mediaType) {
    if (mediaType != QvbResourceType::Image && mediaType != QvbResourceType::Video) return path;
    fs::path p(path);
    p.replace_extension(mediaType == QvbResourceType::Video ? ".mp4" : ".png");
    return p.string();
}

namespace {

// What a partial download is of, beside it: the address it was asked for (as given, so another base
// of the services still names the same file) and the server's validator for If-Range.
struct PartialRecord {
    std::string url;
    std::string validator;
};

std::string RecordPathFor(const std::string& partial) {
    return partial + ".json";
}

// Worker threads: the partial's size, when its record says it holds the bytes of `url` and may be
// resumed; otherwise both are removed and the download starts over.
std::pair<std::uint64_t, std::string> ResumablePart(const std::string& partial, const std::string& url) {
    std::error_code ec;
    const std::uint64_t size = fs::is_regular_file(partial, ec) ? fs::file_size(partial, ec) : 0;
    std::string validator;
    if (size > 0 && !ec) {
        std::ifstream in(RecordPathFor(partial), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // With exceptions turned off, a missing or cut-off record parses to a discarded value,
        // which is no object, so the validator stays empty and the partial is dropped.
        nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
        if (record.is_object() && record.value("Url", "") == url) validator = record.value("Validator", "");
    }
    // An empty validator covers the cases that rule out resuming: no bytes, no readable record,
    // another URL, or a server that gave no validator. Without one, old bytes could be joined to
    // those of a changed file.
    if (validator.empty()) {
        fs::remove(partial, ec);
        fs::remove(RecordPathFor(partial), ec);
        return {0, {}};
    }
    return {size, validator};
}

void WriteRecord(const std::string& partial, const PartialRecord& record) {
    const std::string text = nlohmann::json{{"Url", record.url}, {"Validator", record.validator}}.dump();
    const std::string path = RecordPathFor(partial);
    // Written aside and then renamed, so a crash midway cannot leave half a record under the real
    // name. Failure is not reported: the running download goes on, and only a later resume is
    // lost.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return;
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
}

// Removes partial and record together, since either is useless without the other. Errors are
// ignored; a file that is already gone is fine.
void RemovePart(const std::string& partial) {
    std::error_code ec;
    fs::remove(partial, ec);
    fs::remove(RecordPathFor(partial), ec);
}

// Downloads under way, by the path they save to: who else waits for each.
std::map<std::string, std::vector<engine::CompletionSource<MediaDownloadResult>>>& DownloadsUnderWay() {
    // A key that is present means a download is running, even while its list of waiters is empty.
    // Nothing locks the map, so it has to be used from one thread.
    static std::map<std::string, std::vector<engine::CompletionSource<MediaDownloadResult>>> downloads;
    return downloads;
}

MediaDownloadResult Failure(std::string message) {
    MediaDownloadResult result;
    result.ErrorMessage = std::move(message);
    return result;
}

}  // namespace

// Entry point for saving a medium. Refusals, failures and exceptions from the streaming all come
// back as a result with ErrorMessage set. Use LocalPath from the result, because the saved file's
// extension can differ from the one asked for.
engine::Task<MediaDownloadResult> NetworkService::DownloadMediaFile(std::string url,
                                                                    std::string localSavePath,
                                                                    DownloadProgressSink progress,
                                                                    MediaDownloadQueue::Priority priority) {
    std::string refusal;
    if (!MediaUrlPolicy::IsAllowedMediaUrl(BuildFullUrl(url), &refusal)) {
        engine::Debug::LogError("[NetworkService] Media download refused: " + refusal);
        co_return Failure("Refused: " + refusal);
    }
    if (localSavePath.empty()) {
        engine::Debug::LogError("[NetworkService] Media download without a place to save it: " + url);
        co_return Failure("No save path");
    }
    auto& underWay = DownloadsUnderWay();
    if (auto running = underWay.find(localSavePath); running != underWay.end()) {
        // Two writers of one partial file would splice their bytes: the second one waits instead.
        engine::CompletionSource<MediaDownloadResult> joined;
        // The copy in the list and `joined` have to share one state, as the result is set on the
        // copy. A joined call gets the first call's result; its own URL, priority and progress
        // sink play no part.
        running->second.push_back(joined);
        engine::Task<MediaDownloadResult> waiting = joined.Task();
        co_return co_await waiting;
    }
    // Creates the empty entry that marks this path as busy. There is no co_await between the
    // lookup above and this line, so no other call can slip in and start a second writer.
    underWay[localSavePath];
    MediaDownloadResult result;
    try {
        engine::Task<MediaDownloadQueue::Slot> queued = MediaDownloadQueue::Acquire(priority);
        // Kept in a named local so that the place in the queue is held for the whole stream and
        // given up when the try block ends.
        MediaDownloadQueue::Slot slot = co_await queued;
        engine::Task<MediaDownloadResult> streaming =
            StreamMediaFile(url, localSavePath, std::move(progress));
        result = co_await streaming;
    } catch (...) {
        // Caught so that the code below runs after an exception too; otherwise the entry would
        // stay in the map and later calls for this path would wait forever.
        result = Failure("Download failed: " + engine::DescribeException(std::current_exception()));
    }
    std::vector<engine::CompletionSource<MediaDownloadResult>> waiters;
    // Looked up afresh because the map may have changed during the awaits. The list is moved out
    // and the entry erased before anyone is woken: a waiter that at once asks for the same path
    // then starts a new download and does not touch the list being walked.
    if (auto it = underWay.find(localSavePath); it != underWay.end()) {
        waiters = std::move(it->second);
        underWay.erase(it);
    }
    for (auto& waiter : waiters) waiter.TrySetResult(result);
    co_return result;
}

// Does the transfer for DownloadMediaFile, which makes sure that only one runs per save path. Each
// turn of the loop is one HTTP request; the loop is left by a break on success or by returning a
// failure. Bytes go to the partial file, and the final name appears only after the content check.
engine::Task<MediaDownloadResult> NetworkService::StreamMediaFile(std::string url, std::string localSavePath,
                                                                  DownloadProgressSink progress) {
    const std::string partial = PartialPathFor(localSavePath);
    engine::Task<std::pair<std::uint64_t, std::string>> looking = engine::RunOnWorker([partial, url] {
        CreateParentFolder(partial);
        return ResumablePart(partial, url);
    });
    auto [resumeFrom, validator] = co_await looking;
    if (resumeFrom > 0)
        engine::Debug::Log(fmt::format("[NetworkService] Resuming {} from byte {}", url, resumeFrom));

    std::string current = BuildFullUrl(url);
    int hops = 0;
    int failures = 0;
    for (;;) {
        engine::HttpRequest request = engine::HttpRequest::Get(current);
        // No limit on the whole transfer: a stall ends it, a slow network does not.
        request.timeoutSeconds = 24.0 * 3600.0;
        request.maxBodyBytes = Config::MaxDownloadBytes;
        request.bodyFile = partial;
        // Empty for a fresh start. Otherwise it ties the range to the version already on disk, so
        // a file that has changed is not continued with foreign bytes.
        request.ifRange = validator;
        // Redirects come back here so that each target passes IsAllowedMediaUrl before anything is
        // fetched from it.
        request.followRedirects = false;
        auto latest = std::make_shared<engine::HttpProgress>();
        engine::CancellationTokenSource stop;
        engine::Task<engine::HttpResponse> pending = Transport().Download(
            std::move(request), [latest](const engine::HttpProgress& p) { *latest = p; }, stop.Token());
        std::uint64_t seenBytes = 0;
        // Counting starts with the request, so a server that never sends a first byte is a stall
        // too. With a limit of 30 s and the last byte at 100, the transfer is cancelled on the
        // first frame after 130.
        double lastByteAt = engine::Time::realtimeSinceStartup();
        bool recorded = false;
        bool stalled = false;
        while (!pending.IsCompleted()) {
            const double now = engine::Time::realtimeSinceStartup();
            if (latest->bytesReceived != seenBytes) {
                seenBytes = latest->bytesReceived;
                lastByteAt = now;
            } else if (!stalled && now - lastByteAt > Config::MediaStallSeconds) {
                stalled = true;
                // Cancelling does not leave the loop: it runs on until the transport has finished,
                // so nothing is still writing to the partial when this method returns.
                stop.Cancel();
            }
            // Kept as soon as the answer names it, so that a restart can resume what arrives.
            if (!recorded && !latest->validator.empty() && latest->statusCode >= 200 &&
                latest->statusCode < 300) {
                recorded = true;
                // Also used as If-Range by the next attempt in this loop. Only a 2xx answer
                // counts, since a redirect's validator would describe something other than the
                // file. The record keeps the URL as asked for, not the redirected one, because
                // ResumablePart compares it with the next call's URL.
                validator = latest->validator;
                engine::Task<void> keeping = engine::RunOnWorker(
                    [partial, record = PartialRecord{url, validator}] { WriteRecord(partial, record); });
                co_await keeping;
                // The transfer may have finished while the record was written, so the loop
                // condition is tested again before progress is reported.
                continue;
            }
            if (progress)
                progress({latest->Fraction(), latest->bytesReceived, DownloadStatus::Downloading, failures});
            auto frame = engine::NextFrame();
            co_await frame;
        }
        engine::HttpResponse response = co_await pending;
        // Tested before Cancelled, because a stall ends in a cancellation of our own and would
        // otherwise be reported as one from elsewhere. The partial stays on disk for a later call
        // to resume.
        if (stalled) {
            engine::Debug::LogError(
                fmt::format("[NetworkService] Media download stalled: no byte for {} s: {}",
                            Config::MediaStallSeconds, url));
            co_return Failure("Stalled");
        }
        if (response.error == engine::HttpError::Cancelled) co_return Failure("Cancelled");
        // With following turned off, a 3xx answer counts as succeeded, so it must be caught before
        // the success test below or the redirect's body would be taken for the medium.
        if (response.Succeeded() && response.statusCode >= 300 && response.statusCode < 400) {
            std::string why =
                response.redirectUrl.empty() ? std::string("a redirect without a location") : std::string();
            // Hops add up over the whole download and retries do not reset them. With a limit of
            // 5, the sixth redirect is refused.
            if (why.empty() && ++hops > Config::MaxRedirects) why = "too many redirects";
            // The refusal is told by `why`; one that came without a reason is refused all the same.
            if (why.empty() && !MediaUrlPolicy::IsAllowedMediaUrl(response.redirectUrl, &why) && why.empty())
                why = "not an address media are fetched from";
            if (!why.empty()) {
                engine::Debug::LogError(
                    fmt::format("[NetworkService] Media download refused: redirect to {}: {}",
                                response.redirectUrl, why));
                co_return Failure("Refused: " + why);
            }
            // Later retries go straight to this address and do not repeat the redirect.
            current = response.redirectUrl;
            continue;
        }
        // Handled ahead of the client errors below, which would give up where a fresh start can
        // still succeed.
        if (response.statusCode == 416) {
            // The partial no longer fits the file (it changed, or was complete): start over, once or twice.
            engine::Task<void> clearing = engine::RunOnWorker([partial] { RemovePart(partial); });
            co_await clearing;
            validator.clear();
            if (++failures >= Config::MaxRetryAttempts) co_return Failure("Range not satisfiable");
            continue;
        }
        if (response.Succeeded()) break;
        if (IsClientError(response.statusCode)) {
            engine::Debug::LogError(
                fmt::format("[NetworkService] Media download failed: {} for {}", response.statusCode, url));
            co_return Failure(fmt::format("Client error: {}", response.statusCode));
        }
        // The partial is removed because resuming it would only run into the same limit again.
        if (response.error == engine::HttpError::TooLarge) {
            engine::Task<void> clearing = engine::RunOnWorker([partial] { RemovePart(partial); });
            co_await clearing;
            co_return Failure(
                fmt::format("Download larger than {} bytes: {}", Config::MaxDownloadBytes, url));
        }
        // A cut or a server error: again from where it stopped. An attempt that brought bytes starts
        // the count of failures over, so a long download on a poor network still ends, and goes on
        // almost at once; one that brought nothing waits 1 s, then 2 s.
        const bool progressed = response.fileBytes > resumeFrom;
        failures = progressed ? 1 : failures + 1;
        resumeFrom = response.fileBytes;
        engine::Debug::LogWarning(
            fmt::format("[NetworkService] Media download attempt failed at byte {}: {} ({})",
                        response.fileBytes, url, response.errorMessage));
        if (failures >= Config::MaxRetryAttempts) {
            engine::Debug::LogError("[NetworkService] Media download failed: all attempts failed: " + url);
            co_return Failure("All download attempts failed");
        }
        if (progress) progress({latest->Fraction(), response.fileBytes, DownloadStatus::Retrying, failures});
        auto wait = engine::Delay(progressed ? 0.2 : failures <= 1 ? 1.0 : 2.0 * (failures - 1));
        co_await wait;
    }

    // Only bytes that are what they claim to be take the file's name.
    engine::Task<MediaCheckResult> checking = MediaContentCheck::CheckFileAsync(partial);
    MediaCheckResult check = co_await checking;
    if (!check.ok) {
        // Bytes that failed the check must not be resumed, or the next call would build on them
        // and fail again.
        engine::Task<void> clearing = engine::RunOnWorker([partial] { RemovePart(partial); });
        co_await clearing;
        engine::Debug::LogError(
            fmt::format("[NetworkService] Media download rejected: {}: {}", url, check.reason));
        co_return Failure("Not a medium: " + check.reason);
    }
    const std::string finalPath = AdjustFileExtension(localSavePath, check.kind);
    engine::Task<std::string> placing = engine::RunOnWorker([partial, finalPath]() -> std::string {
        std::error_code ec;
        // The rename comes before the record is removed, so if it fails, both partial and record
        // are still there for another try. A rename does not cross file systems, so PartialPathFor
        // has to stay on the one that holds the final path.
        fs::rename(partial, finalPath, ec);
        if (ec) return ec.message();
        fs::remove(RecordPathFor(partial), ec);
        return {};
    });
    const std::string placeError = co_await placing;
    if (!placeError.empty()) {
        engine::Debug::LogError(fmt::format("[NetworkService] Save file failed: cannot move {} to {}: {}",
                                            partial, finalPath, placeError));
        co_return Failure("Save failed: " + placeError);
    }
    std::error_code ec;
    MediaDownloadResult result;
    result.Success = true;
    result.MediaType = check.kind;
    result.LocalPath = finalPath;
    result.FileSize = fs::file_size(finalPath, ec);
    if (progress) progress({1.0f, result.FileSize, DownloadStatus::Completed, failures});
    co_return result;
}

// The new GUID gives each save its own temporary file, so two saves to one path do not write into
// each other. Being in the same folder, it can be renamed into place.
std::string NetworkService::LocalStorage::TemporaryPathFor(const std::string& path) {
    return path + ".tmp_" + engine::Guid::NewGuid().ToString("N");
}

// Throws the last error once the attempts are used up. maxRetries must be at least 1 for anything
// to be written. With 3, the pauses are 0.05 s and 0.10 s. Each attempt rewrites the file from the
// start.
engine::Task<void> NetworkService::LocalStorage::WriteWithRetryAsync(std::string path,
                                                                     std::vector<std::uint8_t> data,
                                                                     int maxRetries) {
    // Shared so that each worker call refers to the same bytes without copying them.
    auto shared = std::make_shared<std::vector<std::uint8_t>>(std::move(data));
    for (int i = 0; i < maxRetries; ++i) {
        auto write = [path, shared] { return WriteWholeFile(path, *shared); };
        engine::Task<std::string> writing = engine::RunOnWorker(std::move(write));
        std::string error = co_await writing;
        if (error.empty()) co_return;
        if (i + 1 >= maxRetries) throw std::runtime_error(error);
        auto wait = engine::Delay(0.05 * (i + 1));
        co_await wait;
    }
}

engine::Task<void> NetworkService::LocalStorage::AtomicFileReplace(std::string source,
                                                                   std::string destination) {
    // rename() replaces the destination in one step: it never stops existing in between.
    constexpr int kAttempts = 5;
    // Five attempts with pauses of 0.05, 0.10, 0.15 and 0.20 s, half a second in total, before the
    // error is thrown.
    for (int i = 0; i < kAttempts; ++i) {
        std::error_code ec;
        fs::rename(source, destination, ec);
        if (!ec) co_return;
        if (i + 1 >= kAttempts)
            throw std::runtime_error(
                fmt::format("cannot move {} to {}: {}", source, destination, ec.message()));
        auto wait = engine::Delay(0.05 * (i + 1));
        co_await wait;
    }
}

// Writes a temporary file, syncs it to disk and renames it over the target, so a reader sees the
// old content or the new, never a mixture. Failures are logged and returned as false, with the
// target left as it was.
engine::Task<bool> NetworkService::LocalStorage::SaveBinaryData(std::string path,
                                                                std::vector<std::uint8_t> data) {
    std::string tempPath;
    std::string failure;
    try {
        CreateParentFolder(path);
        tempPath = TemporaryPathFor(path);
        engine::Task<void> writing = WriteWithRetryAsync(tempPath, std::move(data), 3);
        co_await writing;
        engine::Task<void> replacing = AtomicFileReplace(tempPath, path);
        co_await replacing;
        co_return true;
    } catch (...) {
        failure = engine::DescribeException(std::current_exception());
    }
    // Still empty when creating the folder failed, and then there is nothing to clean up. After a
    // failed write or move, this keeps the leftover from piling up beside the target.
    if (!tempPath.empty()) {
        std::error_code ec;
        fs::remove(tempPath, ec);
    }
    engine::Debug::LogError(fmt::format("[NetworkService] Save file failed: {}", failure));
    co_return false;
}

// nullopt means the path is empty, is not a regular file or could not be read; only the last is
// logged. An empty file is a success and gives an empty vector.
std::optional<std::vector<std::uint8_t>> NetworkService::LocalStorage::ReadFileBytes(
    const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot open " + path);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        if (in.bad()) throw std::runtime_error("cannot read " + path);
        return bytes;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Read file failed: ") + e.what());
        return std::nullopt;
    }
}

// Reads and decodes on the calling thread. Returns null when the file cannot be read; otherwise
// the outcome is whatever LoadFromMemory makes of the bytes.
std::shared_ptr<engine::Texture2D> NetworkService::LocalStorage::LoadTextureFromFile(
    const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return nullptr;
    return engine::Texture2D::LoadFromMemory(bytes->data(), bytes->size());
}

}  // namespace game
