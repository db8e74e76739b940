// The save-game keys whose last write failed (a full disk): a key is "unsaved" from a failed write
// until a write of it succeeds. Retry has each key's owner save what it holds once more: the owner
// writes its memory, not the text that failed, so a change it put back after the failure is never
// written. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace game {

class UnsavedRecords {
  public:
    UnsavedRecords() = delete;

    // How the key's owner saves the record as it holds it now (true when saved).
    static void SetResaver(const std::string& key, std::function<bool()> resave);
    // The keys that have an owner, in key order.
    [[nodiscard]] static std::vector<std::string> OwnedKeys();
    // Called when a write fails while no other record waits (once per spell of failures).
    static void SetOnFirstUnsaved(std::function<void()> notice);
    // The keys of the current store whose last write failed, in key order.
    [[nodiscard]] static std::vector<std::string> Keys();
    // Has each unsaved record's owner save it again; answers how many still wait. Does nothing inside a
    // claim (its journal decides what holds). A key without an owner, or whose owner wrote nothing (it
    // holds no record of this store any more), is dropped with a log line.
    static std::size_t Retry();
    // What SaveRecords::WriteText reports of each write to the save-game store.
    static void NoteWrite(const std::string& key, bool saved, const std::string& error);
    // A claim begins: the keys that wait now are kept. Undone, the claim's failures are forgotten and
    // those kept wait again (their owners hold their changes again); committed, what was kept is dropped.
    static void KeepForClaim();
    static void PutBackAfterClaim();
    static void DropKept();
    // Forgets the failures and the owners (a test's fresh start).
    static void ResetForTests();
};

}  // namespace game
