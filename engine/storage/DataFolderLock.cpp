#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>
#include <system_error>

namespace engine {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    // The file is never removed: a copy that unlinked it could leave the next two locking different files.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        problem_ =
            "cannot open " + file.string() + ": " + std::error_code(errno, std::generic_category()).message();
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        // Who holds it, for the message of the next copy; a full disk may refuse it, which is fine.
        std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, pid.data(), pid.size(), 0);
        return;
    }
    int error = errno;
    if (error == EWOULDBLOCK) {
        taken_ = true;
        char buffer[32] = {};
        ssize_t n = ::pread(fd_, buffer, sizeof buffer - 1, 0);
        for (ssize_t i = 0; i < n && std::isdigit(static_cast<unsigned char>(buffer[i])); ++i)
            holder_ += buffer[i];
    } else {
        problem_ =
            "cannot lock " + file.string() + ": " + std::error_code(error, std::generic_category()).message();
    }
    ::close(fd_);
    fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace engine
