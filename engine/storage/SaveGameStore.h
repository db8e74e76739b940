// The save-game store: one record per key, each a file named exactly as its key directly in the
// persistent data folder. Writes are atomic and durable; the store keeps no cache and no side files.
// An unusable record can be moved aside untouched, and a key can be protected so that nothing writes
// it again while this store lives (what the game does when it cannot keep a record aside).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A key that is not a bare, safe file name (empty, a path, "." or "..", control characters, ...).
class InvalidSaveKeyException : public std::invalid_argument {
  public:
    explicit InvalidSaveKeyException(const std::string& what) : std::invalid_argument(what) {}
};

// The file system refused a read, write or delete, or the key is protected.
class SaveGameStoreException : public std::runtime_error {
  public:
    explicit SaveGameStoreException(const std::string& what) : std::runtime_error(what) {}
};

// What one key holds, as a read found it.
struct SaveGameRead {
    enum class State {
        Missing,   // nothing under the key
        Text,      // a record: `text` holds its bytes
        NotAFile,  // a folder or another non-file stands under the key
        Failed,    // the file is there but reading it failed (`error` says why)
    };
    State state = State::Missing;
    std::string text;
    std::string error;
};

class SaveGameStore {
  public:
    // Names starting with this are the store's own temporary files. Keys may not start with "..",
    // so no key can ever name one (keys with one leading dot, like ".onboarding-growth-payout", are fine).
    static constexpr std::string_view kTempPrefix = "..savegame-tmp.";

    // Creates the folder when it is missing and removes temporary files a crash left behind.
    explicit SaveGameStore(std::filesystem::path folder);
    ~SaveGameStore();
    SaveGameStore(const SaveGameStore&) = delete;
    SaveGameStore& operator=(const SaveGameStore&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // Unique among the stores of this process: a cache made from one store is stale for another.
    std::uint64_t id() const { return id_; }

    // Every operation throws InvalidSaveKeyException for a key that IsValidKey refuses.
    // Whether the key holds a record (a regular file).
    [[nodiscard]] bool Exists(std::string_view key) const;
    // What the key holds; a failed read is answered, not thrown.
    [[nodiscard]] SaveGameRead Read(std::string_view key) const;
    // The record's bytes, or nothing when the key holds no record; throws when reading fails.
    [[nodiscard]] std::optional<std::string> ReadText(std::string_view key) const;
    // Replaces the record atomically: a crash leaves the old or the new text, never a mix. Throws
    // SaveGameStoreException (logged) when it fails or the key is protected.
    void WriteText(std::string_view key, std::string_view text);
    // Returns whether a record was there. Throws for a protected key.
    bool Delete(std::string_view key);
    // Writes several records (a text) and deletes others (none) as one change as far as a full disk goes:
    // every text is first written to a temporary file and flushed, and only when all of them are there
    // do the renames and deletions run (they need no space). A failure before that changes nothing and
    // throws SaveGameStoreException (logged), as does a protected key before anything is written.
    void WriteAll(const std::vector<std::pair<std::string, std::optional<std::string>>>& records);

    // Renames whatever the key holds (a file or a folder, byte for byte) to "<key>.corrupt-<UTC time>"
    // and answers that key; throws SaveGameStoreException when nothing is there or the rename fails.
    std::string KeepAside(std::string_view key);
    // From now on this store refuses to write or delete the key.
    void Protect(std::string_view key);
    [[nodiscard]] bool IsProtected(std::string_view key) const;

    // For tests of the failure paths: errno values that every later read, write or keep-aside fails
    // with (0: that operation works), as a full disk or a failing device would.
    struct Faults {
        int read = 0;
        int write = 0;
        int keepAside = 0;
    };
    void InjectFaults(Faults faults) { faults_ = faults; }
    // For tests that stop a process between two writes: called with the key after each record the
    // store has written or deleted (durably), before the call returns.
    void ObserveWritesForTests(std::function<void(std::string_view key)> observer) {
        writeObserver_ = std::move(observer);
    }

    // Empty when the key is acceptable, otherwise why it is not.
    [[nodiscard]] static std::string KeyProblem(std::string_view key);
    [[nodiscard]] static bool IsValidKey(std::string_view key) { return KeyProblem(key).empty(); }

  private:
    std::filesystem::path PathOf(std::string_view key) const;
    void RefuseProtected(std::string_view key, const char* operation) const;
    void RemoveLeftoverTemporaries();
    void SyncFolder();

    std::filesystem::path folder_;
    std::uint64_t id_;
    int folderFd_ = -1;  // kept open: every write flushes the folder entry through it
    std::set<std::string, std::less<>> protected_;
    Faults faults_;
    std::function<void(std::string_view)> writeObserver_;
};

}  // namespace engine
