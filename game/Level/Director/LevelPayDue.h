// What a won level still owes the player: the coins (and gems) of its leftover gifts. A due is saved
// with the win in one claim of the assets' journal and cleared in one claim with its payment: the
// gift-turn panel's confirm, or the next home check when a run stopped before it.
// Saved as "LocalUserLevelPayDueDatas": a list, normally empty, of one entry per win not yet paid.
#pragma once

#include "game/Core/LocalKeyData.h"
#include "game/Economy/NormalRewardModel.h"

#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct LevelPayDueModel {
    std::string ImagePackGameId;
    int SubLevel = 0;  // the chapter won
    int Status = 0;    // the LevelCompleteStatus of the win
    // As the panel shows them, before a privilege doubles them; the gems only with IsOverflow.
    int CoinsNumber = 0;
    int GemsNumber = 0;
    bool IsOverflow = false;
    int MaxNumberReward = 0;  // the coin cap the panel shows
    engine::DateTime WonTime;
};
ENGINE_JSON_RECORD(LevelPayDueModel, ImagePackGameId, SubLevel, Status, CoinsNumber, GemsNumber, IsOverflow,
                   MaxNumberReward, WonTime)

class LevelPayDue {
  public:
    LevelPayDue() = delete;

    using Lines = std::vector<std::shared_ptr<NormalRewardModel>>;

    static constexpr const char* kSaveKey = LocalUserSGFKey::LocalUserLevelPayDueDatas_SGFkey;

    // The dues saved, oldest first (an unusable list is kept aside and read as empty).
    [[nodiscard]] static const std::vector<LevelPayDueModel>& Dues();
    // Adds a win's due and saves the list; false, with nothing kept, when it was not saved (and the
    // claim it runs in fails).
    static bool Add(const LevelPayDueModel& due);
    // Pays coins, and gems when `overflow`, both doubled by the double-reward privilege, and clears
    // every due, in one claim. The lines paid, or none (nothing changed) when the claim failed.
    [[nodiscard]] static std::optional<Lines> Pay(int coins, int gems, bool overflow);
    // Pays what the dues left by a stopped run owe in one claim and shows the rewards popup. True when
    // something was paid; false when nothing was due or the claim failed (the dues then wait).
    static bool PayLeftOver();
    // Saves the dues held now (the save retry's way back after a failed write).
    static bool SaveDues();

    static void ResetForTests();
};

}  // namespace game
