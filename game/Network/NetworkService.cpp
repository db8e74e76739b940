#include "game/Network/NetworkService.h"

#include "game/Network/MediaUrlPolicy.h"
#include "game/Network/QvbMediaFetchService.h"

#include "engine/async/Async.h"
#include "engine/crypto/Guid.h"
#include "engine/log/Debug.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpDate.h"
#include "engine/render/Texture2D.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace game {

namespace {

std::unique_ptr<engine::HttpClient>& TransportSlot() {
    static std::unique_ptr<engine::HttpClient> client;
    return client;
}

// Writes the whole file and makes it durable; the error text, empty on success. Runs on a worker.
std::string WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& data) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return fmt::format("cannot open {}: {}", path, std::strerror(errno));
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    int savedErrno = errno;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) return fmt::format("cannot write {}: {}", path, std::strerror(savedErrno));
    return {};
}

void CreateParentFolder(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) return;
    std::error_code ec;
    if (!fs::exists(parent, ec)) fs::create_directories(parent, ec);
    if (ec) throw std::runtime_error(fmt::format("cannot create {}: {}", parent.string(), ec.message()));
}

}  // namespace

const char* RequestMethodName(RequestMethod method) {
    std::string_view name = engine::EnumName(method);
    return name.empty() ? "GET" : name.data();
}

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

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The scheme and host of "scheme://[user@]host[:port]/...", lower case; empty parts when absent.
std::pair<std::string, std::string> SchemeAndHost(std::string_view url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) return {};
    std::string_view rest = url.substr(colon + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        rest = rest.substr(
            1, rest.find(']') == std::string_view::npos ? std::string_view::npos : rest.find(']') - 1);
    } else if (const std::size_t port = rest.find(':'); port != std::string_view::npos) {
        rest = rest.substr(0, port);
    }
    return {Lower(url.substr(0, colon)), Lower(rest)};
}

// Scheme, host and port of a URL, lower case; the port is the scheme's own when the URL names none.
struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
};

Origin OriginOf(std::string_view url) {
    Origin origin;
    std::tie(origin.scheme, origin.host) = SchemeAndHost(url);
    if (origin.host.empty()) return origin;
    std::string_view rest = url.substr(url.find("://") + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    const std::size_t close = rest.find(']');
    const std::size_t colon = rest.find(':', close == std::string_view::npos ? 0 : close);
    if (colon != std::string_view::npos) origin.port = std::string(rest.substr(colon + 1));
    if (origin.port.empty())
        origin.port = origin.scheme == "https" ? "443" : origin.scheme == "http" ? "80" : "";
    return origin;
}

// "localhost", "::1" or a dotted IPv4 address in 127.0.0.0/8 ("127.0.0.1.example.com" is not).
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    if (!host.starts_with("127.")) return false;
    int parts = 1;
    for (char c : host) {
        if (c == '.')
            ++parts;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return parts == 4;
}

}  // namespace

bool MediaUrlPolicy::IsAllowedMediaUrl(std::string_view fullUrl, std::string* why) {
    auto refuse = [why](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    const auto [scheme, host] = SchemeAndHost(fullUrl);
    if (host.empty()) return refuse("no host");
    if (scheme == "https") return true;
    if (scheme != "http")
        return refuse("the scheme " + (scheme.empty() ? std::string("(none)") : scheme) + " is not fetched");
    if (IsLoopbackHost(host)) return true;
    if (host == SchemeAndHost(NetworkService::Config::ServerBaseUrl).second) return true;
    const std::string domain = QvbMediaFetchService::CurrentProduct().Domain;
    if (!domain.empty() && host == SchemeAndHost(domain).second) return true;
    return refuse("plain http from " + host + ", which is not one of the game's services");
}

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
    if (headers && !headers->empty() && headers->size() % 2 == 0) {
        for (std::size_t i = 0; i + 1 < headers->size(); i += 2)
            request.headers.Set((*headers)[i], (*headers)[i + 1]);
    }
    return request;
}

bool NetworkService::IsServerClockSource(std::string_view fullUrl) {
    const Origin answer = OriginOf(fullUrl);
    const Origin service = OriginOf(Config::ServerBaseUrl);
    if (answer.host.empty() || answer.scheme != service.scheme || answer.host != service.host ||
        answer.port != service.port)
        return false;
    return answer.scheme == "https" || (answer.scheme == "http" && IsLoopbackHost(answer.host));
}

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

