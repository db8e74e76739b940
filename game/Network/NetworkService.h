// The game's static HTTP client: JSON text requests that set the server clock from the "Date" header,
// byte and media downloads with retries, and a small file store that writes where its callers point.
#pragma once

#include "game/Core/Utils.h"
#include "game/Network/MediaDownloadQueue.h"
#include "game/Network/NetworkResponse.h"
#include "game/Network/QvbResourceType.h"

#include "engine/async/Task.h"
#include "engine/meta/EnumNames.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {
class HttpClient;
class Texture2D;
}  // namespace engine

namespace game {

enum class RequestMethod {
    GET = 0,
    POST = 1,
    PUT = 2,
    DELETE = 3,
};
ENGINE_ENUM(RequestMethod, GET, POST, PUT, DELETE)

const char* RequestMethodName(RequestMethod method);

enum class DownloadStatus {
    Preparing = 0,
    Downloading = 1,
    Completed = 2,
    Failed = 3,
    Retrying = 4,
};

struct DownloadProgress {
    float Progress = 0.0f;
    std::uint64_t BytesReceived = 0;
    DownloadStatus Status = DownloadStatus::Preparing;
    int RetryCount = 0;
};

// The caller's progress sink; reports arrive on the main thread, at most once per frame.
using DownloadProgressSink = std::function<void(const DownloadProgress&)>;

struct MediaInfo {
    QvbResourceType FileType = QvbResourceType::Unknown;
    std::optional<std::string> Extension;  // "png" or "mp4", without a dot
    std::optional<std::string> LocalPath;
    std::uint64_t FileSize = 0;
};

struct MediaDownloadResult {
    bool Success = false;
    std::optional<std::vector<std::uint8_t>> Data;
    QvbResourceType MediaType = QvbResourceType::None;
    std::optional<std::string> LocalPath;
    std::uint64_t FileSize = 0;
    std::optional<std::string> ErrorMessage;
};

class NetworkService {
  public:
    NetworkService() = delete;

    struct Config {
        // Scheme and host of the configuration service, no trailing slash; a setting.
        static inline std::string ServerBaseUrl = "http://127.0.0.1:8640";
        static constexpr int DefaultTimeout = 30;
        static constexpr int MaxRetryAttempts = 3;
        // The largest download: DownloadBinaryData holds its body in memory, DownloadMediaFile
        // streams to disk; the cap keeps a runaway answer from taking the memory or the disk.
        static inline std::size_t MaxDownloadBytes = 512u * 1024u * 1024u;
        // A media download with no byte for this long (real time) gives up; it has no limit on its
        // total time, so a large video on a slow network still arrives. A setting.
        static inline double MediaStallSeconds = 20.0;
        static constexpr int MaxRedirects = 5;
    };

    struct EndpointUrls {
        static constexpr std::string_view ResourceV3SyncEndpoint = "/m/v3/ul";
    };

    // `payload` (may be null) is sent as the JSON body with POST and PUT only. `customHeaders` holds
    // name, value, name, value...; an odd count is ignored whole.
    template <class P = std::nullptr_t>
    [[nodiscard]] static engine::Task<NetworkResponse<std::string>> SendJsonRequest(
        std::string endpoint, const P* payload, RequestMethod method,
        std::optional<std::vector<std::string>> customHeaders = std::nullopt) {
        std::optional<std::string> body;
        if constexpr (!std::is_same_v<P, std::nullptr_t>) {
            if (payload != nullptr) body = Utils::ToJson(*payload);
        }
        return SendSerialized(std::move(endpoint), std::move(body), method, std::move(customHeaders));
    }

    [[nodiscard]] static engine::Task<NetworkResponse<std::string>> SendJsonGetRequest(
        std::string endpoint, std::optional<std::vector<std::string>> customHeaders = std::nullopt);

    // Up to three attempts 1 s and then 2 s apart (game time); a 4xx answer ends at once.
    [[nodiscard]] static engine::Task<NetworkResponse<std::vector<std::uint8_t>>> DownloadBinaryData(
        std::string url, DownloadProgressSink progress, int timeoutSeconds);

