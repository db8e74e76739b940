/*
 * Splits a URL by plain text search into a lower-case scheme and host, and tests whether a host is
 * this machine. IsLoopbackHost compares exactly, so it expects the form SchemeAndHost returns:
 * lower case, without brackets or port.
 */
#include "engine/net/Url.h"

#include <cctype>

namespace engine {

std::string Url::Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::pair<std::string, std::string> Url::SchemeAndHost(std::string_view url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) return {};
    std::string_view rest = url.substr(colon + 3);
    // Cutting at the path, query or fragment comes first, so an '@' or ':' further on is not taken
    // for part of the host. For example, "me@Host:80/a:b" becomes "me@Host:80", then "Host:80",
    // then "Host".
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    // Brackets are handled before the port because an IPv6 address has colons of its own:
    // "[::1]:80" gives "::1".
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t close = rest.find(']');
        rest = close == std::string_view::npos ? std::string_view() : rest.substr(1, close - 1);
    } else if (const std::size_t port = rest.find(':'); port != std::string_view::npos) {
        rest = rest.substr(0, port);
    }
    return {Lower(url.substr(0, colon)), Lower(rest)};
}

bool Url::IsLoopbackHost(const std::string& host) {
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

}  // namespace engine
