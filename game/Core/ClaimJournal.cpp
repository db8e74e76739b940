/*
 * Makes a claim that changes several save files all or nothing. Apply copies the covered files,
 * writes the copies to a journal and only then runs the claim. Renaming the journal settles the
 * claim; if the claim fails or cannot be renamed, Undo writes the copies back. While a journal
 * file stands, no new claim starts: FinishUndo retries an undo of this run from memory, and
 * Recover applies a journal found on disk. All instances share one list and cover the same keys,
 * so a waiting journal of one also holds up the others.
 */
#include "game/Core/ClaimJournal.h"

#include "game/Core/LocalKeyData.h"
#include "game/Core/SaveRecords.h"
#include "game/Core/UnsavedRecords.h"

#include "engine/crypto/Base64.h"
#include "engine/log/Debug.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/Storage.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace game {

namespace {

using engine::DurableFile;

std::string Describe(const std::exception_ptr& error) {
    return engine::DescribeException(error);
}

bool Covered(const std::string& key) {
    const auto& keys = ClaimJournal::Keys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

ClaimJournal::ClaimJournal(std::string fileName, Texts texts, std::function<void()> afterUndo)
    : fileName_(std::move(fileName)), texts_(std::move(texts)), afterUndo_(std::move(afterUndo)) {
    // The shared list holds this object's address, so the object must stay in place until its
    // destructor takes it out.
    journals_.push_back(this);
}

ClaimJournal::~ClaimJournal() {
    std::erase(journals_, this);
}

// Looks for the journal name alone, so a leftover .tmp or .committed file holds nothing up.
// Another instance's journal counts too: its copies are of the same files, and putting them back
// later would overwrite what a newer claim wrote.
const ClaimJournal* ClaimJournal::Waiting() {
    for (const ClaimJournal* journal : journals_)
        if (DurableFile::Exists(journal->Journal())) return journal;
    return nullptr;
}

// The outer optional tells whether an unfinished undo covers the key, the inner one whether a file
// stood there before the claim. A key that had no file therefore gives a filled outer value
// holding none, which a caller must not mistake for "not covered".
std::optional<std::optional<std::string>> ClaimJournal::UnfinishedCopy(const std::string& key) {
    for (const ClaimJournal* journal : journals_) {
        if (!journal->unfinished_) continue;
        for (const Copy& copy : *journal->unfinished_)
            if (copy.key == key) return copy.bytes;
    }
    return std::nullopt;
}

bool ClaimJournal::FinishUndos() {
    bool all = true;
    for (ClaimJournal* journal : journals_)
        if (!journal->FinishUndo()) all = false;
    return all;
}

// Outside a claim the action runs at once and its exception reaches the caller. Inside one it
// waits for the commit, and it is dropped if the claim is undone. Actions added by a nested claim
// wait for the outer one.
void ClaimJournal::AfterCommit(std::function<void()> action) {
    if (!action) return;
    if (!running_) {
        action();
        return;
    }
    afterCommit_.push_back(std::move(action));
}

const std::vector<std::string>& ClaimJournal::Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> list;
        for (const char* key : LocalUserSGFKey::All) list.emplace_back(key);
        list.emplace_back(LocalKeyData::UserGameData);
        list.emplace_back(LocalKeyData::UserData);
        // Keeps the first of equal keys, so A, B, A becomes A, B. A repeated key would be copied
        // twice and could be put back twice in one write.
        std::vector<std::string> unique;
        for (auto& key : list)
            if (std::find(unique.begin(), unique.end(), key) == unique.end())
                unique.push_back(std::move(key));
        return unique;
    }();
    return keys;
}

bool ClaimJournal::InClaim() {
    return running_ != nullptr;
}

std::filesystem::path ClaimJournal::Journal() const {
    // The journal lies in the save folder under its plain name, because Recover reads the same
    // file through the store with fileName_ as its key.
    return PathWith("");
}

