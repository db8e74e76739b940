// One HTTP request as the game builds it: method, URL, header fields, a raw body and a time-out.
// The client copies it when the request starts, so the caller may reuse or drop it at once.
#pragma once

#include "engine/net/HttpHeaders.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    // Raw bytes sent as they are; empty means no body.
    std::string body;
    // Whole exchange, connection included; 0 or less means the client's default.
    double timeoutSeconds = 0.0;
    // Overrides the client's response body cap for this request (downloads of large media). With
    // `bodyFile` it caps the whole file, resumed part included.
    std::optional<std::size_t> maxBodyBytes;
    // When set, a 2xx body goes to this file instead of memory, so a download holds a few kilobytes
    // whatever its size. A file already there with bytes in it is resumed: the request asks for the
    // rest ("Range: bytes=N-", with `ifRange` as the If-Range validator when given); a 206 that starts
    // at N is appended, a 200 (the server ignored the range, or the validator no longer matched)
    // rewrites the file from its start. The file is left as it stands when the transfer fails.
    std::string bodyFile;
    std::string ifRange;
    // False: a 3xx answer ends the request, its resolved Location in HttpResponse::redirectUrl, so the
    // caller can check every hop before it follows.
    bool followRedirects = true;

    static HttpRequest Get(std::string url);
    static HttpRequest Post(std::string url);

    // Compact JSON text, with "Content-Type: application/json" unless a Content-Type is set.
    void SetJsonBody(const nlohmann::json& value);
    void SetTextBody(std::string text, std::string_view contentType = "text/plain; charset=utf-8");
    void SetBytesBody(std::span<const std::uint8_t> bytes,
                      std::string_view contentType = "application/octet-stream");
};

}  // namespace engine
