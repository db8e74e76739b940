// The save-game store: one record per key, each a file named exactly as its key directly in the
// persistent data folder. Writes are atomic and durable; the store keeps no cache and no side files.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A key that is not a bare, safe file name (empty, a path, "." or "..", control characters, ...).
class InvalidSaveKeyException : public std::invalid_argument {
  public:
    explicit InvalidSaveKeyException(const std::string& what) : std::invalid_argument(what) {}
};

// The file system refused a read, write or delete.
class SaveGameStoreException : public std::runtime_error {
  public:
    explicit SaveGameStoreException(const std::string& what) : std::runtime_error(what) {}
};

class SaveGameStore {
  public:
    // Names starting with this are the store's own temporary files. Keys may not start with "..",
    // so no key can ever name one (keys with one leading dot, like ".onboarding-growth-payout", are fine).
    static constexpr std::string_view kTempPrefix = "..savegame-tmp.";

    // Creates the folder when it is missing and removes temporary files a crash left behind.
    explicit SaveGameStore(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }

    // Every operation throws InvalidSaveKeyException for a key that IsValidKey refuses.
    [[nodiscard]] bool Exists(std::string_view key) const;
    // The record's bytes, or nothing when the key holds no record.
    [[nodiscard]] std::optional<std::string> ReadText(std::string_view key) const;
    // Replaces the record atomically: a crash leaves the old or the new text, never a mix.
    void WriteText(std::string_view key, std::string_view text);
    // Returns whether a record was there.
    bool Delete(std::string_view key);

    // Empty when the key is acceptable, otherwise why it is not.
    [[nodiscard]] static std::string KeyProblem(std::string_view key);
    [[nodiscard]] static bool IsValidKey(std::string_view key) { return KeyProblem(key).empty(); }

  private:
    std::filesystem::path PathOf(std::string_view key) const;
    void RemoveLeftoverTemporaries();
    void SyncFolder() const;

    std::filesystem::path folder_;
};

}  // namespace engine
