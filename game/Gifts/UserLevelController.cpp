/*
 * Joins the saved experience total with the level table: the total and its counting version come
 * from LocalUserLevelManager, and UserLevelManager computes the level from them anew at each
 * question. A grant by source looks up its amount and passes it to the grant by amount, which
 * compares the levels before and after the save.
 */
#include "game/Gifts/UserLevelController.h"

#include "game/Gifts/LocalUserLevelManager.h"
#include "game/Gifts/UserLevelManager.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

std::tuple<int, int, int> UserLevelController::GetCurrentLevelAndExp(int exp, bool isCache) {
    // Loaded even when isCache is set, because the passed total has to be counted with the save's
    // progression version to be comparable with the saved one.
    LocalUserLevelModel saved = LocalUserLevelManager::Instance().LoadUserLevelDatas();
    return UserLevelManager::Instance().GetLevelAndExp(isCache ? exp : saved.totalExp,
                                                       saved.progressionVersion);
}

int UserLevelController::GetCurrentExp() {
    return LocalUserLevelManager::Instance().LoadUserLevelDatas().totalExp;
}

bool UserLevelController::GrowExp(UserLevelUpgradeType upgradeType, const GrowCallback& callback) {
    const UserLevelDetailModel* row = UserLevelManager::Instance().GetUserLevelDetail(upgradeType);
    if (!row) {
        engine::Debug::LogWarning(
            fmt::format("[UserLevelController] No experience is configured for source {0}",
                        static_cast<int>(upgradeType)));
    }
    // A missing row goes on as a grant of 0, so the answer and the callback still depend on the
    // save.
    return GrowExp(row ? row->ExperienceValue : 0, callback);
}

bool UserLevelController::GrowExp(int exp, const GrowCallback& callback) {
    // Must be read before the grant, which changes the total this level is computed from.
    int before = std::get<0>(GetCurrentLevelAndExp(0, false));
    if (!LocalUserLevelManager::Instance().GrowExp(exp)) return false;
    int after = std::get<0>(GetCurrentLevelAndExp(0, false));
    if (callback) callback(before < after, after);
    return true;
}

const UserLevelDetailModel* UserLevelController::GetUpgradeType(UserLevelUpgradeType upgradeType) {
    return UserLevelManager::Instance().GetUserLevelDetail(upgradeType);
}

int UserLevelController::GetPlayerLevel() {
    int level = std::get<0>(GetCurrentLevelAndExp(0, false));
    if (level < 3) return 0;
    return level <= 10 ? 1 : 2;
}

}  // namespace game
