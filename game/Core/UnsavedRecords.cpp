/*
 * Keeps one process-wide table of failed save-game writes and the functions that can save those
 * records again. NoteWrite adds to or clears the table after each write, and Retry walks it and
 * calls the owners, whose own writes report back through NoteWrite. Every entry point goes through
 * Pending, which first checks that the failures belong to the current store. Around a claim,
 * KeepForClaim takes a copy of the failures that is then either put back or dropped.
 */
#include "game/Core/UnsavedRecords.h"

#include "game/Core/ClaimJournal.h"
#include "game/Core/SaveRecords.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <cstdint>
#include <exception>
#include <map>
#include <optional>

namespace game {

namespace {

std::string Describe(const std::exception_ptr& error) {
    return engine::ExceptionMessage(error);
}

// The save-game keys whose last write failed, of one store, with how many writes failed.
struct Unsaved {
    std::uint64_t store = 0;
    std::map<std::string, int> failures;
    // Owners and the notice are not tied to a store: they stay registered when the store changes.
    std::map<std::string, std::function<bool()>> resavers;
    std::function<void()> onFirst;
    // Set while Retry runs, so a Retry called from inside an owner's save returns the count at
    // once.
    bool retrying = false;
    // The failures when the running claim began.
    std::optional<std::map<std::string, int>> kept;
};

Unsaved& Pending() {
    static Unsaved unsaved;
    // Another store (another data folder) has none of this one's failures.
    const std::uint64_t store = detail::CurrentSaveStoreId();
    if (unsaved.store != store) {
        unsaved.failures.clear();
        unsaved.store = store;
    }
    return unsaved;
}

}  // namespace

void UnsavedRecords::NoteWrite(const std::string& key, bool saved, const std::string& error) {
    Unsaved& unsaved = Pending();
    if (saved) {
        auto it = unsaved.failures.find(key);
        if (it == unsaved.failures.end()) return;
        engine::Debug::Log(
            fmt::format("[SaveRecords] {} is saved again after {} failed write(s)", key, it->second));
        unsaved.failures.erase(it);
        return;
    }
    // Read before the increment below, which adds the key and would make the map non-empty.
    const bool first = unsaved.failures.empty();
    // Only the first failure of a key is logged. Two failures and then a success log one error,
    // then "saved again after 2 failed write(s)".
    if (++unsaved.failures[key] == 1)
        engine::Debug::LogError(fmt::format(
            "[SaveRecords] {} could not be written ({}); it is saved again every few seconds until it is",
            key, error));
    if (!first || !unsaved.onFirst) return;
    // The notice runs inside the report of a write, so an exception from it is logged here and
    // does not reach the writer.
    try {
        unsaved.onFirst();
    } catch (...) {
        engine::Debug::LogError("[SaveRecords] Telling of an unsaved record failed: " +
                                Describe(std::current_exception()));
    }
}

void UnsavedRecords::SetResaver(const std::string& key, std::function<bool()> resave) {
    Pending().resavers[key] = std::move(resave);
}

std::vector<std::string> UnsavedRecords::OwnedKeys() {
    std::vector<std::string> keys;
    for (const auto& [key, resave] : Pending().resavers)
        if (resave) keys.push_back(key);
    return keys;
}

void UnsavedRecords::SetOnFirstUnsaved(std::function<void()> notice) {
    Pending().onFirst = std::move(notice);
}

std::vector<std::string> UnsavedRecords::Keys() {
    std::vector<std::string> keys;
    for (const auto& [key, failures] : Pending().failures) keys.push_back(key);
    return keys;
}

std::size_t UnsavedRecords::Retry() {
    Unsaved& unsaved = Pending();
    if (unsaved.failures.empty() || unsaved.retrying || ClaimJournal::InClaim())
        return unsaved.failures.size();
    unsaved.retrying = true;
    // Keys() returns a copy, so owners and the erase calls may change the map during the loop.
    for (const std::string& key : Keys()) {
        auto owner = unsaved.resavers.find(key);
        if (owner == unsaved.resavers.end() || !owner->second) {
            engine::Debug::LogError(fmt::format(
                "[SaveRecords] {} has no owner to save it again; it waits for its next change", key));
            unsaved.failures.erase(key);
            continue;
        }
        // The count tells three outcomes apart. With 2 before the call, a missing key means saved,
        // 3 means the write failed again, and 2 still means no write was reported.
        const int before = unsaved.failures[key];
        try {
            // A success clears the key through WriteText; a failure counts once more.
            (void)owner->second();
        } catch (...) {
            engine::Debug::LogError(fmt::format("[SaveRecords] Saving {} again failed: {}", key,
                                                Describe(std::current_exception())));
        }
        // Looked up afresh, because a successful save has erased the entry.
        auto still = unsaved.failures.find(key);
        if (still != unsaved.failures.end() && still->second == before) {
            // The owner wrote nothing: it holds no record of this store any more (it reads it afresh).
            engine::Debug::LogWarning(
                fmt::format("[SaveRecords] {} was not saved again: its owner holds nothing to write", key));
            unsaved.failures.erase(still);
        }
    }
    unsaved.retrying = false;
    return unsaved.failures.size();
}

void UnsavedRecords::KeepForClaim() {
    Unsaved& unsaved = Pending();
    unsaved.kept = unsaved.failures;
}

void UnsavedRecords::PutBackAfterClaim() {
    Unsaved& unsaved = Pending();
    // Without a kept copy there is nothing to undo, and the current failures stay. Otherwise the
    // copy replaces the whole map, which also brings back keys that were saved during the claim.
    if (!unsaved.kept) return;
    unsaved.failures = std::move(*unsaved.kept);
    unsaved.kept.reset();
}

void UnsavedRecords::DropKept() {
    Pending().kept.reset();
}

void UnsavedRecords::ResetForTests() {
    Unsaved& unsaved = Pending();
    unsaved.failures.clear();
    unsaved.resavers.clear();
    unsaved.onFirst = nullptr;
    unsaved.retrying = false;
    unsaved.kept.reset();
}

}  // namespace game
