#include "game/LiveFeatures/SignInController.h"

#include "game/Core/Utils.h"

#include "engine/log/Debug.h"
#include "engine/storage/Storage.h"

namespace game {

UserSignInModel SignInController::GetUserSignIn() {
    std::optional<std::string> text = engine::Storage::SaveGames().ReadText(kSaveKey);
    if (!text) return {};
    try {
        return Utils::ParseAs1<UserSignInModel>(*text).value_or(UserSignInModel{});
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[SignInController] Sign-in record unreadable: ") + e.what());
        return {};
    }
}

bool SignInController::IsSignInToday() {
    const UserSignInModel model = GetUserSignIn();
    const std::string today = Utils::ServerDateTime().ToLocalTime().ToString("yyyy-MM-dd");
    for (const auto& record : model.SignInRecords)
        if (record.SignInDate.ToString("yyyy-MM-dd") == today) return true;
    return false;
}

void SignInController::CheckAndResetForNewRound() {
    UserSignInModel model = GetUserSignIn();
    std::string round = Utils::GenerateSignInRoundId();
    if (model.SignInRound == round) return;
    model.SignInRound = round;
    model.NewSignInUpdateTime = engine::DateTime::UtcNow();
    model.SignInRecords.clear();
    std::string json = Utils::ToJson(model);
    if (json.empty()) throw std::runtime_error("[SignInController] Sign-in record could not be written");
    engine::Storage::SaveGames().WriteText(kSaveKey, json);
    engine::Debug::Log("[SignInController] New sign-in round " + round);
}

}  // namespace game