std::filesystem::path ClaimJournal::PathWith(const char* suffix) const {
    return engine::Storage::SaveGames().folder() / (fileName_ + suffix);
}

// True means committed, except for a nested claim, where it only means that the inner body ended
// without a throw: the outer claim may still be undone. What the claim throws is logged and does
// not leave this method.
bool ClaimJournal::Apply(const std::function<void()>& claim) {
    if (running_) {
        // A claim inside a claim: the outer journal already holds the files as they were.
        try {
            claim();
            return true;
        } catch (...) {
            // There is one set of copies for the whole claim, so the inner part cannot be undone
            // alone. The flag makes the outer claim fail even if its body ignores the false
            // returned here.
            nestedFailed_ = true;
            engine::Debug::LogError(
                fmt::format("{} A claim inside another failed: {}; the outer claim is undone", texts_.tag,
                            Describe(std::current_exception())));
            return false;
        }
    }

    std::vector<Copy> copies;
    try {
        if (const ClaimJournal* waiting = Waiting()) {
            if (waiting == this)
                engine::Debug::LogError(fmt::format("{} {}", texts_.tag, texts_.mustRecover));
            else
                engine::Debug::LogError(fmt::format("{} {} ({} waits)", texts_.tag,
                                                    waiting->texts_.mustRecover, waiting->fileName_));
            return false;
        }
    } catch (...) {
        engine::Debug::LogError(
            fmt::format("{} The claim did not run: {}", texts_.tag, Describe(std::current_exception())));
        return false;
    }
    // Both steps come before the claim runs, so a failure in either leaves the records untouched
    // and needs no undo.
    if (!TakeCopies(copies) || !WriteJournal(copies)) return false;

    running_ = this;
    nestedFailed_ = false;
    afterCommit_.clear();
    // The journal covers only the files. What the owners hold in memory, unsaved changes included,
    // is kept here for Undo to restore.
    SaveRecords::KeepCachedRecords();
    UnsavedRecords::KeepForClaim();
    bool ok = true;
    try {
        claim();
    } catch (...) {
        ok = false;
        engine::Debug::LogError(fmt::format("{} The claim failed: {}; its records are put back", texts_.tag,
                                            Describe(std::current_exception())));
    }
    if (ok && nestedFailed_) ok = false;
    // Cleared before the commit and the actions, so an action that calls AfterCommit runs its
    // function at once, and one that calls Apply starts a claim of its own rather than a nested
    // one.
    running_ = nullptr;
    nestedFailed_ = false;

    // Taken out of the member first: a claim started by an action clears afterCommit_, which must
    // not touch the list being walked.
    std::vector<std::function<void()>> actions = std::exchange(afterCommit_, {});
    // A failed claim skips Commit, and a failed Commit ends in the same Undo as a failed claim.
    if (ok && Commit()) {
        SaveRecords::DropKeptRecords();
        UnsavedRecords::DropKept();
        for (const auto& action : actions) {
            // The claim is settled by now, so an action that throws neither stops the later ones
            // nor changes the result.
            try {
                action();
            } catch (...) {
                engine::Debug::LogError(fmt::format("{} What a committed claim shows failed: {}", texts_.tag,
                                                    Describe(std::current_exception())));
            }
        }
        return true;
    }
    Undo(std::move(copies));
    return false;
}

// Fills one entry for each covered key or returns false at the first file that cannot be read,
// since a claim with a missing copy could not be undone in full.
bool ClaimJournal::TakeCopies(std::vector<Copy>& copies) const {
    auto& store = engine::Storage::SaveGames();
    copies.clear();
    for (const std::string& key : Keys()) {
        engine::SaveGameRead read;
        try {
            read = store.Read(key);
        } catch (...) {
            // A throwing read is turned into the Failed state, so both kinds of failure take the
            // one exit below.
            read.state = engine::SaveGameRead::State::Failed;
            read.error = Describe(std::current_exception());
        }
        switch (read.state) {
            case engine::SaveGameRead::State::Text:
                copies.push_back({key, std::move(read.text)});
                break;
            case engine::SaveGameRead::State::Missing:
            case engine::SaveGameRead::State::NotAFile:
                // Nothing a claim could write stands there: no file to keep.
                copies.push_back({key, std::nullopt});
                break;
            case engine::SaveGameRead::State::Failed:
                engine::Debug::LogError(fmt::format("{} The claim did not run: {} cannot be copied ({})",
                                                    texts_.tag, key, read.error));
                return false;
        }
    }
    return true;
}

