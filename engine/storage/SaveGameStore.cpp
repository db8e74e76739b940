/*
 * Stores each record as a file in one folder, named by its key, and replaces it so that a crash
 * leaves the old text or the new. PathOf checks a key before it becomes a path. A write goes to a
 * temporary file, which is flushed and renamed over the record; then the folder is flushed, and
 * this order is what makes the change durable. Most failures are logged and thrown through Fail,
 * but a failed folder flush only warns. Temporaries left by an interrupted run are cleared during
 * construction.
 */
#include "engine/storage/SaveGameStore.h"

#include "engine/log/Debug.h"
#include "engine/storage/UtcStamp.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace engine {
namespace {

constexpr std::size_t kMaxKeyBytes = 255;  // NAME_MAX of the common Linux file systems

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

[[noreturn]] void Fail(const std::string& message) {
    Debug::LogError("[SaveGameStore] " + message);
    throw SaveGameStoreException(message);
}

// Generator value 255 in process 42 gives "00000000000000ff.42". Should two names still meet,
// O_EXCL makes the second create fail instead of sharing the file.
std::string RandomSuffix() {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    return fmt::format("{:016x}.{}", generator(), ::getpid());
}

// Closes the descriptor on every path out of a function.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Lets a writer see the error of close, which the destructor drops. fd_ becomes -1 even on
    // failure, so the number is not closed again after the system has handed it to another open.
    int Close() {
        int result = 0;
        if (fd_ >= 0) result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

std::atomic<std::uint64_t> g_nextStoreId{1};

}  // namespace

SaveGameStore::SaveGameStore(std::filesystem::path folder)
    : folder_(std::move(folder)), id_(g_nextStoreId.fetch_add(1)) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) Fail(fmt::format("cannot create the folder {}: {}", folder_.string(), ec.message()));
    // A failure here does not stop construction; SyncFolder tries to open the folder again.
    folderFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    RemoveLeftoverTemporaries();
}

SaveGameStore::~SaveGameStore() {
    if (folderFd_ >= 0) ::close(folderFd_);
}

// Returns the reason a key is unusable, or an empty string. 255 bytes pass and 256 do not. Without
// separators or a leading "..", a key can only name an entry directly inside the folder.
std::string SaveGameStore::KeyProblem(std::string_view key) {
    if (key.empty()) return "the key is empty";
    if (key.size() > kMaxKeyBytes) return fmt::format("the key is longer than {} bytes", kMaxKeyBytes);
    if (key == "." || key == "..") return "the key names a folder";
    if (key.starts_with("..")) return "the key starts with \"..\"";
    for (char c : key) {
        // Where char is signed, the UTF-8 byte 0xC3 is negative and would pass for a control
        // character; as unsigned it is 195 and is accepted.
        auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\') return "the key contains a path separator";
        if (byte < 0x20 || byte == 0x7f) return "the key contains a control character";
    }
    return {};
}

std::filesystem::path SaveGameStore::PathOf(std::string_view key) const {
    std::string problem = KeyProblem(key);
    if (!problem.empty()) {
        // The key may hold control characters: print it escaped, never raw.
        std::string shown;
        for (char c : key.substr(0, 64)) {
            auto byte = static_cast<unsigned char>(c);
            shown += (byte < 0x20 || byte == 0x7f) ? fmt::format("\\x{:02x}", byte) : std::string(1, c);
        }
        std::string message = fmt::format("refused the save key \"{}\": {}", shown, problem);
        Debug::LogError("[SaveGameStore] " + message);
        throw InvalidSaveKeyException(message);
    }
    // The key holds no slash by now, so it cannot be an absolute path, which would replace folder_
    // in this join.
    return folder_ / std::string(key);
}

void SaveGameStore::RefuseProtected(std::string_view key, const char* operation) const {
    if (protected_.find(key) == protected_.end()) return;
    Fail(fmt::format("did not {} \"{}\": the key is protected for this run", operation, std::string(key)));
}