NetworkResponse<std::string> NetworkService::ProcessTextResponse(const engine::HttpResponse& response,
                                                                 std::string_view url) {
    if (!response.Succeeded()) {
        return NetworkResponse<std::string>::CreateError(
            fmt::format("HTTP {}: {}", response.statusCode, response.errorMessage), response.statusCode);
    }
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
    if (body && (method == RequestMethod::POST || method == RequestMethod::PUT))
        request.body = std::move(*body);
    engine::HttpResponse response;
    try {
        // Arguments and tasks are named: GCC 12 mishandles non-trivial temporaries of a co_await.
        engine::Task<engine::HttpResponse> sending = Transport().Send(std::move(request));
        response = co_await sending;
    } catch (const std::exception& e) {
        co_return NetworkResponse<std::string>::CreateError(std::string("Request failed: ") + e.what(), 0);
    }
    // A URL or header the transport refuses never left the machine: that is a failure to send.
    if (response.error == engine::HttpError::InvalidRequest) {
        engine::Debug::LogError(
            fmt::format("[WebRequest] Error url={} error={}, code={}", url, response.errorMessage, 0));
        co_return NetworkResponse<std::string>::CreateError("Request failed: " + response.errorMessage, 0);
    }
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

QvbResourceType NetworkService::DetectContentType(const engine::HttpResponse& response) {
    std::optional<std::string> type = response.Header("Content-Type");
    if (!type) return QvbResourceType::Unknown;
    std::string lower = *type;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("image/") != std::string::npos) return QvbResourceType::Image;
    if (lower.find("video/") != std::string::npos) return QvbResourceType::Video;
    return QvbResourceType::Unknown;
}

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
                result.MediaType = DetectContentType(response);
                result.StatusCode = response.statusCode;
                result.Data = std::move(response.body);
                co_return result;
            }
            if (IsClientError(response.statusCode))
                co_return Result::CreateError(fmt::format("Client error: {}", response.statusCode), 0);
            // Another attempt would fetch the same oversized body again.
            if (response.error == engine::HttpError::TooLarge)
                co_return Result::CreateError(
                    fmt::format("Download larger than {} bytes: {}", Config::MaxDownloadBytes, url), 0);
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(fmt::format("Download attempt {} failed: {}", attempt + 1, e.what()));
        }
        if (attempt + 1 < Config::MaxRetryAttempts) {
            auto wait = engine::Delay(delayMs / 1000.0);
            co_await wait;
            delayMs *= 2;
        }
    }
    co_return Result::CreateError("All download attempts failed", 0);
}

MediaInfo NetworkService::AnalyzeMediaContent(const std::vector<std::uint8_t>& data, std::string_view) {
    MediaInfo info;
    if (data.size() < 8) return info;
    if ((data[0] == 0x89 && data[1] == 0x50) || (data[0] == 0xFF && data[1] == 0xD8)) {
        // JPEGs are kept under ".png" as well: the media views find pictures by that extension.
        info.FileType = QvbResourceType::Image;
        info.Extension = "png";
    } else if (data[4] == 0x66 && data[5] == 0x74) {
        info.FileType = QvbResourceType::Video;
        info.Extension = "mp4";
    }
    return info;
}

std::string NetworkService::AdjustFileExtension(const std::string& path, QvbResourceType mediaType) {
    if (mediaType != QvbResourceType::Image && mediaType != QvbResourceType::Video) return path;
    fs::path p(path);
    p.replace_extension(mediaType == QvbResourceType::Video ? ".mp4" : ".png");
    return p.string();
}

engine::Task<MediaDownloadResult> NetworkService::DownloadMediaFile(std::string url,
                                                                    std::string localSavePath,
                                                                    DownloadProgressSink progress) {
    MediaDownloadResult result;
    std::string refusal;
    if (!MediaUrlPolicy::IsAllowedMediaUrl(BuildFullUrl(url), &refusal)) {
        engine::Debug::LogError("[NetworkService] Media download refused: " + refusal);
        result.ErrorMessage = "Refused: " + refusal;
        co_return result;
    }
    engine::Task<NetworkResponse<std::vector<std::uint8_t>>> downloading =
        DownloadBinaryData(url, std::move(progress), 60);
    NetworkResponse<std::vector<std::uint8_t>> response = co_await downloading;
    if (!response.Success) {
        result.ErrorMessage = response.ErrorMessage;
        co_return result;
    }
    MediaInfo info = AnalyzeMediaContent(response.Data, url);
    if (!localSavePath.empty()) {
        std::string finalPath;
        bool saved = false;
        std::string error;
        try {
            finalPath = AdjustFileExtension(localSavePath, info.FileType);
            engine::Task<bool> saving = LocalStorage::SaveBinaryData(finalPath, response.Data);
            saved = co_await saving;
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!saved) {
            // The caller would otherwise treat a missing file as downloaded.
            result.ErrorMessage = "Save failed: " + (error.empty() ? "could not write " + finalPath : error);
            co_return result;
        }
        info.LocalPath = finalPath;
    }
    result.Success = true;
    result.FileSize = response.Data.size();
    result.MediaType = info.FileType;
    result.LocalPath = info.LocalPath;
    result.Data = std::move(response.Data);
    co_return result;
}

std::string NetworkService::LocalStorage::TemporaryPathFor(const std::string& path) {
    return path + ".tmp_" + engine::Guid::NewGuid().ToString("N");
}

engine::Task<void> NetworkService::LocalStorage::WriteWithRetryAsync(std::string path,
                                                                     std::vector<std::uint8_t> data,
                                                                     int maxRetries) {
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
    if (!tempPath.empty()) {
        std::error_code ec;
        fs::remove(tempPath, ec);
    }
    engine::Debug::LogError(fmt::format("[NetworkService] Save file failed: {}", failure));
    co_return false;
}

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

std::shared_ptr<engine::Texture2D> NetworkService::LocalStorage::LoadTextureFromFile(
    const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return nullptr;
    return engine::Texture2D::LoadFromMemory(bytes->data(), bytes->size());
}

}  // namespace game