// Writes one member per key: Base64 text for a file's bytes, null for no file. The encoding
// matters because the JSON library refuses to dump text that is not valid UTF-8, and a damaged
// save may hold any bytes. A file holding {} is stored as "e30=".
bool ClaimJournal::WriteJournal(const std::vector<Copy>& copies) const {
    nlohmann::ordered_json journal = nlohmann::ordered_json::object();
    for (const Copy& copy : copies) {
        if (copy.bytes)
            journal[copy.key] = engine::Base64::Encode(std::string_view(*copy.bytes));
        else
            journal[copy.key] = nullptr;
    }
    const std::filesystem::path temporary = PathWith(".tmp");
    try {
        // Written under another name and then renamed, so a half-written file never bears the
        // journal's name. A stop in between leaves only the temporary, which neither Waiting nor
        // Recover takes for a journal, and the claim has not begun.
        DurableFile::Write(temporary, journal.dump());
        DurableFile::Rename(temporary, Journal());
        return true;
    } catch (...) {
        engine::Debug::LogError(fmt::format("{} The claim did not run: its journal cannot be written ({})",
                                            texts_.tag, Describe(std::current_exception())));
    }
    try {
        DurableFile::Remove(temporary);
    } catch (...) {
        // A leftover temporary is overwritten by the next claim.
    }
    return false;
}

// The rename is the point of decision. Until it happens, a restart finds the journal and undoes
// the claim; afterwards nothing stands under that name and the new records hold.
bool ClaimJournal::Commit() const {
    const std::filesystem::path committed = PathWith(".committed");
    try {
        // Clears what an earlier commit could not delete before the rename takes the same name.
        DurableFile::Remove(committed);
        DurableFile::Rename(Journal(), committed);
    } catch (...) {
        engine::Debug::LogError(fmt::format("{} The claim cannot be committed ({}); it is undone", texts_.tag,
                                            Describe(std::current_exception())));
        return false;
    }
    // Has its own handler because a failure here must not return false: Apply would then undo a
    // claim that is already settled.
    try {
        DurableFile::Remove(committed);
    } catch (...) {
        // Committed already; the next claim removes what is left.
        engine::Debug::LogWarning(fmt::format("{} The committed journal stays for now: {}", texts_.tag,
                                              Describe(std::current_exception())));
    }
    return true;
}

// Writes only the files that differ from their copies. If a claim changed 2 of 9 files, WriteAll
// gets 2 entries. Once it has succeeded, a repeated call finds no difference and writes nothing,
// which lets the retries run it again. With `quiet` a failure is returned but not logged.
bool ClaimJournal::PutBack(const std::vector<Copy>& copies, const char* when, bool quiet) const {
    auto& store = engine::Storage::SaveGames();
    std::vector<std::pair<std::string, std::optional<std::string>>> changes;
    try {
        for (const Copy& copy : copies) {
            engine::SaveGameRead now = store.Read(copy.key);
            // A copy of none matches both a missing file and a non-file, just as TakeCopies
            // recorded them. A read in the Failed state matches neither kind of copy, so that key
            // is written.
            const bool same = copy.bytes
                                  ? now.state == engine::SaveGameRead::State::Text && now.text == *copy.bytes
                                  : now.state == engine::SaveGameRead::State::Missing ||
                                        now.state == engine::SaveGameRead::State::NotAFile;
            if (!same) changes.emplace_back(copy.key, copy.bytes);
        }
        // All of them or none: a full disk leaves the records as they stand, never half put back.
        if (!changes.empty()) store.WriteAll(changes);
        return true;
    } catch (...) {
        if (!quiet)
            engine::Debug::LogError(fmt::format("{} The {} changed records cannot be put back {}: {}",
                                                texts_.tag, changes.size(), when,
                                                Describe(std::current_exception())));
        return false;
    }
}

