// A video that cannot be opened or decoded: the message says which and why.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class VideoException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
