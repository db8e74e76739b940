// The kind of an advert, as analytics and the advert rules name it.
#pragma once

#include "engine/json/JsonRecord.h"

namespace game {

enum class AdType : int { AppOpen = 0, Rewarded = 1, Interstitial = 2 };
ENGINE_JSON_ENUM(AdType, AppOpen, Rewarded, Interstitial)

// Whether the player asked for an interstitial or the game imposes it; the game only imposes them.
enum class InterstitialOpenType : int { Active = 0, Passive = 1 };
ENGINE_JSON_ENUM(InterstitialOpenType, Active, Passive)

}  // namespace game