// Follows links and accepts only regular files. A stat error also gives false, so false does not
// prove that the name is free.
bool SaveGameStore::Exists(std::string_view key) const {
    auto path = PathOf(key);
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// File errors come back in state and error instead of being thrown; a refused key does throw. Text
// read before a failure is cleared, so no partial record is returned.
SaveGameRead SaveGameStore::Read(std::string_view key) const {
    auto path = PathOf(key);
    SaveGameRead result;
    auto failed = [&](const char* what, int error) {
        result.state = SaveGameRead::State::Failed;
        result.text.clear();
        result.error = fmt::format("cannot {} {}: {}", what, path.string(), ErrnoText(error));
        return result;
    };
    // Non-blocking, so that a FIFO under the key cannot stall the game; it has no effect on files.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        int error = errno;
        if (error == ENOENT) return result;
        return failed("open", error);
    }
    struct stat info {};
    // Asks the descriptor, not the path, so the answer concerns the very file read below even if
    // the name is replaced meanwhile. A folder can be opened for reading, so it is caught here.
    if (::fstat(fd.get(), &info) != 0) return failed("inspect", errno);
    if (!S_ISREG(info.st_mode)) {
        result.state = SaveGameRead::State::NotAFile;
        result.error = S_ISDIR(info.st_mode) ? "a folder stands in its place" : "it is not a regular file";
        return result;
    }
    if (faults_.read != 0) return failed("read", faults_.read);
    result.state = SaveGameRead::State::Text;
    // The size only guides the allocation. The loop ends when read returns 0, so a file that has
    // grown since is still read to its end.
    if (info.st_size > 0) result.text.reserve(static_cast<std::size_t>(info.st_size));
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed("read", errno);
        }
        if (n == 0) break;
        result.text.append(buffer.data(), static_cast<std::size_t>(n));
    }
    return result;
}

// A missing record and a folder in its place both give nullopt. A read error throws, so an
// unreadable record is not taken for an absent one.
std::optional<std::string> SaveGameStore::ReadText(std::string_view key) const {
    SaveGameRead read = Read(key);
    switch (read.state) {
        case SaveGameRead::State::Text:
            return std::move(read.text);
        case SaveGameRead::State::Failed:
            Fail(read.error);
        case SaveGameRead::State::Missing:
        case SaveGameRead::State::NotAFile:
            break;
    }
    return std::nullopt;
}

void SaveGameStore::WriteText(std::string_view key, std::string_view text) {
    auto target = PathOf(key);
    RefuseProtected(key, "write");
    // Placed in the same folder because rename replaces a file in one step only within one file
    // system.
    auto temp = folder_ / (std::string(kTempPrefix) + RandomSuffix());
    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        Fail(fmt::format("cannot write \"{}\" (create {}): {}", std::string(key), temp.string(),
                         ErrnoText(errno)));
    }

    // Does not return, because Fail throws. The error arrives as an argument, so the close and
    // unlink here cannot change it.
    auto abandon = [&](const std::string& what, int error) {
        fd.Close();
        ::unlink(temp.c_str());
        Fail(fmt::format("cannot write \"{}\" ({}): {}", std::string(key), what, ErrnoText(error)));
    };
    if (faults_.write != 0) abandon("write", faults_.write);
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd.get(), data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon("write", errno);
        }
        // write may accept only a part: if it takes 4 of 10 bytes, the loop goes on with the other
        // 6.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // The bytes must be on the device before the rename makes them the record.
    if (::fsync(fd.get()) != 0) abandon("fsync", errno);
    if (fd.Close() != 0) abandon("close", errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        Fail(fmt::format("cannot write \"{}\" (rename): {}", std::string(key), ErrnoText(error)));
    }
    SyncFolder();
    if (writeObserver_) writeObserver_(key);
}

