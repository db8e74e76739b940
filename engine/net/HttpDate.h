// HTTP dates ("Sun, 06 Nov 1994 08:49:37 GMT"), the form of the "Date" header that the game takes
// as its server clock.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class HttpDate {
  public:
    // The instant of an HTTP date in any of the three forms HTTP allows (IMF-fixdate, RFC 850,
    // asctime); none for empty or unreadable text.
    [[nodiscard]] static std::optional<std::chrono::sys_seconds> Parse(std::string_view text);
    // IMF-fixdate, always in GMT.
    static std::string Format(std::chrono::sys_seconds time);
    static std::string Now();
};

}  // namespace engine
