// One game per data folder: an exclusive lock on "zephrin.lock" in the folder, held while the object
// lives. A second copy of the game on the same folder finds the lock taken and must not go on: two
// copies would each make a player and overwrite each other's saves.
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

    // Another process holds the lock.
    [[nodiscard]] bool IsTaken() const { return taken_; }
    // The lock file could not be opened or locked for another reason (the run goes on unguarded).
    [[nodiscard]] const std::string& problem() const { return problem_; }
    // The process id the holder wrote into the file, when it could be read.
    [[nodiscard]] const std::string& holder() const { return holder_; }

  private:
    int fd_ = -1;
    bool taken_ = false;
    std::string problem_;
    std::string holder_;
};

}  // namespace engine
