/*
 * Moves record texts between callers and the two stores, turning store exceptions into states,
 * false answers and log lines. A failed read or set-aside ends in Protect, and Write asks
 * IsProtected first, so a record that could not be kept is not overwritten. For save games
 * ClaimJournal comes before the store: until an undone claim is fully put back, reads answer the
 * earlier text and writes wait. The process-wide state behind CachedSaveRecord is here too: a
 * linked list of the live records, which claims walk, and a generation number that makes them
 * reload.
 */
#include "game/Core/SaveRecords.h"

#include "game/Core/ClaimJournal.h"
#include "game/Core/UnsavedRecords.h"

#include "engine/json/DateTime.h"
#include "engine/storage/Storage.h"

#include <fmt/format.h>

#include <set>

namespace game {

namespace {

// The preferences store has no protection of its own; its keys are protected per database file.
std::set<std::string>& ProtectedPreferences() {
    static std::set<std::string> keys;
    return keys;
}

// The path is part of the entry, so a key protected in one database file stays writable in
// another. The line break keeps the parts apart: path "a" with key "bc" would otherwise equal path
// "ab" with key "c".
std::string PreferenceSlot(const std::string& key) {
    return engine::Storage::Prefs().path().string() + '\n' + key;
}

std::string Describe(const std::exception_ptr& error) {
    return engine::ExceptionMessage(error);
}

}  // namespace

namespace detail {

namespace {
// Starts at 1, so the 0 in a CachedSaveRecord that has never loaded matches no generation.
std::uint64_t g_recordsGeneration = 1;
// The cached records alive now. A plain pointer: records that outlive others at exit find it intact.
CachedRecordBase* g_firstCached = nullptr;
}  // namespace

CachedRecordBase::CachedRecordBase() {
    next_ = g_firstCached;
    if (next_) next_->previous_ = this;
    g_firstCached = this;
}

// Delegates instead of copying the links: the copy needs its own place in the list, and with the
// source's neighbours its destructor would unlink the wrong record.
CachedRecordBase::CachedRecordBase(const CachedRecordBase&) : CachedRecordBase() {}

// A record without a previous one is the head, so the head moves on. With C, B, A listed,
// destroying B joins C to A; destroying C then makes A the head.
CachedRecordBase::~CachedRecordBase() {
    if (previous_)
        previous_->next_ = next_;
    else
        g_firstCached = next_;
    if (next_) next_->previous_ = previous_;
}

// Claims do not nest: Keep replaces an earlier kept copy, so a second call before PutBackAll or
// DropAll loses the first state.
void CachedRecordBase::KeepAll() {
    for (CachedRecordBase* record = g_firstCached; record; record = record->next_) record->Keep();
}

// A record that holds no kept copy, such as one first constructed during the claim, is left as it
// is.
void CachedRecordBase::PutBackAll() {
    for (CachedRecordBase* record = g_firstCached; record; record = record->next_) record->PutBack();
}

void CachedRecordBase::DropAll() {
    for (CachedRecordBase* record = g_firstCached; record; record = record->next_) record->Drop();
}

// CachedSaveRecord compares this id on each Get, so switching to another store makes it load
// again.
std::uint64_t CurrentSaveStoreId() {
    return engine::Storage::SaveGames().id();
}

std::uint64_t CurrentRecordsGeneration() {
    return g_recordsGeneration;
}

}  // namespace detail

// Nothing is dropped at once. A record cached under generation 1 sees 2 on its next Get and
// reloads, losing changes it held only in memory.
void SaveRecords::ForgetCachedRecords() {
    ++detail::g_recordsGeneration;
}

void SaveRecords::KeepCachedRecords() {
    detail::CachedRecordBase::KeepAll();
}

void SaveRecords::PutBackCachedRecords() {
    detail::CachedRecordBase::PutBackAll();
}

void SaveRecords::DropKeptRecords() {
    detail::CachedRecordBase::DropAll();
}

StoredRecord SaveRecords::Read(StorageType storage, const std::string& key) {
    StoredRecord result;
    try {
        switch (storage) {
            case StorageType::SaveStore: {
                // A claim whose undo is not whole yet: the key reads as it was before the claim.
                if (auto before = ClaimJournal::UnfinishedCopy(key)) {
                    // The outer value says the claim is unfinished, the inner one holds the old
                    // text. No inner value means the key had no record before the claim, so the
                    // answer is Missing.
                    if (!*before) return result;
                    result.state = StoredRecord::State::Text;
                    result.text = std::move(**before);
                    return result;
                }
                engine::SaveGameRead read = engine::Storage::SaveGames().Read(key);
                switch (read.state) {
                    case engine::SaveGameRead::State::Missing:
                        return result;
                    case engine::SaveGameRead::State::Text:
                        result.state = StoredRecord::State::Text;
                        result.text = std::move(read.text);
                        return result;
                    case engine::SaveGameRead::State::NotAFile:
                        // The key is not protected here: Load passes this state on to SetAside,
                        // which protects it only if keeping the content aside fails.
                        result.state = StoredRecord::State::Unusable;
                        result.error = read.error;
                        return result;
                    case engine::SaveGameRead::State::Failed:
                        // Leaves both switches for the shared ending, where a thrown error arrives
                        // too and the key is protected.
                        result.error = read.error;
                        break;
                }
                break;
            }
            case StorageType::PreferencesStore: {
                auto& prefs = engine::Storage::Prefs();
                // Asked first, so an absent key answers Missing instead of passing for a text.
                if (!prefs.HasKey(key)) return result;
                result.state = StoredRecord::State::Text;
                result.text = prefs.GetString(key);
                return result;
            }
            default:
                return result;
        }
    } catch (...) {
        result.error = Describe(std::current_exception());
    }
    result.state = StoredRecord::State::Unreadable;
    result.text.clear();
    Protect(storage, key, "reading it failed: " + result.error);
    return result;
}

bool SaveRecords::IsStored(StorageType storage, const std::string& key) {
    try {
        switch (storage) {
            case StorageType::SaveStore:
                // Follows the same rule as Read, so both agree on whether the key has a record
                // during an unfinished undo.
                if (auto before = ClaimJournal::UnfinishedCopy(key)) return before->has_value();
                // A failed read still means something is there.
                return engine::Storage::SaveGames().Read(key).state != engine::SaveGameRead::State::Missing;
            case StorageType::PreferencesStore:
                return engine::Storage::Prefs().HasKey(key);
        }
    } catch (...) {
    }
    return false;
}

std::string SaveRecords::SetAside(StorageType storage, const std::string& key, const std::string& why) {
    std::string failure;
    try {
        std::string aside;
        if (storage == StorageType::SaveStore) {
            aside = engine::Storage::SaveGames().KeepAside(key);
        } else if (storage == StorageType::PreferencesStore) {
            auto& prefs = engine::Storage::Prefs();
            const std::string text = prefs.GetString(key);
            std::string base =
                key + ".corrupt-" + engine::DateTime::UtcNow().ToString("yyyyMMdd'T'HHmmss'Z'");
            aside = base;
            // Two set-asides of one key within the same second would share a name: the first gets
            // the base, the second the base with "-2".
            for (int n = 2; prefs.HasKey(aside); ++n) aside = fmt::format("{}-{}", base, n);
            prefs.SetString(aside, text);
            prefs.Save();
            // The store logs rather than throws: what was written is what counts.
            if (!prefs.HasKey(aside) || prefs.GetString(aside) != text)
                throw std::runtime_error("the copy did not stick");
        } else {
            throw std::invalid_argument("no such store");
        }
        engine::Debug::LogError(
            fmt::format("[SaveRecords] {} is unusable ({}); kept it aside as {}", key, why, aside));
        return aside;
    } catch (...) {
        failure = Describe(std::current_exception());
    }
    // Without a copy elsewhere, the key itself holds the only one, so it must not be written over.
    Protect(storage, key, fmt::format("it is unusable ({}) and keeping it aside failed: {}", why, failure));
    return {};
}

void SaveRecords::Protect(StorageType storage, const std::string& key, const std::string& why) {
    try {
        if (storage == StorageType::SaveStore)
            engine::Storage::SaveGames().Protect(key);
        else
            ProtectedPreferences().insert(PreferenceSlot(key));
    } catch (...) {
        // A key the store refuses cannot be written anyway.
    }
    engine::Debug::LogError(fmt::format(
        "[SaveRecords] {}: {}; it is not written in this run and the game goes on with its record in memory",
        key, why));
}

bool SaveRecords::IsProtected(StorageType storage, const std::string& key) {
    try {
        if (storage == StorageType::SaveStore) return engine::Storage::SaveGames().IsProtected(key);
        return ProtectedPreferences().count(PreferenceSlot(key)) > 0;
    } catch (...) {
        return false;
    }
}

namespace {
std::uint64_t g_refusedWrites = 0;
}  // namespace

std::uint64_t SaveRecords::RefusedWrites() {
    return g_refusedWrites;
}

bool SaveRecords::WriteText(StorageType storage, const std::string& key, const std::string& text,
                            std::string& error) {
    // Write has several refusal paths; counting around it catches them all in one place.
    const bool written = Write(storage, key, text, error);
    if (!written) ++g_refusedWrites;
    return written;
}

bool SaveRecords::Write(StorageType storage, const std::string& key, const std::string& text,
                        std::string& error) {
    if (IsProtected(storage, key)) {
        error = "the key is protected for this run";
        return false;
    }
    try {
        switch (storage) {
            case StorageType::SaveStore:
                // The put-back of an undone claim goes first: written before it, the key would be
                // overwritten by it, or by the journal at the next start.
                if (ClaimJournal::UnfinishedCopy(key) && !ClaimJournal::FinishUndos()) {
                    error = "an undone claim waits to put its records back";
                    UnsavedRecords::NoteWrite(key, false, error);
                    return false;
                }
                // This inner try lets UnsavedRecords learn of the failure; the outer handler only
                // fills in the error.
                try {
                    engine::Storage::SaveGames().WriteText(key, text);
                } catch (...) {
                    error = Describe(std::current_exception());
                    UnsavedRecords::NoteWrite(key, false, error);
                    return false;
                }
                UnsavedRecords::NoteWrite(key, true, {});
                return true;
            case StorageType::PreferencesStore: {
                auto& prefs = engine::Storage::Prefs();
                prefs.SetString(key, text);
                prefs.Save();
                return true;
            }
        }
        error = "no such store";
    } catch (...) {
        error = Describe(std::current_exception());
    }
    return false;
}

// Save also comes here when the record gave no JSON text, in which case no write was tried.
void SaveRecords::LogNotSaved(const std::string& key, const std::string& error) {
    engine::Debug::LogError(fmt::format(
        "[SaveRecords] {} was not saved ({}); the record stays in memory and the next save tries again", key,
        error));
}

}  // namespace game
