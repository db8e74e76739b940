#include "game/LiveFeatures/SignInController.h"

#include "game/Core/SaveRecords.h"
#include "game/Core/Utils.h"

#include "engine/log/Debug.h"

namespace game {

namespace {

// The sign-in state as last read or changed; a save that failed is retried by the next change.
UserSignInModel& Kept() {
    static CachedSaveRecord<UserSignInModel> kept;
    return kept.Get([] {
        return SaveRecords::Load<UserSignInModel>(SignInController::kSaveKey).value_or(UserSignInModel{});
    });
}

}  // namespace

UserSignInModel SignInController::GetUserSignIn() {
    return Kept();
}

bool SignInController::SaveUserSignIn() {
    return SaveRecords::Save(kSaveKey, Kept());
}

bool SignInController::IsSignInToday() {
    const UserSignInModel& model = Kept();
    const std::string today = Utils::ServerDateTime().ToLocalTime().ToString("yyyy-MM-dd");
    for (const auto& record : model.SignInRecords)
        if (record.SignInDate.ToString("yyyy-MM-dd") == today) return true;
    return false;
}

bool SignInController::CheckAndResetForNewRound() {
    UserSignInModel& model = Kept();
    std::string round = Utils::GenerateSignInRoundId();
    if (model.SignInRound == round) return true;
    model.SignInRound = round;
    model.NewSignInUpdateTime = engine::DateTime::UtcNow();
    model.SignInRecords.clear();
    engine::Debug::Log("[SignInController] New sign-in round " + round);
    return SaveRecords::Save(kSaveKey, model);
}

}  // namespace game
