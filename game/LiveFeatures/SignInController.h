// Facade of the seven-day sign-in as the configuration loaders need it: the round restarts when a new
// one is due. The live-features subsystem grows it.
#pragma once

#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <string>
#include <vector>

namespace game {

struct UserSignInRecordModel {
    engine::DateTime SignInDate;
    int Day = 0;
};
ENGINE_JSON_RECORD(UserSignInRecordModel, SignInDate, Day)

// The player's sign-in state, saved under "LocalUserSignInDatas".
struct UserSignInModel {
    std::string SignInRound;
    engine::DateTime NewSignInUpdateTime;
    std::vector<UserSignInRecordModel> SignInRecords;
};
ENGINE_JSON_RECORD(UserSignInModel, SignInRound, NewSignInUpdateTime, SignInRecords)

class SignInController {
  public:
    SignInController() = delete;

    static constexpr const char* kSaveKey = "LocalUserSignInDatas";

    // Starts a new round (empty claims) when the saved round is not the current one. False when the
    // new round could not be written (logged); it holds in memory all the same.
    static bool CheckAndResetForNewRound();
    [[nodiscard]] static UserSignInModel GetUserSignIn();
    // Writes the state as it is held now (the retry of a failed write).
    static bool SaveUserSignIn();
    // A claim of the saved round is dated today (the server clock's local date).
    [[nodiscard]] static bool IsSignInToday();
    // The number of claims in the saved round.
    [[nodiscard]] static int GetSignInDays() {
        return static_cast<int>(GetUserSignIn().SignInRecords.size());
    }
};

}  // namespace game
