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
    // Overrides the client's response body cap for this request (downloads of large media).
    std::optional<std::size_t> maxBodyBytes;

    static HttpRequest Get(std::string url);
    static HttpRequest Post(std::string url);

    // Compact JSON text, with "Content-Type: application/json" unless a Content-Type is set.
    void SetJsonBody(const nlohmann::json& value);
    void SetTextBody(std::string text, std::string_view contentType = "text/plain; charset=utf-8");
    void SetBytesBody(std::span<const std::uint8_t> bytes,
                      std::string_view contentType = "application/octet-stream");
};

}  // namespace engine
