// The home-screen features; a value's name is the key of its feature icon.
#pragma once

#include "engine/json/JsonRecord.h"

namespace game {

// Fixes a number for each feature and makes the names known to the JSON layer. The numbers are
// written out so that inserting a feature does not shift the others.
enum class FunctionEnum : int {
    None = 0,
    SignInIcon = 1,
    WelcomePackIcon = 2,
    AdFreeIcon = 3,
    ChallengeIcon = 4,
    BoostIcon = 5,
    ImagePackIcon = 6,
    GALLERY = 7,
    MiniPackIcon = 8,
    VipPackIcon = 9,
    VipIcon = 10,
    PiggyBankIcon = 11,
    DailyBoxIcon = 12,
    TaskIcon = 13,
    AdCountDown = 14,
    MysteryGiftIcon = 15,
    AchievementIcon = 16,
    BizEventIcon = 17,
    PhotoIcon = 18,
    GiftUpgrade = 19,
};
// Repeats all twenty names, 0 to 19; a value added above has to be added here too.
ENGINE_JSON_ENUM(FunctionEnum, None, SignInIcon, WelcomePackIcon, AdFreeIcon, ChallengeIcon, BoostIcon,
                 ImagePackIcon, GALLERY, MiniPackIcon, VipPackIcon, VipIcon, PiggyBankIcon, DailyBoxIcon,
                 TaskIcon, AdCountDown, MysteryGiftIcon, AchievementIcon, BizEventIcon, PhotoIcon,
                 GiftUpgrade)

}  // namespace game
