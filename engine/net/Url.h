// The parts of a URL the transport's callers check before they fetch: the scheme and host of
// "scheme://[user@]host[:port]/...", and whether a host is this machine.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Url {
  public:
    // ASCII lower case (schemes and host names compare without case).
    static std::string Lower(std::string_view text);
    // The scheme and host, lower case; empty parts when absent. An IPv6 host comes without its
    // brackets; an unclosed bracket is no host.
    static std::pair<std::string, std::string> SchemeAndHost(std::string_view url);
    // "localhost", "::1" or a dotted IPv4 address in 127.0.0.0/8 ("127.0.0.1.example.com" is not).
    static bool IsLoopbackHost(const std::string& host);
};

}  // namespace engine
