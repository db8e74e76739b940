// A unique folder under /tmp for one test, removed with everything in it when the object goes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

class TempDir {
  public:
    // prefix names the folder ("zephrin-<prefix>-XXXXXX") so that a leftover tells who made it.
    explicit TempDir(std::string_view prefix = "test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // path() / name, created as an empty folder when it is missing.
    std::filesystem::path Subdir(std::string_view name) const;
    // path() / name: writes the bytes there (creating parent folders) and returns the path.
    std::filesystem::path WriteFile(std::string_view name, std::string_view content) const;
    // The whole content of path() / name, or empty when it cannot be read.
    std::string ReadFile(std::string_view name) const;

  private:
    std::filesystem::path path_;
};

}  // namespace testing_support
