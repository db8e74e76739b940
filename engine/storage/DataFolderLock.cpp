#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>
#include <system_error>

namespace engine {

namespace {

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) : path_(folder / kFileName) {
    // The file is never removed: a copy that unlinked it could leave the next two locking different files.
    // O_NONBLOCK keeps a FIFO in its place from stalling the start; it changes nothing for a file.
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        if (error == ELOOP && ::lstat(path_.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            problem_ = "cannot open " + path_.string() + ": it is a symbolic link";
        else if (error == EISDIR)
            problem_ = "cannot open " + path_.string() + ": a folder stands in its place";
        else
            problem_ = "cannot open " + path_.string() + ": " + ErrnoText(error);
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem_ = "cannot lock " + path_.string() + ": it is not a regular file";
        ::close(fd);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        // Who holds it, for the message of the next copy; a full disk may refuse it, which is fine.
        std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, pid.data(), pid.size(), 0);
        return;
    }
    const int error = errno;
    if (error == EWOULDBLOCK) {
        taken_ = true;
        char buffer[32] = {};
        ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
        for (ssize_t i = 0; i < n && std::isdigit(static_cast<unsigned char>(buffer[i])); ++i)
            holder_ += buffer[i];
    } else {
        problem_ = "cannot lock " + path_.string() + ": " + ErrnoText(error);
    }
    ::close(fd);
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace engine