    // Downloads a picture or a video into `localSavePath`, its extension set by what the bytes are
    // (".png" a picture, ".mp4" a video). The body streams to "<path>.part", which a cut transfer, a
    // stall or a restart resumes by byte range (the validator kept in "<path>.part.json"); every
    // redirect is checked against MediaUrlPolicy before it is followed; the bytes must check out as
    // a whole picture or video (MediaContentCheck) before the file takes its name. Through the
    // download queue; one download per path at a time (a second caller shares the first one's result).
    // The result holds no bytes.
    [[nodiscard]] static engine::Task<MediaDownloadResult> DownloadMediaFile(
        std::string url, std::string localSavePath, DownloadProgressSink progress,
        MediaDownloadQueue::Priority priority = MediaDownloadQueue::Priority::Background);
    // "<path>.part" and its "<path>.part.json".
    [[nodiscard]] static std::string PartialPathFor(const std::string& path) { return path + ".part"; }

    class LocalStorage {
      public:
        LocalStorage() = delete;

        // Writes a temporary file beside the target and renames it over the target, so the target
        // holds the old or the new bytes, never a torn file. False (logged) when it could not.
        [[nodiscard]] static engine::Task<bool> SaveBinaryData(std::string path,
                                                               std::vector<std::uint8_t> data);
        // None for no path or no file (silently) and for a read error (logged).
        [[nodiscard]] static std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path);
        // None when the file is missing or does not decode.
        [[nodiscard]] static std::shared_ptr<engine::Texture2D> LoadTextureFromFile(const std::string& path);

        // Steps of SaveBinaryData; the waits between tries run on game time.
        [[nodiscard]] static engine::Task<void> WriteWithRetryAsync(std::string path,
                                                                    std::vector<std::uint8_t> data,
                                                                    int maxRetries);
        [[nodiscard]] static engine::Task<void> AtomicFileReplace(std::string source,
                                                                  std::string destination);
        // path + ".tmp_" + 32 hex digits.
        [[nodiscard]] static std::string TemporaryPathFor(const std::string& path);
    };

    // Steps, public for the tests and for the media clients that build on them.
    [[nodiscard]] static std::string BuildFullUrl(std::string_view endpoint);
    static void ConfigureDefaultRequest(engine::HttpRequest& request, int timeout);
    [[nodiscard]] static engine::HttpRequest CreateWebRequest(
        const std::string& url, RequestMethod method, const std::optional<std::vector<std::string>>& headers);
    // `url`: where the request went (the answer's own address after redirects is preferred).
    [[nodiscard]] static NetworkResponse<std::string> ProcessTextResponse(
        const engine::HttpResponse& response, std::string_view url = {});
    // Whose "Date" sets the server clock: the configuration service's alone, the base address's scheme,
    // host and port, over https or on this machine. Other hosts (the meta file's, the configuration
    // files') cannot move the dates that unlocks, purchases and sign-in rest on.
    [[nodiscard]] static bool IsServerClockSource(std::string_view fullUrl);
    // How far a server date may lie from the device's clock, either way.
    static constexpr double MaxServerClockSkewHours = 48.0;
    // Why a server date is refused (out of 2020 to 2099, or too far from the device clock); empty when
    // it is taken.
    [[nodiscard]] static std::string ServerDateProblem(engine::DateTime utc);
    [[nodiscard]] static bool IsClientError(int statusCode) { return statusCode >= 400 && statusCode <= 499; }
    [[nodiscard]] static QvbResourceType DetectContentType(const engine::HttpResponse& response);
    [[nodiscard]] static MediaInfo AnalyzeMediaContent(const std::vector<std::uint8_t>& data,
                                                       std::string_view sourceUrl);
    [[nodiscard]] static std::string AdjustFileExtension(const std::string& path, QvbResourceType mediaType);

    // The transport every request goes through, made on first use. Tests drop it before their server
    // stops, so that no kept-alive connection outlives the server.
    static engine::HttpClient& Transport();
    static void ResetTransport();

  private:
    static engine::Task<MediaDownloadResult> StreamMediaFile(std::string url, std::string localSavePath,
                                                             DownloadProgressSink progress);
    static engine::Task<NetworkResponse<std::string>> SendSerialized(
        std::string endpoint, std::optional<std::string> body, RequestMethod method,
        std::optional<std::vector<std::string>> customHeaders);
};

}  // namespace game
