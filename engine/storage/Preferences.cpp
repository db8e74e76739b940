/*
 * Keeps typed settings in one SQLite database and goes on answering when its file breaks. Setters
 * pass through Upsert and Transact, getters through Lookup, and both run their SQL inside Guarded.
 * An SQLite failure travels as SqlError; for a corrupt or unusable file Guarded replaces db_ and
 * statements_ and runs the work a second time. Work given to Guarded must therefore be repeatable
 * and read those two members afresh. mutex_ is held meanwhile, because the cached statements carry
 * bindings and a row position.
 */
#include "engine/storage/Preferences.h"

#include "engine/log/Debug.h"
#include "engine/storage/UtcStamp.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <system_error>

namespace engine {
namespace {

// A failed SQLite call, carried up to the guard that decides between logging and recovery.
struct SqlError {
    int code;
    std::string message;
};

// An extended SQLite code keeps the primary one in its low eight bits: 267 is 256 + 11, so the
// mask gives 11, SQLITE_CORRUPT. A true result makes Open and Guarded move the file aside.
bool IsCorruption(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The file cannot be read or written now (a full disk, a failing device, a folder in its place). A
// busy or locked database is not one: that passes, and the busy timeout waits for it.
bool IsFileFailure(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
           primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// ROW and DONE are what a successful step returns, so they pass like OK. Call this directly after
// the call it judges: sqlite3_errmsg describes the latest call on the connection, and a rollback
// or close would replace the text.
void Check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        throw SqlError{rc, fmt::format("{}: {}", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
    }
}

// Resets and clears a cached statement on every path out of a use.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    // Also runs while an SqlError unwinds, so the statement is released before Guarded closes the
    // connection and finalizes it.
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    sqlite3_stmt* get() const { return statement_; }

  private:
    sqlite3_stmt* statement_;
};

// "file:" + the path, with the characters a URI gives a meaning escaped.
std::string FileUri(const std::filesystem::path& path) {
    // An unescaped '?' would start the query part. "a?b.db" becomes "file:a%3Fb.db", so
    // RunInMemory can append its own "?immutable=1".
    std::string uri = "file:";
    for (char c : path.string()) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri;
}

}  // namespace

struct Preferences::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    // Finalizing null does nothing, so a set that TryOpen filled only in part can be deleted too.
    ~Statements() {
        for (sqlite3_stmt* s : {get, set, remove, removeAll, begin, commit, rollback}) sqlite3_finalize(s);
    }
};

Preferences::Preferences(std::filesystem::path databaseFile) : path_(std::move(databaseFile)) {
    Open();
}

Preferences::~Preferences() {
    std::lock_guard lock(mutex_);
    Close();
}

// Finalizes the statements before closing their connection. Both pointers end null, so calling it
// again does nothing.
void Preferences::Close() {
    delete statements_;
    statements_ = nullptr;
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Replaces the current connection. On success db_ and statements_ are both set; on an SQLite
// failure both are null, and error and code tell why. persistent_ is left to the callers. The seed
// must not still be in db_, because the first step closes that.
bool Preferences::TryOpen(const std::string& target, sqlite3* seed, std::string& error, int& code) {
    Close();
    try {
        int rc = sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Check(db_, rc, "open");
        // Another process holding the database (a tool, a copy that is closing) is waited for.
        sqlite3_busy_timeout(db_, 2000);
        auto exec = [this](const char* sql) {
            Check(db_, sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), sql);
        };
        // The backup overwrites the whole main database of the target, so it comes before the
        // table and the statements are made.
        if (seed != nullptr) {
            sqlite3_backup* copy = sqlite3_backup_init(db_, "main", seed, "main");
            Check(db_, copy ? SQLITE_OK : sqlite3_errcode(db_), "copy");
            sqlite3_backup_step(copy, -1);
            Check(db_, sqlite3_backup_finish(copy), "copy");
        }
        exec("PRAGMA journal_mode=WAL");
        // Each commit is atomic without a device flush; Save() makes them durable with a checkpoint.
        exec("PRAGMA synchronous=NORMAL");
        // quick_check gives the single row "ok" for a sound database, otherwise rows naming
        // problems. Rows "a" and "b" are joined to "a; b", which is not "ok" and is raised as
        // corruption. A seeded copy is checked as well.
        std::string check;
        Check(db_,
              sqlite3_exec(
                  db_, "PRAGMA quick_check",
                  [](void* out, int, char** values, char**) {
                      auto* text = static_cast<std::string*>(out);
                      if (!text->empty()) *text += "; ";
                      *text += values[0] ? values[0] : "";
                      return 0;
                  },
                  &check, nullptr),
              "quick_check");
        if (check != "ok") throw SqlError{SQLITE_CORRUPT, "quick_check: " + check};
        // value has no declared type, so SQLite stores what was bound without converting it: the
        // text "12" stays text. kind tells the getters which type was written.
        exec(
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");

        // Kept in the member before the first prepare, so Close can free it if one throws.
        // Preparing comes after the table exists, since SQLite compiles against the schema.
        statements_ = new Statements();
        auto prepare = [this](const char* sql, sqlite3_stmt** out) {
            Check(db_, sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr), sql);
        };
        prepare("SELECT kind, value FROM prefs WHERE key = ?1", &statements_->get);
        prepare(
            "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
            &statements_->set);
        prepare("DELETE FROM prefs WHERE key = ?1", &statements_->remove);
        prepare("DELETE FROM prefs", &statements_->removeAll);
        // IMMEDIATE takes the write lock at the start, so waiting for another process happens here
        // and not halfway through a change.
        prepare("BEGIN IMMEDIATE", &statements_->begin);
        prepare("COMMIT", &statements_->commit);
        prepare("ROLLBACK", &statements_->rollback);
        return true;
    } catch (const SqlError& e) {
        error = e.message;
        code = e.code;
        Close();
        return false;
    }
}

void Preferences::Open() {
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    std::string error;
    int code = SQLITE_OK;
    if (TryOpen(path_.string(), nullptr, error, code)) {
        persistent_ = true;
        return;
    }
    if (IsCorruption(code)) {
        MoveAside(error);
        if (TryOpen(path_.string(), nullptr, error, code)) {
            persistent_ = true;
            return;
        }
    }
    RunInMemory(error);
}

// Guarded calls this with a live connection after a file failure, Open with none after a failed
// opening. A false persistent_ then turns off both recoveries in Guarded and makes Save return at
// once.
void Preferences::RunInMemory(const std::string& reason) {
    // The live connection to the file is the first source of the copy.
    sqlite3* live = db_;
    // Taken out of db_ because TryOpen begins with Close, which would otherwise close the
    // connection it is to copy from.
    db_ = nullptr;
    delete statements_;
    statements_ = nullptr;
    persistent_ = false;
    std::string error;
    int code = SQLITE_OK;
    bool copied = false;
    bool tried = live != nullptr;
    if (live != nullptr) {
        copied = TryOpen(":memory:", live, error, code);
        sqlite3_close_v2(live);
    }
    std::error_code ec;
    if (!copied && std::filesystem::is_regular_file(path_, ec)) {
        tried = true;
        // Read-only first; then as an immutable file, which needs no lock and no shared-memory file
        // (a full disk cannot make one) at the price of what the write-ahead log still holds.
        const std::string uri = FileUri(path_);
        // TryOpen checks the copy too, so a source that yields a damaged one is passed over for
        // the next.
        for (const std::string& name : {uri, uri + "?immutable=1"}) {
            sqlite3* source = nullptr;
            if (sqlite3_open_v2(name.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
                SQLITE_OK)
                copied = TryOpen(":memory:", source, error, code);
            sqlite3_close_v2(source);
            if (copied) break;
        }
    }
    if (copied) {
        Debug::LogError(fmt::format(
            "[Preferences] cannot use {} ({}); it is kept as it is and this run works on a copy in memory",
            path_.string(), reason));
        return;
    }
    Debug::LogError(
        fmt::format("[Preferences] cannot use {} ({}){}; it is kept as it is and this run starts with empty "
                    "preferences in memory",
                    path_.string(), reason, tried ? "; copying its values failed: " + error : ""));
    // If this fails as well, db_ stays null: later reads return their defaults and later writes
    // are logged and dropped.
    if (!TryOpen(":memory:", nullptr, error, code)) {
        Debug::LogError("[Preferences] cannot open an in-memory database either: " + error);
    }
}

void Preferences::MoveAside(const std::string& reason) {
    Close();
    std::error_code ec;
    std::string base = path_.string() + ".corrupt-" + UtcStamp();
    std::string aside = base;
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) aside = fmt::format("{}-{}", base, n);
    if (std::filesystem::exists(path_, ec)) {
        std::filesystem::rename(path_, aside, ec);
        if (ec) std::filesystem::remove_all(path_, ec);
    }
    // The journal files belong to the broken database; a fresh one must not replay them.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = path_.string() + suffix;
        std::error_code sideError;
        if (!std::filesystem::exists(side, sideError)) continue;
        // The suffix follows the new name, so the log of "x.corrupt-T" becomes "x.corrupt-T-wal",
        // the name under which SQLite looks for it.
        std::filesystem::rename(side, aside + suffix, sideError);
        if (sideError) std::filesystem::remove(side, sideError);
    }
    Debug::LogError(
        fmt::format("[Preferences] the database {} is corrupt ({}); moved it to {} and started afresh",
                    path_.string(), reason, aside));
}