void ClaimJournal::Undo(std::vector<Copy> copies) {
    // Must come before PutBack, since it may turn a copy into none and so change what is put back.
    for (Copy& copy : copies) (void)AroundBroken(copy);
    const bool back = PutBack(copies, "now");
    // The owners hold again what they held before the claim, changes not yet saved among them; the
    // files that could not be put back are read as the copies say until they are.
    SaveRecords::PutBackCachedRecords();
    UnsavedRecords::PutBackAfterClaim();
    bool removed = false;
    if (back) {
        try {
            // Removed only once the files are back. If the process stops just before this, Recover
            // finds files equal to their copies and has only the journal left to remove.
            DurableFile::Remove(Journal());
            removed = true;
        } catch (...) {
            engine::Debug::LogError(fmt::format("{} The journal cannot be removed yet: {}", texts_.tag,
                                                Describe(std::current_exception())));
        }
    }
    if (!removed) {
        // Also reached when the files are back but the journal could not be removed. The copies
        // stay in memory for FinishUndo to retry and for UnfinishedCopy to answer from, while the
        // journal on disk makes Apply refuse new claims.
        unfinished_ = std::move(copies);
        // Marks the trouble as logged, so that repeated tries in FinishUndo stay silent until one
        // succeeds.
        unfinishedTold_ = true;
        engine::Debug::LogError(fmt::format(
            "{} The claim is not put back whole yet: its records read as they were before it, and they are "
            "written again only once it is put back, as soon as the disk takes it",
            texts_.tag));
    }
    // Runs even when the undo is unfinished, after the owners' records are restored, so the
    // callback finds the state before the claim. FinishUndo does not call it again.
    if (!afterUndo_) return;
    try {
        afterUndo_();
    } catch (...) {
        engine::Debug::LogError(fmt::format("{} Redrawing after the undo failed: {}", texts_.tag,
                                            Describe(std::current_exception())));
    }
}

// Returns true at once when nothing is pending, so it may be called at any time. A failure keeps
// the copies, and the next call starts over with the comparison.
bool ClaimJournal::FinishUndo() {
    if (!unfinished_) return true;
    // Nothing wrote the covered keys since the undo: what differs from a copy is the claim's.
    if (!PutBack(*unfinished_, "yet", unfinishedTold_)) return false;
    try {
        DurableFile::Remove(Journal());
    } catch (...) {
        if (!unfinishedTold_)
            engine::Debug::LogError(fmt::format("{} The journal cannot be removed yet: {}", texts_.tag,
                                                Describe(std::current_exception())));
        return false;
    }
    // Read before the reset, which destroys the copies; the message below needs the number.
    const std::size_t files = unfinished_->size();
    unfinished_.reset();
    unfinishedTold_ = false;
    engine::Debug::LogWarning(
        fmt::format("{} The undone claim is put back whole: its {} save files are as they were before it",
                    texts_.tag, files));
    return true;
}

