/*
 * Reads, changes and saves the player's experience through one cached record that Kept() hands out
 * by reference, so a grant edits the very object that is then written.
 */
#include "game/Gifts/LocalUserLevelManager.h"

#include "game/Core/SaveRecords.h"

namespace game {

namespace {

LocalUserLevelModel NewPlayer() {
    LocalUserLevelModel record;
    record.totalExp = 0;
    record.progressionVersion = LocalUserLevelModel::LevelZeroProgressionVersion;
    return record;
}

}  // namespace

LocalUserLevelModel LocalUserLevelManager::LoadUserLevelDatas() {
    return SaveRecords::LoadOrCreate<LocalUserLevelModel>(kSaveKey, NewPlayer);
}

LocalUserLevelModel& LocalUserLevelManager::Kept() {
    return _levelDatas.Get([this] { return LoadUserLevelDatas(); });
}

bool LocalUserLevelManager::SaveUserLevelDatas() {
    return SaveRecords::Save(kSaveKey, Kept());
}

// With a total of 100 and a grant of 20, a failed write takes 120 back to 100.
bool LocalUserLevelManager::GrowExp(int upgradeValue) {
    Kept().totalExp += upgradeValue;
    if (SaveUserLevelDatas()) return true;
    // Not saved, not earned: a later save must not write it.
    Kept().totalExp -= upgradeValue;
    return false;
}

int LocalUserLevelManager::GetCurrentExp() {
    return Kept().totalExp;
}

}  // namespace game