// The caller holds mutex_. fn runs at most twice: the second run follows a recovery, on a fresh
// file or in memory. Other errors, an error in the second run and errors once in memory are logged
// and thrown on.
template <class Fn>
auto Preferences::Guarded(const char* what, Fn&& fn) -> decltype(fn()) {
    for (int attempt = 0;; ++attempt) {
        try {
            if (db_ == nullptr || statements_ == nullptr) throw SqlError{SQLITE_CANTOPEN, "no database"};
            return fn();
        } catch (const SqlError& e) {
            if (attempt == 0 && persistent_ && IsCorruption(e.code)) {
                MoveAside(e.message);
                Open();
                continue;
            }
            if (attempt == 0 && persistent_ && IsFileFailure(e.code)) {
                RunInMemory(e.message);
                continue;
            }
            Debug::LogError(fmt::format("[Preferences] {} failed: {}", what, e.message));
            throw;
        }
    }
}

namespace {

// Binds the key as text of exactly its length (keys may hold any byte).
void BindKey(sqlite3* db, sqlite3_stmt* statement, std::string_view key) {
    Check(db, sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT),
          "bind key");
}

}  // namespace

// On a full disk, for example, the commit throws, the rollback runs, Guarded copies the unchanged
// values into memory, and the second run applies the change there. body must therefore fetch its
// statement from statements_ on each run and not keep it.
template <class Fn>
void Preferences::Transact(const char* what, Fn&& body) {
    std::lock_guard lock(mutex_);
    try {
        Guarded(what, [&] {
            StatementUse begin(statements_->begin);
            // Stands outside the inner try: when BEGIN fails there is no transaction to roll back.
            Check(db_, sqlite3_step(begin.get()), "begin");
            try {
                body();
                StatementUse commit(statements_->commit);
                Check(db_, sqlite3_step(commit.get()), "commit");
            } catch (...) {
                StatementUse rollback(statements_->rollback);
                // The result is ignored because SQLite may already have rolled back by itself, as
                // it can on a full disk. The first error is the one the guard must see.
                sqlite3_step(rollback.get());
                throw;
            }
        });
    } catch (const SqlError&) {
        // Logged by the guard; the game goes on with the change unsaved.
    }
}

