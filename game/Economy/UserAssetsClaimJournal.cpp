#include "game/Economy/UserAssetsClaimJournal.h"

#include "game/Economy/RewardPresentation.h"

namespace game {

ClaimJournal& UserAssetsClaimJournal::Journal() {
    static ClaimJournal journal(
        kFileName,
        {"[UserAssetsClaimJournal]",
         "An interrupted asset claim must be put back on restart; this claim is refused.",
         "Invalid asset claim journal save key."},
        [] { RewardPresentation::RefreshSilently(); });
    return journal;
}

}  // namespace game
