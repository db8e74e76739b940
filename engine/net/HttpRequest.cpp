/*
 * Builds a request in two steps: Get or Post starts it with a method and URL, then a body setter
 * fills it. The setters never touch the method, and they add a Content-Type only when none is
 * there, so a type the caller set earlier stays.
 */
#include "engine/net/HttpRequest.h"

#include <nlohmann/json.hpp>

namespace engine {

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    // The method keeps its member default, "GET".
    return request;
}

HttpRequest HttpRequest::Post(std::string url) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    return request;
}

void HttpRequest::SetJsonBody(const nlohmann::json& value) {
    // Invalid UTF-8 in a string is replaced rather than thrown: a request body is never worth a crash.
    body = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!headers.Contains("Content-Type")) headers.Set("Content-Type", "application/json");
}

void HttpRequest::SetTextBody(std::string text, std::string_view contentType) {
    body = std::move(text);
    if (!headers.Contains("Content-Type")) headers.Set("Content-Type", std::string(contentType));
}

void HttpRequest::SetBytesBody(std::span<const std::uint8_t> bytes, std::string_view contentType) {
    // Copies by explicit length, so zero bytes survive and the span need only live for this call.
    body.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!headers.Contains("Content-Type")) headers.Set("Content-Type", std::string(contentType));
}

}  // namespace engine
