// The key-value preferences store: ints, floats and texts in one SQLite database (WAL). Every write
// is its own transaction; Save makes every earlier write durable. A broken database is moved aside.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Preferences {
  public:
    // Opens (or creates) the database file. A file that cannot be opened or is corrupt is renamed to
    // "<file>.corrupt-<UTC time>" with an error line and a fresh database takes its place; when even
    // that fails the store lives in memory for this run.
    explicit Preferences(std::filesystem::path databaseFile);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // A value stored under another type reads as the default, as does a missing key.
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0);
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f);
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {});
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    [[nodiscard]] bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every write before this call survives a power cut once it returns.
    void Save();

    const std::filesystem::path& path() const { return path_; }
    // False when the database could not be opened at all and values live in memory only.
    bool IsPersistent() const { return persistent_; }

  private:
    enum class Kind { Int = 1, Float = 2, String = 3 };
    struct Statements;

    void Open();
    bool TryOpen(const std::string& target, std::string& error);
    void Close();
    void MoveAside(const std::string& reason);
    // Runs fn; on a corrupt database moves it aside, reopens and tries once more.
    template <class Fn>
    auto Guarded(const char* what, Fn&& fn) -> decltype(fn());
    // Runs statement(s) inside one transaction, rolled back when a step fails; failures are logged.
    template <class Fn>
    void Transact(const char* what, Fn&& body);
    // Inserts or replaces one value; bindValue binds parameter 3 of the statement.
    template <class Bind>
    void Upsert(std::string_view key, Kind kind, Bind&& bindValue);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    Statements* statements_ = nullptr;
    bool persistent_ = false;
    std::recursive_mutex mutex_;
};

}  // namespace engine
