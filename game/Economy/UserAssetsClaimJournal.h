// The claim journal of the player's assets: a grant or claim that writes more than one save record (a
// service with its privileges, the daily privilege claim with its prize) runs under it, so that a
// stop or a failure between its writes leaves the records as they were before it.
#pragma once

#include "game/Core/ClaimJournal.h"

#include <functional>

namespace game {

class UserAssetsClaimJournal {
  public:
    UserAssetsClaimJournal() = delete;

    static constexpr const char* kFileName = ".user-assets-claim";

    [[nodiscard]] static ClaimJournal& Journal();
    // ClaimJournal::Apply on the assets' journal; after an undo the counters redraw silently.
    static bool Apply(const std::function<void()>& claim) { return Journal().Apply(claim); }
    // At start-up, before any save data is read.
    static bool Recover() { return Journal().Recover(); }
};

}  // namespace game
