/*
 * Turns an unlock kind into a short English text, passing on to the activity table when the kind
 * is Activity. The {0} marks are returned as they stand, for the caller to fill in.
 */
#include "game/Gifts/GetUnlockDesc.h"

#include <array>

namespace game {

// activityType matters only when unlockType is Activity; for the other kinds it is ignored.
std::string GetUnlockDesc::GetUnlockTypeDesc(UnlockType unlockType, ActivityType activityType) {
    switch (unlockType) {
        case UnlockType::None:
            return "None";
        case UnlockType::Coin:
            return "Buy in Stroe by {0} Coin";  // the texts are spelled as the tools expect them
        case UnlockType::Gem:
            return "Buy in Stroe by {0} Gem";
        case UnlockType::Activity:
            return GetActivityTypeDesc(activityType);
        default:
            return "Unknown";
    }
}

std::string GetUnlockDesc::GetActivityTypeDesc(ActivityType activityType) {
    // The enum's number is the index, so the rows must keep the order of ActivityType. Raising the
    // size without adding a text leaves a null pointer at the end, which must not be turned into a
    // std::string.
    static constexpr std::array<const char*, 17> kTexts = {
        "Complete All Events in Group {0}",  // Group
        "Purchase VIP {0}",                  // VIPPurchase
        "Spend {0} (Real Money)",            // AccumulateRecharge
        "Spend {0} Gems",                    // AccumulateConsumptionWithGems
        "Spend {0} Coins",                   // AccumulateConsumptionWithCoins
        "Log in for {0} Days",               // AccumulateLoginDays
        "Eliminate {0} Elements",            // AccumulateElimination
        "Watch {0} Ads",                     // AccumulateAdViews
        "Accumulate Luck Value",             // AccumulateLuckValue
        "Sign in for {0} Days",              // AccumulateSignInDays
        "Play Levels",                       // AccumulatePlayLevel
        "Require User Lv.{0}",               // UserLevelUpgrade
        "Require Combat Power Lv.{0}",       // UserElementUpgrade
        "Level Up {0} Times",                // AccumulateLevelUpgrade
        "Upgrade Elements {0} Times",        // AccumulateElementUpgrade
        "Win {0} Sub-Levels",                // AccumulateWinSubLevel
        "Unlock {0} Resources",              // AccumulateUnlockRes
    };
    const int index = static_cast<int>(activityType);
    // Tested before the access because a cast enum can hold any number: 16 gives the last text,
    // while 17 and -1 give "Unknown".
    if (index < 0 || index >= static_cast<int>(kTexts.size())) return "Unknown";
    return kTexts[index];
}

}  // namespace game
