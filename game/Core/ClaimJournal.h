// Makes a claim that writes several save records all-or-nothing. Before the claim runs, every covered
// save file is copied into a journal file in the persistent data folder; renaming the journal away
// commits the claim. A claim that throws is put back at once, files and cached records; a journal that
// a stopped process left behind is put back at the next start, before any save data is read. Each user
// of the mechanism names its own journal file and texts. Main thread only; all file work is synchronous.
#pragma once

#include <filesystem>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

class ClaimJournal {
  public:
    struct Texts {
        // Log lines begin with it ("[UserAssetsClaimJournal]").
        std::string tag;
        // Why a claim is refused while the journal of an interrupted one waits to be put back.
        std::string mustRecover;
        // Why a journal member that names no covered save file stops the journal from being applied.
        std::string invalidKey;
    };

    // `fileName` is a bare name in the persistent data folder; the journal is written as fileName +
    // ".tmp" and committed as fileName + ".committed". `afterUndo` runs once the records were put back
    // in this run (the owners' cached records hold again what they held before the claim), to redraw
    // what shows them.
    ClaimJournal(std::string fileName, Texts texts, std::function<void()> afterUndo = {});
    ~ClaimJournal();
    ClaimJournal(const ClaimJournal&) = delete;
    ClaimJournal& operator=(const ClaimJournal&) = delete;

    // The covered save keys in journal order: the feature lists, then "UserGameData" and "UserData".
    [[nodiscard]] static const std::vector<std::string>& Keys();
    // True while a claim of any journal runs.
    [[nodiscard]] static bool InClaim();
    // What a claim shows beside its records (badges, notices): run at once outside a claim, else once
    // the outermost claim (of whichever journal) has committed; dropped when it was put back.
    static void AfterCommit(std::function<void()> action);
    // The journal of an interrupted claim of some journal waits to be put back: no claim may run on top
    // of it, or the put-back would mix two states.
    [[nodiscard]] static const ClaimJournal* Waiting();

    // An undo of this run could not put every covered file back (a full disk): until it can, the covered
    // keys read as they were when the claim began, and nothing writes them (a write tries to finish the
    // undo first), so the put-back never overwrites a later change and the journal, should the process
    // stop, puts back only files that nothing else changed since.
    // What `key` held before such a claim (none: no file); empty when no unfinished undo covers it.
    [[nodiscard]] static std::optional<std::optional<std::string>> UnfinishedCopy(const std::string& key);
    // Tries to finish every unfinished undo; true when none waits any more.
    static bool FinishUndos();

    // The full path of the journal file (the form that means "not committed").
    [[nodiscard]] std::filesystem::path Journal() const;
    [[nodiscard]] const std::string& FileName() const { return fileName_; }

    // Runs `claim` under the journal; true when it ran and committed. False, with nothing changed,
    // when the journal could not be written or an interrupted claim's journal (of any journal) waits to
    // be put back (the claim does not run), and when the claim threw or could not be committed (every
    // covered record is put back first). Inside a running claim, `claim` joins it: it runs at once, and its
    // failure answers false here and makes the outer claim fail too.
    bool Apply(const std::function<void()>& claim);

    // Puts the save files back from an uncommitted journal and removes it (this run's unfinished undo:
    // from what it copied). True when there was none or everything was put back. A journal that cannot be
    // applied whole (it cannot be read, is no JSON object, names a key it does not cover, or holds a member
    // that is not the Base64 of a usable record) is kept aside as "<file name>.corrupt-<UTC time>" with one
    // error line, nothing is put back and claims go on: false. The records are put back all together or
    // not at all: a journal left by an earlier run that the disk cannot take (a full disk) stays whole for
    // the next start, and later calls of this run answer false at once (put back now, it would change
    // records under what the run has read since). The journal of an undo of this run that could not
    // finish is put back by a later call as soon as the disk takes it. Claims are refused while either
    // waits. A copy of a record that was already broken before the claim, and that the claim kept aside
    // (it is in a "<key>.corrupt-..." file byte for byte), is put back as no record.
    bool Recover();

  private:
    // A covered key and its bytes before the claim (none: no file).
    struct Copy {
        std::string key;
        std::optional<std::string> bytes;
    };

    std::filesystem::path PathWith(const char* suffix) const;
    // The journal's copies, every one checked; throws why it cannot be applied.
    std::vector<Copy> ParseJournal(const std::string& text) const;
    [[nodiscard]] static bool IsUsableRecord(const std::string& bytes);
    void KeepAsideBroken(const std::string& why) const;
    // The temporary or committed form standing as a folder (or another non-file) is moved aside.
    void KeepAsideOddLeftovers() const;
    // Reads every covered file; false (logged) when one cannot be read.
    bool TakeCopies(std::vector<Copy>& copies) const;
    bool WriteJournal(const std::vector<Copy>& copies) const;
    bool Commit() const;
    // Writes back every file that differs from its copy; false (logged unless `quiet`) when one could
    // not be.
    bool PutBack(const std::vector<Copy>& copies, const char* when, bool quiet = false) const;
    // A copy that is no record, where the file now differs: true, and the copy becomes "no file", when
    // the claim kept that broken record aside unchanged.
    bool AroundBroken(Copy& copy) const;
    // After a claim failed in this run: files back, the journal gone, cached records as before the
    // claim, views redrawn.
    void Undo(std::vector<Copy> copies);
    // Finishes this run's unfinished undo; true when none is left.
    bool FinishUndo();

    std::string fileName_;
    Texts texts_;
    std::function<void()> afterUndo_;
    // An undo of this run that could not put every record back, or remove its journal: what it copied.
    std::optional<std::vector<Copy>> unfinished_;
    // Its failures were logged once; later tries stay quiet until it finishes.
    bool unfinishedTold_ = false;
    // The journal an earlier run left could not be put back at this start (the store of that start):
    // it waits for the next.
    std::optional<std::uint64_t> startLeft_;

    static inline std::vector<ClaimJournal*> journals_;
    static inline std::vector<std::function<void()>> afterCommit_;

    // The claim now running (nested claims join it) and whether a nested one failed.
    static inline const ClaimJournal* running_ = nullptr;
    static inline bool nestedFailed_ = false;
};

}  // namespace game