template <class Bind>
void Preferences::Upsert(std::string_view key, Kind kind, Bind&& bindValue) {
    Transact("write", [&] {
        StatementUse statement(statements_->set);
        BindKey(db_, statement.get(), key);
        Check(db_, sqlite3_bind_int(statement.get(), 2, static_cast<int>(kind)), "bind kind");
        Check(db_, bindValue(statement.get()), "bind value");
        Check(db_, sqlite3_step(statement.get()), "set");
    });
}

void Preferences::SetInt(std::string_view key, int value) {
    Upsert(key, Kind::Int, [value](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, value); });
}

void Preferences::SetInt64(std::string_view key, std::int64_t value) {
    Upsert(key, Kind::Int, [value](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 3, value); });
}

void Preferences::SetFloat(std::string_view key, float value) {
    Upsert(key, Kind::Float, [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, value); });
}

// The length is passed, so a zero byte inside the text is kept. A view with a null data pointer is
// bound as NULL, which GetString turns into an empty string.
void Preferences::SetString(std::string_view key, std::string_view value) {
    Upsert(key, Kind::String, [value](sqlite3_stmt* s) {
        return sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

void Preferences::DeleteKey(std::string_view key) {
    Transact("delete", [&] {
        StatementUse statement(statements_->remove);
        BindKey(db_, statement.get(), key);
        Check(db_, sqlite3_step(statement.get()), "delete");
    });
}

void Preferences::DeleteAll() {
    Transact("delete all", [&] {
        StatementUse statement(statements_->removeAll);
        Check(db_, sqlite3_step(statement.get()), "delete all");
    });
}

// A kind of 0 accepts any type; it is free for that because Kind starts at 1. extract runs while
// the statement stands on the row and must return its own copy, since the reset afterwards
// invalidates pointers into the row.
template <class T, class Extract>
T Preferences::Lookup(std::string_view key, int kind, T fallback, Extract&& extract) {
    std::lock_guard lock(mutex_);
    try {
        return Guarded("read", [&]() -> T {
            StatementUse statement(statements_->get);
            BindKey(db_, statement.get(), key);
            int rc = sqlite3_step(statement.get());
            Check(db_, rc, "get");
            if (rc != SQLITE_ROW) return fallback;
            if (kind != 0 && sqlite3_column_int(statement.get(), 0) != kind) return fallback;
            return extract(statement.get());
        });
    } catch (const SqlError&) {
        return fallback;
    }
}

// Takes the low 32 bits of the stored integer: 4294967301 written by SetInt64 reads here as 5.
int Preferences::GetInt(std::string_view key, int defaultValue) {
    return Lookup(key, static_cast<int>(Kind::Int), defaultValue,
                  [](sqlite3_stmt* s) { return sqlite3_column_int(s, 1); });
}

std::int64_t Preferences::GetInt64(std::string_view key, std::int64_t defaultValue) {
    return Lookup(key, static_cast<int>(Kind::Int), defaultValue,
                  [](sqlite3_stmt* s) { return static_cast<std::int64_t>(sqlite3_column_int64(s, 1)); });
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    return Lookup(key, static_cast<int>(Kind::Float), defaultValue,
                  [](sqlite3_stmt* s) { return static_cast<float>(sqlite3_column_double(s, 1)); });
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return Lookup(key, static_cast<int>(Kind::String), std::string(defaultValue), [](sqlite3_stmt* s) {
        // The text is fetched first because that call may convert the value, and the byte count
        // must describe the converted text.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        int size = sqlite3_column_bytes(s, 1);
        return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
    });
}

// Can be true for a key whose typed getter still returns the default, because the stored kind is
// not compared.
bool Preferences::HasKey(std::string_view key) {
    return Lookup(key, 0, false, [](sqlite3_stmt*) { return true; });
}

void Preferences::Save() {
    std::lock_guard lock(mutex_);
    if (!persistent_) return;
    try {
        Guarded("save", [&] {
            // With synchronous=NORMAL a checkpoint flushes the log before copying it and the database after.
            Check(db_, sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr),
                  "checkpoint");
        });
    } catch (const SqlError&) {
    }
}

}  // namespace engine
