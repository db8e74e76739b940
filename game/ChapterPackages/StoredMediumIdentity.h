// Which medium a file of the package storage holds. Files there are named by their place in a
// chapter's list ("3.png"), and a new list or a new progress can put another medium in that place, so
// each file written carries a record beside it, "<file>.id": the medium's id, hidden id and address,
// and the file's size when it was written. A file is reused only when its record names the same
// medium and its size still matches. File work: worker threads only.
#pragma once

#include "game/ChapterPackages/MediaProgressData.h"

#include <string>

namespace game {

class StoredMediumIdentity {
  public:
    StoredMediumIdentity() = delete;

    enum class Verdict {
        Same,        // the record names this medium and the size matches
        Other,       // another medium, or the file changed since its record was written
        Unrecorded,  // a file from before records were kept
        Missing,     // no file
    };

    [[nodiscard]] static std::string RecordPathFor(const std::string& file) { return file + ".id"; }
    [[nodiscard]] static Verdict Check(const std::string& file, const MediaResource& medium);
    // Written by temporary file and rename; false when it could not be.
    [[nodiscard]] static bool Record(const std::string& file, const MediaResource& medium);
    // The file and its record, gone.
    static void Forget(const std::string& file);

    // Two records name one medium: the same id, else (without ids) the same hidden id, else the same
    // address.
    [[nodiscard]] static bool SameMedium(const std::string& idA, const std::string& hidA,
                                         const std::string& urlA, const std::string& idB,
                                         const std::string& hidB, const std::string& urlB);
};

}  // namespace game