// Handles a record that was unreadable before the claim and was then replaced by it. If a
// kept-aside file holds the same bytes, the copy becomes none and the method returns true;
// otherwise the copy stays as it was.
bool ClaimJournal::AroundBroken(Copy& copy) const {
    if (!copy.bytes || IsUsableRecord(*copy.bytes)) return false;
    auto& store = engine::Storage::SaveGames();
    const engine::SaveGameRead now = store.Read(copy.key);
    // The file still equals the copy, so the claim did not replace it and there is nothing to
    // change.
    if (now.state == engine::SaveGameRead::State::Text && now.text == *copy.bytes) return false;
    // The owner keeps a broken record aside before it writes the key: find that copy, byte for byte.
    // Never throws: an undo stopped here would leave the claim half put back, in memory and on disk.
    const std::string prefix = copy.key + ".corrupt-";
    std::error_code error;
    // The error_code forms make a folder that cannot be listed end the search instead of throwing.
    std::filesystem::directory_iterator entries(store.folder(), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        // Any other file may stand in the folder, under a name no save key could have.
        if (!name.starts_with(prefix) || !engine::SaveGameStore::IsValidKey(name)) continue;
        const engine::SaveGameRead aside = store.Read(name);
        // The name alone is not enough: a file set aside for the same key at another time may hold
        // different bytes.
        if (aside.state != engine::SaveGameRead::State::Text || aside.text != *copy.bytes) continue;
        engine::Debug::LogWarning(fmt::format(
            "{} {} was broken before the claim and is kept aside as {}: it is put back as no record",
            texts_.tag, copy.key, name));
        copy.bytes.reset();
        return true;
    }
    return false;
}

// True means that no journal is left to deal with. False does not always mean that claims are held
// up: a broken journal that was kept aside also gives false, yet it no longer waits.
bool ClaimJournal::Recover() {
    // An undo begun in this run goes on from its copies in memory, without making the owners
    // forget the records that Undo has restored.
    if (unfinished_) return FinishUndo();
    // Waits for the next start (see below): the next store of this folder is a new process's.
    if (startLeft_ && *startLeft_ == engine::Storage::SaveGames().id()) return false;
    KeepAsideOddLeftovers();

    engine::SaveGameRead read;
    try {
        // From here a throw and a Failed state are handled alike, as in TakeCopies.
        read = engine::Storage::SaveGames().Read(fileName_);
    } catch (...) {
        read.state = engine::SaveGameRead::State::Failed;
        read.error = Describe(std::current_exception());
    }
    switch (read.state) {
        case engine::SaveGameRead::State::Missing:
            // The ordinary start: no claim was interrupted.
            return true;
        case engine::SaveGameRead::State::NotAFile:
        case engine::SaveGameRead::State::Failed:
            KeepAsideBroken(read.error);
            return false;
        case engine::SaveGameRead::State::Text:
            break;
    }

    // Every member is checked before anything is written: a journal is applied whole or not at all.
    std::vector<Copy> copies;
    try {
        copies = ParseJournal(read.text);
    } catch (...) {
        KeepAsideBroken(Describe(std::current_exception()));
        return false;
    }
    if (!PutBack(copies, "from the journal")) {
        // Left by an earlier run: it stays, whole, for the next start. Put back later in this run it
        // would change records under what the run has read since; claims wait for it meanwhile.
        startLeft_ = engine::Storage::SaveGames().id();
        engine::Debug::LogError(fmt::format(
            "{} The journal of an interrupted claim stays for the next start: nothing was put back",
            texts_.tag));
        return false;
    }
    // Records read earlier may come from files the interrupted claim had changed, so they have to
    // be read again. This comes before the removal, whose failure would otherwise leave the old
    // values in use.
    SaveRecords::ForgetCachedRecords();
    try {
        DurableFile::Remove(Journal());
    } catch (...) {
        engine::Debug::LogError(
            fmt::format("{} The journal cannot be removed after putting its records back: {}", texts_.tag,
                        Describe(std::current_exception())));
        return false;
    }
    engine::Debug::LogWarning(
        fmt::format("{} An interrupted claim was undone: its {} save files are as they were before it",
                    texts_.tag, copies.size()));
    return true;
}

