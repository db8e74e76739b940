// One game per data folder: an exclusive lock on "zephrin.lock" in the folder, held while the object
// lives. A second copy of the game on the same folder finds the lock taken and must not go on: two
// copies would each make a player and overwrite each other's saves. The lock file is opened without
// following a symbolic link and must be a regular file: a link would have the game write into a file
// outside its folder, and a folder in its place cannot be locked at all.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
  public:
    static constexpr const char* kFileName = "zephrin.lock";

    // Tries once, without waiting.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // This object holds the lock. When it does not, the game must not touch the folder.
    [[nodiscard]] bool IsHeld() const { return fd_ >= 0; }
    // Another process holds the lock.
    [[nodiscard]] bool IsTaken() const { return taken_; }
    // Why the lock could not be taken when nobody else holds it (not a file, a link, no folder, ...).
    [[nodiscard]] const std::string& problem() const { return problem_; }
    // The process id the holder wrote into the file, when it could be read.
    [[nodiscard]] const std::string& holder() const { return holder_; }
    // The lock file.
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool taken_ = false;
    std::string problem_;
    std::string holder_;
};

}  // namespace engine
