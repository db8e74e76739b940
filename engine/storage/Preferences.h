// The key-value preferences store: ints, floats and texts in one SQLite database (WAL). Every write
// is its own transaction; Save makes every earlier write durable. Only a database SQLite reports as
// corrupt is moved aside; when the file cannot be used for another reason (a full disk, an I/O error,
// a folder in its place) it stays as it is and the run goes on with an in-memory copy of its values.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Preferences {
  public:
    // Opens (or creates) the database file. A corrupt file is renamed to "<file>.corrupt-<UTC time>"
    // with an error line and a fresh database takes its place. A file that cannot be opened or written
    // for any other reason is left untouched and its values are copied into memory for this run (with
    // an error line); so is the database when a later write fails that way. A locked database is
    // waited for.
    explicit Preferences(std::filesystem::path databaseFile);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // A value stored under another type reads as the default, as does a missing key.
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0);
    // The same integers as GetInt and SetInt, in 64 bits (a value SetInt wrote reads back here too).
    [[nodiscard]] std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue = 0);
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f);
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {});
    void SetInt(std::string_view key, int value);
    void SetInt64(std::string_view key, std::int64_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    [[nodiscard]] bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every write before this call survives a power cut once it returns.
    void Save();

    const std::filesystem::path& path() const { return path_; }
    // False when values live in memory only for this run.
    bool IsPersistent() const { return persistent_; }

  private:
    enum class Kind { Int = 1, Float = 2, String = 3 };
    struct Statements;

    void Open();
    // Opens target with the table and statements in place; seed, when given, is copied in first.
    bool TryOpen(const std::string& target, sqlite3* seed, std::string& error, int& code);
    void Close();
    void MoveAside(const std::string& reason);
    // Goes on in memory with a copy of what the database holds; the file is not touched again.
    void RunInMemory(const std::string& reason);
    // Runs fn; on a corrupt database moves it aside and reopens, on a failing file goes on in memory,
    // and tries once more.
    template <class Fn>
    auto Guarded(const char* what, Fn&& fn) -> decltype(fn());
    // The value under key through extract(statement), or fallback when the key is missing, holds
    // another kind (any kind is accepted when none is given) or the read fails.
    template <class T, class Extract>
    T Lookup(std::string_view key, int kind, T fallback, Extract&& extract);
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