// Returns the full list or throws; it writes nothing itself. A covered key that the journal does
// not name gets no copy, so PutBack leaves its file alone.
std::vector<ClaimJournal::Copy> ClaimJournal::ParseJournal(const std::string& text) const {
    const nlohmann::json journal = nlohmann::json::parse(text);
    if (!journal.is_object()) throw std::runtime_error("the journal is not a JSON object");
    auto& store = engine::Storage::SaveGames();
    std::vector<Copy> copies;
    for (auto it = journal.begin(); it != journal.end(); ++it) {
        // Only a covered save key may be written: never a path, never a file of another kind.
        if (!Covered(it.key())) throw std::runtime_error(texts_.invalidKey);
        if (it.value().is_null()) {
            copies.push_back({it.key(), std::nullopt});
            continue;
        }
        if (!it.value().is_string())
            throw std::runtime_error(fmt::format("the member {} is neither text nor null", it.key()));
        std::string bytes;
        try {
            bytes = engine::Base64::DecodeToString(it.value().get<std::string>());
        } catch (...) {
            throw std::runtime_error(fmt::format("the member {} is not Base64 ({})", it.key(),
                                                 Describe(std::current_exception())));
        }
        // A copy that is no record would replace the record standing there with garbage. A copy equal
        // to the file puts nothing back, whatever it holds (a record that was already broken); one that
        // the claim kept aside is put back as no record.
        Copy copy{it.key(), std::move(bytes)};
        // Suppose the copy is the broken text "{". If the file also holds "{", the copy is
        // accepted and PutBack skips it. If the file now holds "{}", the copy is accepted only
        // when AroundBroken finds "{" kept aside; without that the whole journal is rejected.
        if (!IsUsableRecord(*copy.bytes)) {
            engine::SaveGameRead now = store.Read(copy.key);
            const bool same = now.state == engine::SaveGameRead::State::Text && now.text == *copy.bytes;
            if (!same && !AroundBroken(copy))
                throw std::runtime_error(fmt::format("the copy of {} is not a usable record", copy.key));
        }
        copies.push_back(std::move(copy));
    }
    return copies;
}

bool ClaimJournal::IsUsableRecord(const std::string& bytes) {
    // Every covered record is a JSON object or list, as the owners write them.
    const nlohmann::json record = nlohmann::json::parse(bytes, nullptr, false);
    return !record.is_discarded() && (record.is_object() || record.is_array());
}

// Taking the journal away from the name that Waiting looks for is what lets claims go on. If that
// fails, it still stands there and Apply keeps refusing.
void ClaimJournal::KeepAsideBroken(const std::string& why) const {
    try {
        const std::string aside = engine::Storage::SaveGames().KeepAside(fileName_);
        engine::Debug::LogError(fmt::format(
            "{} The journal of an interrupted claim cannot be applied ({}); kept it aside as {}: nothing "
            "was put back and claims go on",
            texts_.tag, why, aside));
    } catch (...) {
        engine::Debug::LogError(fmt::format(
            "{} The journal of an interrupted claim cannot be applied ({}) nor kept aside ({}); it stays "
            "and claims are refused until the next start",
            texts_.tag, why, Describe(std::current_exception())));
    }
}

void ClaimJournal::KeepAsideOddLeftovers() const {
    // A folder or another non-file where the journal is written or committed would fail every claim.
    auto& store = engine::Storage::SaveGames();
    // The journal's own name is absent because Recover deals with a non-file there itself.
    for (const char* suffix : {".tmp", ".committed"}) {
        const std::string name = fileName_ + suffix;
        try {
            // Ordinary files are left alone: the next claim overwrites a .tmp and removes a
            // .committed.
            if (store.Read(name).state != engine::SaveGameRead::State::NotAFile) continue;
            const std::string aside = store.KeepAside(name);
            engine::Debug::LogError(
                fmt::format("{} {} is not a file; kept it aside as {}", texts_.tag, name, aside));
        } catch (...) {
            engine::Debug::LogError(fmt::format("{} {} is not a file and cannot be kept aside: {}",
                                                texts_.tag, name, Describe(std::current_exception())));
        }
    }
}

}  // namespace game
