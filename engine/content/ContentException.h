// A failure of the content system (an unknown key, a loader missing, a download or catalogue that
// failed), carried as a handle's OperationException.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class ContentException : public std::runtime_error {
  public:
    explicit ContentException(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
