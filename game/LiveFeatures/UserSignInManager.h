// Owns the player's sign-in record "LocalUserSignInDatas": read once, kept for the process and written
// whole after every change. The day of a claim is the server clock's local date.
#pragma once

#include "game/Core/Singleton.h"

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

class UserSignInManager : public Singleton<UserSignInManager> {
  public:
    static constexpr const char* kSaveKey = "LocalUserSignInDatas";

    // The record, read on first use (a missing key is first saved empty).
    UserSignInModel& UserSignInDatas();
    [[nodiscard]] UserSignInModel LoadUserSignInDatas();
    // False (logged) when the store did not save it; the record stays in memory for the retry.
    bool SaveUserSignInDatas();
    // A new round: its id, started now, no claims; saved.
    bool InitUserSignInDatas(const std::string& signInRoundId);
    [[nodiscard]] const UserSignInModel& GetUserSignInData() { return UserSignInDatas(); }
    // Appends the claim of `day` dated now (server clock, local) and saves; false, recording nothing,
    // for a day outside 1 to 7, another round than the saved one, or a save that failed.
    bool AddUserSignInData(int day, const std::string& signRoundId);
    [[nodiscard]] int GetSignInDay();
    [[nodiscard]] bool IsSignInToday();
    [[nodiscard]] bool IsSignInAllDay() { return GetSignInDay() > 6; }
    [[nodiscard]] bool IsSignInSomeday(int day);

    void ResetForTests();

  private:
    friend class Singleton<UserSignInManager>;
    UserSignInManager() = default;
};

}  // namespace game
