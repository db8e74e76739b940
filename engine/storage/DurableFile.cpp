/*
 * Writes, reads, renames and removes whole files through POSIX calls, with fsync on the file or
 * its folder so that changes reach the device. Descriptors close themselves when Fail throws, and
 * most errors end there with the errno text; a missing file is an ordinary answer for Read and
 * Remove.
 */
#include "engine/storage/DurableFile.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace engine {
namespace {

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, int error) {
    throw DurableFileException(fmt::format("cannot {} {}: {}", what, path.string(),
                                           std::error_code(error, std::generic_category()).message()));
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Returns the result of ::close so that Write can report it. Setting fd_ to -1 keeps the
    // destructor from closing a number that may by then belong to another file.
    int Close() {
        int result = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    // A bare file name has an empty parent, which open would refuse; "." names the same folder.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

void DurableFile::Write(const std::filesystem::path& path, std::string_view bytes) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) Fail("create", path, errno);
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    // write may take fewer bytes than asked: if 4096 of 10000 go out, the next round sends the
    // remaining 5904.
    while (left > 0) {
        ssize_t n = ::write(fd.get(), data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("write", path, errno);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0) Fail("flush", path, errno);
    // Closed by hand because the destructor would drop an error from close.
    if (fd.Close() != 0) Fail("close", path, errno);
}

std::optional<std::string> DurableFile::Read(const std::filesystem::path& path) {
    // O_NONBLOCK keeps open from waiting for a writer when the path is a FIFO; the type check
    // below then refuses it.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail("open", path, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) Fail("inspect", path, errno);
    if (!S_ISREG(info.st_mode)) Fail("read", path, EISDIR);
    std::string text;
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("read", path, errno);
        }
        if (n == 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(n));
    }
    return text;
}

void DurableFile::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) Fail("rename", from, errno);
    // If this throws, the rename has already taken place; the same holds for the removal in
    // Remove.
    SyncFolder(FolderOf(to));
}

bool DurableFile::Remove(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return false;
        Fail("remove", path, errno);
    }
    SyncFolder(FolderOf(path));
    return true;
}

bool DurableFile::Exists(const std::filesystem::path& path) {
    struct stat info {};
    // lstat does not follow links, so a dangling symbolic link counts as existing. Any failure
    // reads as false, not only a missing file.
    return ::lstat(path.c_str(), &info) == 0;
}

void DurableFile::SyncFolder(const std::filesystem::path& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) Fail("open the folder", folder, errno);
    if (::fsync(fd.get()) != 0) Fail("flush the folder", folder, errno);
}

}  // namespace engine