// A record without text is a deletion. Every key is checked before anything is written, so one bad
// key stops the batch. Records are applied in order, so the later of two entries for one key wins.
void SaveGameStore::WriteAll(const std::vector<std::pair<std::string, std::optional<std::string>>>& records) {
    for (const auto& [key, text] : records) {
        (void)PathOf(key);
        RefuseProtected(key, text ? "write" : "delete");
    }
    // 1. Every new text on the device under a temporary name; any failure removes them all.
    std::vector<std::filesystem::path> temps(records.size());
    auto abandon = [&](const std::string& key, const std::string& what, int error) {
        for (const auto& temp : temps)
            if (!temp.empty()) ::unlink(temp.c_str());
        Fail(fmt::format("cannot write \"{}\" ({}): {}; none of the {} records was changed", key, what,
                         ErrnoText(error), records.size()));
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& [key, text] = records[i];
        if (!text) continue;
        const auto temp = folder_ / (std::string(kTempPrefix) + RandomSuffix());
        FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (fd.get() < 0) abandon(key, "create " + temp.string(), errno);
        // Noted only after the exclusive create succeeded, so the cleanup cannot unlink a file
        // this call did not make.
        temps[i] = temp;
        if (faults_.write != 0) {
            fd.Close();
            abandon(key, "write", faults_.write);
        }
        const char* data = text->data();
        std::size_t left = text->size();
        while (left > 0) {
            ssize_t n = ::write(fd.get(), data, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                const int error = errno;
                fd.Close();
                abandon(key, "write", error);
            }
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        if (::fsync(fd.get()) != 0) {
            const int error = errno;
            fd.Close();
            abandon(key, "fsync", error);
        }
        if (fd.Close() != 0) abandon(key, "close", errno);
    }
    SyncFolder();
    // 2. The renames and deletions, each durable before the next.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& [key, text] = records[i];
        const auto target = PathOf(key);
        if (text) {
            // From here the batch can end half applied: if record 1 of records 0 to 2 fails,
            // record 0 stays changed, while 1 and 2 keep their old content and lose their
            // temporaries.
            if (::rename(temps[i].c_str(), target.c_str()) != 0) {
                const int error = errno;
                for (std::size_t j = i; j < records.size(); ++j)
                    if (!temps[j].empty()) ::unlink(temps[j].c_str());
                Fail(fmt::format("cannot write \"{}\" (rename): {}", key, ErrnoText(error)));
            }
            temps[i].clear();
        } else {
            struct stat info {};
            // lstat looks at a link itself, so the link is deleted and not its target. When
            // nothing or a folder is there, the flush and the observer are skipped too.
            if (::lstat(target.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
            if (::unlink(target.c_str()) != 0 && errno != ENOENT) {
                const int error = errno;
                for (std::size_t j = i; j < records.size(); ++j)
                    if (!temps[j].empty()) ::unlink(temps[j].c_str());
                Fail(fmt::format("cannot delete {}: {}", target.string(), ErrnoText(error)));
            }
        }
        SyncFolder();
        if (writeObserver_) writeObserver_(key);
    }
}

// True only when this call removed the entry; a missing one or a folder gives false.
bool SaveGameStore::Delete(std::string_view key) {
    auto path = PathOf(key);
    RefuseProtected(key, "delete");
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    if (S_ISDIR(info.st_mode)) return false;
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return false;
        Fail(fmt::format("cannot delete {}: {}", path.string(), ErrnoText(errno)));
    }
    SyncFolder();
    if (writeObserver_) writeObserver_(key);
    return true;
}

// Returns the new name relative to the folder. Taken names are passed over in the order base,
// base-2, base-3.
std::string SaveGameStore::KeepAside(std::string_view key) {
    auto path = PathOf(key);
    RefuseProtected(key, "keep aside");
    const std::string base = std::string(key) + ".corrupt-" + UtcStamp();
    std::string aside = base;
    struct stat info {};
    for (int n = 2; ::lstat((folder_ / aside).c_str(), &info) == 0; ++n)
        aside = fmt::format("{}-{}", base, n);
    // The longer name must be a valid key too. A key of 250 bytes plus the 9 of ".corrupt-" makes
    // 259 before the stamp, above the limit of 255, so this throws and the record stays in place.
    std::string problem = KeyProblem(aside);
    if (!problem.empty()) Fail(fmt::format("cannot keep \"{}\" aside: {}", std::string(key), problem));
    if (faults_.keepAside != 0)
        Fail(fmt::format("cannot keep \"{}\" aside: {}", std::string(key), ErrnoText(faults_.keepAside)));
    // A rename moves a file or a folder whole, without copying or changing a byte.
    if (::rename(path.c_str(), (folder_ / aside).c_str()) != 0)
        Fail(fmt::format("cannot keep \"{}\" aside: {}", std::string(key), ErrnoText(errno)));
    SyncFolder();
    return aside;
}

// Reading stays possible, while WriteText, WriteAll, Delete and KeepAside throw for the key from
// now on.
void SaveGameStore::Protect(std::string_view key) {
    (void)PathOf(key);
    protected_.emplace(key);
}

bool SaveGameStore::IsProtected(std::string_view key) const {
    return protected_.find(key) != protected_.end();
}

// A write cut off before its rename leaves a temporary behind while the record keeps its old text.
// Listing errors only warn, so construction goes on.
void SaveGameStore::RemoveLeftoverTemporaries() {
    std::error_code ec;
    int removed = 0;
    for (auto it = std::filesystem::directory_iterator(folder_, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.starts_with(kTempPrefix)) continue;
        std::error_code removeError;
        // removeError is separate from ec, so one file that cannot be removed does not end the
        // loop.
        if (it->is_regular_file(removeError) && std::filesystem::remove(it->path(), removeError)) ++removed;
    }
    if (ec)
        Debug::LogWarning(fmt::format("[SaveGameStore] cannot list {}: {}", folder_.string(), ec.message()));
    if (removed > 0) {
        Debug::LogWarning(
            fmt::format("[SaveGameStore] removed {} unfinished write(s) left by an earlier run", removed));
        SyncFolder();
    }
}

// Only warns on failure, because the rename or unlink has already happened and an exception would
// report it as not done. folderFd_ stays open between calls.
void SaveGameStore::SyncFolder() {
    // The rename or unlink is durable only once the folder entry itself reaches the device.
    if (folderFd_ < 0) folderFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0 || ::fsync(folderFd_) != 0) {
        Debug::LogWarning(fmt::format("[SaveGameStore] cannot flush the folder {}: {}", folder_.string(),
                                      ErrnoText(errno)));
    }
}

}  // namespace engine
