// The error of the crypto module: a bad key or IV, bad padding, malformed Base64, a failing library call.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// Raw bytes as the crypto functions take and give them.
using Bytes = std::vector<std::uint8_t>;

class CryptoException : public std::runtime_error {
  public:
    explicit CryptoException(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
