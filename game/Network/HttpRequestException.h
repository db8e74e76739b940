// A request that could not reach its server (no connection, refused, reset): the boot screen shows its
// network text for it.
#pragma once

#include <stdexcept>
#include <string>

namespace game {

class HttpRequestException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace game
