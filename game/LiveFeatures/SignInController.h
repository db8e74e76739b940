// Facade of the seven-day sign-in: the round (restarted on the 1st and the 15th, local calendar of the
// server clock), the claims of the round, and the claim of a day, which records the day, logs the
// SignIn action and pays the day's reward (and the seventh day's bonus) in one claim of the assets'
// journal.
#pragma once

#include "game/Config/Reward.h"
#include "game/LiveFeatures/SignInData.h"
#include "game/LiveFeatures/UserSignInManager.h"

#include <optional>
#include <string>

namespace game {

class SignInManager;

class SignInController {
  public:
    SignInController() = delete;

    static constexpr const char* kSaveKey = UserSignInManager::kSaveKey;

    // Starts a new round (no claims) when the saved round is not the current one; true when it did. A
    // new round that could not be written holds in memory and is saved again later.
    static bool CheckAndResetForNewRound();
    [[nodiscard]] static int GetSignInDays() { return Users().GetSignInDay(); }
    // A claim of the saved round is dated today (the server clock's local date).
    [[nodiscard]] static bool IsSignInToday() { return Users().IsSignInToday(); }
    [[nodiscard]] static bool IsSignInAllDay() { return Users().IsSignInAllDay(); }
    // Records the claim of `day` in the round and logs the SignIn action; the success toast shows once
    // the claim it runs in has committed. False when nothing was recorded.
    static bool SignIn(int day, const std::string& signRoundId);
    [[nodiscard]] static SignInModel GetCurrentSignInConfig();
    // The record after the check for a new round.
    [[nodiscard]] static UserSignInModel GetUserSignInData();
    // The record as held, without the check (badges, tests).
    [[nodiscard]] static UserSignInModel GetUserSignIn() { return Users().GetUserSignInData(); }
    // Writes the record as it is held now (the retry of a failed write).
    static bool SaveUserSignIn() { return Users().SaveUserSignInDatas(); }

    // The seventh claim's bonus as it will be paid: a role the player owns becomes 3 of its shards, a
    // gift card the player owns 200 coins; never multiplied.
    [[nodiscard]] static Reward PrepareBonus(const Reward& earnedReward7);

    enum class ClaimResult {
        Paid,            // recorded and paid, committed
        AlreadyClaimed,  // today's claim is made, or all seven are
        RoundChanged,    // the round or the claims moved since the window was built: rebuild it
        Refused,         // a reward that cannot be paid (logged): nothing recorded
        NotSaved,        // the store refused a write: nothing recorded or paid
    };
    struct Claim {
        int index = 0;        // the cell the window offers (the number of claims it saw)
        int multiple = 1;     // 2 after a completed advert
        std::string roundId;  // the round the window was built for
        Reward dayReward;
        std::optional<Reward> bonus;  // prepared; paid with the seventh claim
    };
    struct Paid {
        ClaimResult result = ClaimResult::Refused;
        int day = 0;
        int amount = 0;  // of the day's reward
    };
    // The claim of a day: the round and the day are checked first, then the record, the SignIn action
    // and every prize run in one claim. The unlock rules are asked again once it committed.
    static Paid ClaimDay(const Claim& claim);

  private:
    static UserSignInManager& Users();
    static inline UserSignInManager* _userSignInManager = nullptr;
    static inline SignInManager* _baseManager = nullptr;
};

}  // namespace game
