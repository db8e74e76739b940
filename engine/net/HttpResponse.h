// The outcome of one HTTP exchange. A failure is a value, never an exception: `error` says what
// kind, `statusCode` is 0 whenever no usable response arrived, and `errorMessage` is the text to log.
#pragma once

#include "engine/meta/EnumNames.h"

#include "engine/net/HttpHeaders.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class HttpError {
    None,            // a response arrived with a status below 400
    Protocol,        // a response arrived with a status of 400 or above (its body is kept)
    Network,         // refused, unreachable, DNS, TLS, broken connection
    Timeout,         // the request's time-out passed
    Cancelled,       // the caller's cancellation token fired, or the client shut down
    TooLarge,        // the body went over the size cap
    InvalidRequest,  // a URL or header that cannot be sent (bad scheme, line breaks in a header)
};

ENGINE_ENUM(HttpError, None, Protocol, Network, Timeout, Cancelled, TooLarge, InvalidRequest)

const char* HttpErrorName(HttpError error);

struct HttpResponse {
    int statusCode = 0;
    HttpError error = HttpError::Network;
    std::string errorMessage;
    HttpHeaders headers;
    std::vector<std::uint8_t> body;
    // The URL the body came from, after redirects.
    std::string effectiveUrl;
    // A 3xx answer to a request that does not follow redirects: where it points, resolved.
    std::string redirectUrl;
    // With HttpRequest::bodyFile: the file's size at the end, and whether this answer appended to the
    // bytes already there (a 206 to the range asked for).
    std::uint64_t fileBytes = 0;
    bool resumed = false;

    // True when a response arrived with a status below 400.
    [[nodiscard]] bool Succeeded() const { return error == HttpError::None; }
    [[nodiscard]] std::string Text() const { return std::string(body.begin(), body.end()); }
    [[nodiscard]] std::optional<std::string> Header(std::string_view name) const { return headers.Get(name); }
};

// Bytes received so far; `totalBytes` is known only when the server sent a length.
struct HttpProgress {
    std::uint64_t bytesReceived = 0;
    std::optional<std::uint64_t> totalBytes;
    // Once the final answer's head is in: its status and its validator for a later If-Range (the
    // ETag, else the Last-Modified date; empty when it sent neither).
    int statusCode = 0;
    std::string validator;

    // 0 to 1; 0 while the length is unknown.
    [[nodiscard]] float Fraction() const {
        if (!totalBytes || *totalBytes == 0) return 0.0f;
        double f = static_cast<double>(bytesReceived) / static_cast<double>(*totalBytes);
        return static_cast<float>(f > 1.0 ? 1.0 : f);
    }
};

}  // namespace engine
