// The mapping's error: malformed JSON text, or a value that cannot be read as the declared member,
// with the member path where it happened ("Items[2].Count").
#pragma once

#include <stdexcept>
#include <string>

namespace engine::json {

class JsonException : public std::runtime_error {
  public:
    JsonException(std::string path, std::string problem)
        : std::runtime_error(path.empty() ? problem : problem + " (at " + path + ")"),
          path_(std::move(path)),
          problem_(std::move(problem)) {}

    // Empty for the document itself.
    const std::string& path() const { return path_; }
    const std::string& problem() const { return problem_; }

  private:
    std::string path_;
    std::string problem_;
};

}  // namespace engine::json
